// Temporary files that earlier runs left behind go at the start; nothing else does.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/StaleTempFiles.h"

namespace {

TEST(TStaleTempFilesTest, RemovesOnlyOursFromEarlierRuns) {
  QTemporaryDir Dir;
  const struct {
    const char* Name;
    bool Old;
    bool Goes;
  } Cases[] = {
      {"settings.ini.kivotmp-Ab12Cd", true, true},  // ours
      {"m.kivomac.kivotmp-000000", true, true},
      {"settings.ini.Ab12Cd", true, true},  // Qt's save file of earlier versions
      {"registry.ini.zzzzzz", true, true},
      {"2024-05-01_14.03.07.kivomac.q1W2e3", true, true},
      {"settings.ini.kivotmp-Ab12Cd", false, false},  // a write of another instance, now
      {"settings.ini", true, false},
      {"m.kivomac", true, false},
      {"notes.txt.Ab12Cd", true, false},
      {"settings.ini.Ab12C", true, false},
      {"settings.ini.kivotmp-Ab1", true, false},
  };
  const QDateTime Start = QDateTime::currentDateTimeUtc();
  int Index = 0;
  for (const auto& Case : Cases) {
    // Same names in their own folders, so each case stands alone.
    const QString Folder = Dir.filePath(QString::number(Index++));
    ASSERT_TRUE(QDir().mkpath(Folder));
    QFile File(Folder + "/" + Case.Name);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("x");
    File.flush();
    File.setFileTime(Case.Old ? Start.addSecs(-60) : Start.addSecs(1),
                     QFileDevice::FileModificationTime);
    File.close();
    EXPECT_EQ(RemoveStaleTempFiles(Folder, Start), Case.Goes ? 1 : 0) << Case.Name;
    EXPECT_NE(QFile::exists(Folder + "/" + Case.Name), Case.Goes) << Case.Name;
  }
}

}  // namespace
