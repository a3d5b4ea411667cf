#pragma once
#include <QString>

// ShellExecuteW: open a web address in the browser, launch a file.
class TShell {
 public:
  virtual ~TShell() = default;
  virtual void OpenUrl(const QString& AUrl) = 0;
  virtual bool LaunchFile(const QString& APath) = 0;
};
