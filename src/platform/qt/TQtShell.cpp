/*
 * Opens addresses and files outside the program without waiting for them to close.
 */
#include "platform/qt/TQtShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

void TQtShell::OpenUrl(const QString& AUrl) { QDesktopServices::openUrl(QUrl(AUrl)); }

bool TQtShell::LaunchFile(const QString& APath) {
  const QFileInfo Info(APath);
  if (!Info.exists()) return false;
  // Directories usually carry the execute bit too; isFile keeps them from being started.
  if (Info.isFile() && Info.isExecutable())
    return QProcess::startDetached(Info.absoluteFilePath(), {}, Info.absolutePath());
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Info.absoluteFilePath()));
}
