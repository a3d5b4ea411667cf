// TIniFile on disk: defaults, typed values, refused writes, atomic replace.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "TIniFolderTest.h"
#include "platform/EKivoError.h"
#include "settings/TIniFile.h"

namespace {

using TIniFileTest = TIniFolderTest;

// The folder starts out empty, so every read here must fall back to the default passed with the
// call. ReadBool is tried with both defaults, since a reader that returned a fixed answer would
// pass with one of them. The last check shows that neither constructing the object nor reading
// creates the file.
TEST_F(TIniFileTest, MissingFileReadsDefaults) {
  const TIniFile Ini(Path());
  EXPECT_EQ(Ini.ReadString("A", "x", "dflt"), "dflt");
  EXPECT_EQ(Ini.ReadInteger("A", "x", 42), 42);
  EXPECT_TRUE(Ini.ReadBool("A", "x", true));
  EXPECT_FALSE(Ini.ReadBool("A", "x", false));
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(TIniFileTest, TypedValues) {
  Put("[A]\nhex=0x1F\nneg=-3\nword=abc\nshort=0x\nempty=\nt=1\nf=0\nodd=-7\n");
  const TIniFile Ini(Path());
  // The default 77 appears nowhere in the text, so a fallback cannot be mistaken for a parsed
  // value: "0x1F" gives 31, while "0x" without digits gives 77.
  const struct {
    const char* Key;
    std::int32_t Expected;
  } Integers[] = {{"hex", 31},   {"neg", -3},   {"word", 77},
                  {"short", 77}, {"empty", 77}, {"absent", 77}};
  for (const auto& Case : Integers)
    EXPECT_EQ(Ini.ReadInteger("A", Case.Key, 77), Case.Expected) << Case.Key;

  // In the rows with a number the default is the opposite of the expected result, so the answer
  // must come from the file. Any number but 0 is true, as -7 and 0x1F show; a word is no number
  // and gives the default.
  const struct {
    const char* Key;
    bool Default;
    bool Expected;
  } Bools[] = {{"t", false, true},     {"f", true, false},      {"odd", false, true},
               {"hex", false, true},   {"word", true, true},    {"word", false, false},
               {"absent", true, true}, {"absent", false, false}};
  for (const auto& Case : Bools)
    EXPECT_EQ(Ini.ReadBool("A", Case.Key, Case.Default), Case.Expected) << Case.Key;
}

TEST_F(TIniFileTest, WritesCreateFileInOrder) {
  TIniFile Ini(Path());
  Ini.WriteInteger("Target", "mode", 1);
  Ini.WriteInteger("Interval", "h", -3);
  Ini.WriteBool("UI", "topMost", true);
  Ini.WriteBool("UI", "minimizeOnStart", false);
  Ini.WriteString("Delay", "text", "a b");
  // The second write of mode changes the line already there, so [Target] stays first with mode=2
  // and no second mode line appears.
  Ini.WriteInteger("Target", "mode", 2);
  EXPECT_EQ(Get().toStdString(),
            "[Target]\nmode=2\n[Interval]\nh=-3\n[UI]\ntopMost=1\nminimizeOnStart=0\n"
            "[Delay]\ntext=a b\n");
  EXPECT_EQ(Ini.ReadInteger("Target", "mode", 0), 2);
  EXPECT_EQ(Ini.ReadString("Delay", "text", ""), "a b");
  // A temporary file left behind by one of the six writes would show up in this list.
  EXPECT_EQ(Entries(), QStringList{"settings.ini"});
}

TEST_F(TIniFileTest, WriteReplacesFileAtomically) {
  Put("; mine\n[A]\nx=1\n");
  // Opened before the write on purpose: an open handle follows the file itself and not its name.
  QFile Old(Path());
  ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
  // The mode is narrowed on the old file so that the last check can tell whether its replacement
  // took the mode over.
  ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));

  TIniFile(Path()).WriteInteger("A", "x", 2);

