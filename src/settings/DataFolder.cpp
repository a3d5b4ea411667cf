/*
 * Works out the per-user data folder from the environment and clears old temporary files from it.
 * The choice itself takes its inputs as parameters, and DataFolder feeds it the real ones on each
 * call, so nothing is cached.
 */
#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

#include "kivo/Version.h"
#include "platform/files/StaleTempFiles.h"

namespace {

QString JoinWithTitle(QString ABase) {
  if (!ABase.endsWith('/')) ABase += '/';
  return ABase + ApplicationTitle;
}

}  // namespace

QString DataFolderFrom(const QString& AAppData, const QString& AXdgConfigHome, const QString& AHome,
                       const QString& AExeDir) {
  // The first usable base wins: with APPDATA empty, XDG_CONFIG_HOME "conf" and HOME "/home/u", the
  // base is "/home/u/.config".
  if (!AAppData.isEmpty()) return JoinWithTitle(AAppData);
  // A relative XDG_CONFIG_HOME is invalid and must be ignored.
  if (!AXdgConfigHome.isEmpty() && QDir::isAbsolutePath(AXdgConfigHome))
    return JoinWithTitle(AXdgConfigHome);
  if (!AHome.isEmpty()) return JoinWithTitle(AHome + "/.config");
  return JoinWithTitle(AExeDir);
}

QString DataFolder() {
  // applicationDirPath needs the application object; before it exists the last fallback is the
  // current directory.
  const QString ExeDir =
      QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  return DataFolderFrom(qEnvironmentVariable("APPDATA"), qEnvironmentVariable("XDG_CONFIG_HOME"),
                        qEnvironmentVariable("HOME"), ExeDir);
}

void RemoveStaleDataFiles(const QDateTime& ABefore) {
  const QString Folder = DataFolder();
  RemoveStaleTempFiles(Folder, ABefore);
  RemoveStaleTempFiles(Folder + QStringLiteral("/Macros"), ABefore);
}
