#pragma once
// A private folder holding one settings.ini, for the tests of the INI files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class TIniFolderTest : public testing::Test {
 protected:
  QString Path() const { return FDir.filePath("settings.ini"); }
  void Put(const QByteArray& AText) const {
    QFile File(Path());
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(AText);
  }
  QByteArray Get() const {
    QFile File(Path());
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }
  // Everything in the folder, temporary files and FIFOs among them.
  QStringList Entries() const {
    return QDir(FDir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
  QTemporaryDir FDir;
};
