/*
 * Saves the process's APPDATA, points it at a temporary folder and puts the old state back on
 * destruction; Write and Read work beneath that folder.
 */
#include "support/TempAppData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TTempAppData::TTempAppData() : FHadAppData(qEnvironmentVariableIsSet("APPDATA")) {
  FOldAppData = qgetenv("APPDATA");
  qputenv("APPDATA", FDir.path().toUtf8());
}

TTempAppData::~TTempAppData() {
  // Restoring an unset variable as an empty one would leave it set, hence the flag.
  if (FHadAppData)
    qputenv("APPDATA", FOldAppData);
  else
    qunsetenv("APPDATA");
}

void TTempAppData::Write(const QString& ARelativePath, const QByteArray& AContent) const {
  const QString Path = DataFolder() + "/" + ARelativePath;
  QDir().mkpath(QFileInfo(Path).path());
  QFile File(Path);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  File.write(AContent);
}

QByteArray TTempAppData::Read(const QString& ARelativePath) const {
  QFile File(DataFolder() + "/" + ARelativePath);
  if (!File.open(QIODevice::ReadOnly)) return {};
  return File.readAll();
}