  // The open handle still sees the old file: the new one was renamed over it
  // rather than rewritten in place.
  EXPECT_EQ(Old.readAll().toStdString(), "; mine\n[A]\nx=1\n");
  EXPECT_EQ(Get().toStdString(), "; mine\n[A]\nx=2\n");
  EXPECT_EQ(Entries(), QStringList{"settings.ini"});
  // Qt reports the current user's access in the 0x0700 bits beside the owner's in 0x7000. A file
  // of mode 0600 that we own reads as 0x6600, and the mask leaves 0x6000, which is ReadOwner |
  // WriteOwner.
  const QFile::Permissions ModeBits(0x7077);  // owner, group, other; not this user's access
  EXPECT_EQ(QFile::permissions(Path()) & ModeBits, QFile::ReadOwner | QFile::WriteOwner);
}

struct TRefusedCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* Name;
  // Runs after settings.ini was written and before the folder is listed. It gets both paths
  // because some cases change the file and others the folder.
  std::function<void(const QString& AFolder, const QString& AFile)> Arrange;
};

const TRefusedCase RefusedCases[] = {
    {"ReadOnlyFile",
     [](const QString&, const QString& AFile) {
       // Renaming over a file needs write access to the folder and not to the file, so a replace
       // by rename would not be stopped by this mode alone.
       QFile::setPermissions(AFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
     }},
    {"ReadOnlyFolder",
     [](const QString& AFolder, const QString&) {
       // Without the write bit the folder can still be listed and its file read, but no new entry
       // can be made in it.
       QFile::setPermissions(AFolder, QFile::ReadOwner | QFile::ExeOwner);
     }},
    {"FileIsAFolder",
     [](const QString&, const QString& AFile) {
       // The file must go first, as mkdir fails on a name that exists.
       QFile::remove(AFile);
       QDir().mkdir(AFile);
     }},
};

class TIniRefusedWriteTest : public testing::TestWithParam<TRefusedCase> {};

TEST_P(TIniRefusedWriteTest, ThrowsWithFullPathAndChangesNothing) {
  QTemporaryDir Dir;
  // A folder below the temporary one, so that the cases can take away its permissions without
  // touching Dir itself.
  const QString Folder = Dir.path() + "/data";
  const QString File = Folder + "/settings.ini";
  ASSERT_TRUE(QDir().mkdir(Folder));
  {
    // The block closes the file, which flushes its bytes before Arrange changes anything.
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write("[A]\nx=1\n");
  }
  GetParam().Arrange(Folder, File);
  const QStringList Before =
      QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

  // A relative name still reports the full path.
  const QString OldCurrent = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Folder));
  TIniFile Ini("settings.ini");
  // Stays empty if nothing is thrown, so the comparison below fails in that case too.
  QString Message;
  try {
    Ini.WriteInteger("A", "x", 2);
  } catch (const EKivoError& AError) {
    Message = AError.Message();
  }
  // The current folder belongs to the whole process, so it is put back before the checks.
  QDir::setCurrent(OldCurrent);

  EXPECT_EQ(Message, "Unable to write to " + QFileInfo(File).absoluteFilePath());
  EXPECT_EQ(QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), Before);
  // In the FileIsAFolder case there is no text left to compare.
  if (QFileInfo(File).isFile()) {
    QFile In(File);
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    EXPECT_EQ(In.readAll().toStdString(), "[A]\nx=1\n");
  }
  // Gives back the write bit, which the temporary folder needs to delete its contents when Dir is
  // destroyed.
  QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Cases, TIniRefusedWriteTest, testing::ValuesIn(RefusedCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(TIniMissingFolderTest, WriteIntoMissingFolderIsRefused) {
  QTemporaryDir Dir;
  // The folder "gone" is never made, so the write has to be refused instead of creating it.
  const QString File = Dir.path() + "/gone/settings.ini";
  TIniFile Ini(File);
  try {
    Ini.WriteBool("A", "x", true);
    FAIL() << "no error";
  } catch (const EKivoError& AError) {
    EXPECT_EQ(AError.Message(), "Unable to write to " + File);
  }
}

}  // namespace
