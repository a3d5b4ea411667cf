#pragma once
#include "platform/TShell.h"

// ShellExecuteW with the "open" verb.
class TWin32Shell : public TShell {
 public:
  void OpenUrl(const QString& AUrl) override;
  bool LaunchFile(const QString& APath) override;
};
