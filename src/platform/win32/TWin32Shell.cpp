/*
 * Opens addresses and files through the shell with whatever program is registered for them.
 */
#include "platform/win32/TWin32Shell.h"

#include <QDir>
#include <QFileInfo>
#include <windows.h>
#include <shellapi.h>

namespace {

bool ShellOpen(const std::wstring& AFile, const std::wstring& AFolder) {
  const auto Result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
      nullptr, L"open", AFile.c_str(), nullptr, AFolder.empty() ? nullptr : AFolder.c_str(),
      SW_SHOWNORMAL));
  // Values above 32 mean success.
  return Result > 32;
}

}  // namespace

// The result is dropped, so the caller does not learn of a failed open.
void TWin32Shell::OpenUrl(const QString& AUrl) { ShellOpen(AUrl.toStdWString(), {}); }

bool TWin32Shell::LaunchFile(const QString& APath) {
  const QFileInfo Info(APath);
  // A missing file returns false before the shell is asked, so Windows shows no error box for it.
  if (!Info.exists()) return false;
  // An installer expects its own folder as the working folder.
  return ShellOpen(QDir::toNativeSeparators(Info.absoluteFilePath()).toStdWString(),
                   QDir::toNativeSeparators(Info.absolutePath()).toStdWString());
}
