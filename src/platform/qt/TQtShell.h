#pragma once
#include "platform/TShell.h"

// Web addresses go to the desktop's browser; files are started as programs
// when they are executable and opened with their application otherwise.
class TQtShell : public TShell {
 public:
  void OpenUrl(const QString& AUrl) override;
  bool LaunchFile(const QString& APath) override;
};
