#pragma once
#include <QString>
#include <QTemporaryDir>

// A temporary data folder: APPDATA points at it while the object lives, so
// settings.ini and Macros/ land in <dir>/Kivo Auto Clicker/.
class TTempAppData {
 public:
  TTempAppData();
  ~TTempAppData();
  QString Base() const { return FDir.path(); }
  QString DataFolder() const { return FDir.path() + "/Kivo Auto Clicker"; }
  QString SettingsFile() const { return DataFolder() + "/settings.ini"; }
  QString MacrosFolder() const { return DataFolder() + "/Macros"; }
  // Writes a file below the data folder, creating folders on the way.
  void Write(const QString& ARelativePath, const QByteArray& AContent) const;
  QByteArray Read(const QString& ARelativePath) const;

 private:
  QTemporaryDir FDir;
  QByteArray FOldAppData;
  bool FHadAppData;
};
