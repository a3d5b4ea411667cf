// The macro library on a temporary folder: listing, the taken-path rule,
// rename and remove.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>

#include "macros/TMacroLibrary.h"
#include "platform/EKivoError.h"
#include "support/TempAppData.h"

// Readable failure messages.
inline void PrintTo(const QString& AText, std::ostream* AOut) {
  *AOut << '"' << AText.toStdString() << '"';
}

namespace {

// A file the system refuses to delete, even to root.
const QString UndeletableFile = QStringLiteral("/proc/version");

// Gives each test its own application data folder and a library that has not been loaded yet.
// Tests put files into the macro folder, call Load and then compare two views that must agree:
// Names() for the list in memory and Files() for the disk. The helpers write files without going
// through the library, so it learns of them only at the next Load. Tests that loop over cases
// empty the folder and load again for each one.
class TMacroLibraryTest : public ::testing::Test {
 protected:
  // Writes <folder>/<AFile> holding a macro with a name and events.
  void WriteMacro(const QString& AFile, const QString& AName,
                  const std::vector<TMacroMouseEvent>& AEvents = {}) {
    TRecordedMacro Macro;
    Macro.SetName(AName);
    Macro.Events() = AEvents;
    // The bytes are written directly, so the library's own saving plays no part in setting up a
    // test.
    AppData.Write("Macros/" + AFile, Macro.SaveToBytes());
  }
  QString Folder() const { return AppData.MacrosFolder(); }
  QString PathOf(const QString& AFile) const { return Folder() + "/" + AFile; }
  QStringList Files() const {
    // Hidden files are included so that a leftover temporary file would show up too.
    return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  QStringList Names() const {
    QStringList Result;
    for (const auto& Macro : Library.Macros()) Result << Macro->Name();
    return Result;
  }
  // Other.kivomac and Test.kivomac (with one event), loaded.
  void LoadTwo() {
    WriteMacro("Other.kivomac", "Other");
    WriteMacro("Test.kivomac", "Test", {{10, mekMove, 1, 2, -1}});
    Library.Load(Folder());
    // TestMacro() depends on this order, which follows the file names.
    ASSERT_EQ(Names(), (QStringList{"Other", "Test"}));
  }
  // Valid only after LoadTwo, because At gives null for an index outside the list. It looks the
  // macro up anew at each call, so it also fits after a reload.
  TRecordedMacro& TestMacro() { return *Library.At(1); }

  // Declared before the library and so destroyed after it: the folder outlives the macros that
  // point into it.
  TTempAppData AppData;
  TMacroLibrary Library;
};

TEST_F(TMacroLibraryTest, AMissingFolderIsMadeAndGivesAnEmptyLibrary) {
  Library.Load(Folder());
  EXPECT_TRUE(QFileInfo(Folder()).isDir());
  EXPECT_EQ(Library.Folder(), Folder());
  EXPECT_EQ(Library.Count(), 0u);
  EXPECT_EQ(Library.At(0), nullptr);
}

// The order comes from the file names and not from the macro names: ".hidden", "a", "b", "e". The
// extension is matched in any letter case, but it has to be the end of the name, so
// "c.kivomac.bak" is left out. Sub-folders are not searched.
TEST_F(TMacroLibraryTest, LoadsMacroFilesOnlySortedByFileName) {
  WriteMacro("b.kivomac", "Bee");
  WriteMacro("a.KIVOMAC", "Upper case extension");
  WriteMacro(".hidden.kivomac", "Hidden");
  WriteMacro("c.kivomac.bak", "Backup");
  WriteMacro("sub/d.kivomac", "In a sub-folder");
  // Only the bad lines of a damaged file are dropped. The name and the one well-formed event
  // survive.
  AppData.Write("Macros/e.kivomac", "damaged\r\nE=x|y\r\nName=Damaged\r\nE=5|1|2|3|0\r\n");
  AppData.Write("Macros/notes.txt", "Name=Text file");
  // A folder with the right extension must not be taken for a macro.
  ASSERT_TRUE(QDir(Folder()).mkdir("folder.kivomac"));
  // Listed, but reading it fails: left out.
  ASSERT_TRUE(QFile::link("/proc/self/mem", PathOf("f.kivomac")));

  Library.Load(Folder());
  EXPECT_EQ(Names(), (QStringList{"Hidden", "Upper case extension", "Bee", "Damaged"}));
  EXPECT_EQ(Library.At(1)->FileName(), PathOf("a.KIVOMAC"));
  // "E=5|1|2|3|0" gives {5, mekDown, 2, 3, 0}; the lines "damaged" and "E=x|y" leave no event
  // behind.
  EXPECT_EQ(Library.At(3)->Events(), (std::vector<TMacroMouseEvent>{{5, mekDown, 2, 3, 0}}));
}

TEST_F(TMacroLibraryTest, LoadingAgainStartsFromTheFolderAlone) {
  WriteMacro("a.kivomac", "A");
  Library.Load(Folder());
  // This macro has no file, so it must not survive the second Load. Neither must "A", whose file
  // is deleted next.
  Library.Add(std::make_unique<TRecordedMacro>());
  ASSERT_TRUE(QFile::remove(PathOf("a.kivomac")));
  WriteMacro("b.kivomac", "B");
  Library.Load(Folder());
  EXPECT_EQ(Names(), QStringList{"B"});
}

TEST_F(TMacroLibraryTest, AFolderThatCannotBeListedThrows) {
  // A plain file has the folder's name, so the folder can be neither made nor listed.
  AppData.Write("Macros", "a file where the folder belongs");
  EXPECT_THROW(Library.Load(Folder()), EKivoError);
  EXPECT_EQ(Library.Count(), 0u);
}

TEST_F(TMacroLibraryTest, AtIsNullOutsideTheList) {
  LoadTwo();
  // With two macros loaded, 2 is the first index past the end.
  for (int Index : {-1, 2, 1000}) EXPECT_EQ(Library.At(Index), nullptr) << Index;
  EXPECT_EQ(Library.At(0), Library.Macros()[0].get());
}

TEST_F(TMacroLibraryTest, APathIsTakenByAFileOrByAnotherMacroUpToTheCaseOfAToZ) {
  WriteMacro("on disk.kivomac", "On disk");
  Library.Load(Folder());
  // This macro has a path but no file on disk, so a path reported as taken can only come from the
  // list.
  auto Vanished = std::make_unique<TRecordedMacro>();
  Vanished->SetFileName(PathOf(QString::fromUtf8("Gone É.kivomac")));
  const TRecordedMacro& Held = Library.Add(std::move(Vanished));

  const struct {
    QString File;
    // The macro whose own path does not count as taken, or null to count them all.
    const TRecordedMacro* Except;
    bool Taken;
  } Cases[] = {
      {"on disk.kivomac", nullptr, true},
      {"free.kivomac", nullptr, false},
      {QString::fromUtf8("Gone É.kivomac"), nullptr, true},
      {QString::fromUtf8("GONE É.kivomac"), nullptr, true},
      // Only A to Z are folded.
      {QString::fromUtf8("Gone é.kivomac"), nullptr, false},
      // A macro does not take its own path from itself.
      {QString::fromUtf8("Gone É.kivomac"), &Held, false},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Library.IsPathTaken(PathOf(Case.File), Case.Except), Case.Taken)
        << Case.File.toStdString();
}

TEST_F(TMacroLibraryTest, ARecordingPathSkipsEveryTakenName) {
  Library.Load(Folder());
  EXPECT_EQ(Library.FreeRecordingPath("stem"), PathOf("stem.kivomac"));
  // Written after Load, so the library does not know it and must find it by looking at the disk.
  WriteMacro("stem.kivomac", "Earlier");
  // The "_2" file has gone, but its macro still owns the path.
  auto Vanished = std::make_unique<TRecordedMacro>();
  Vanished->SetFileName(PathOf("stem_2.kivomac"));
  Library.Add(std::move(Vanished));
  // "stem" is taken on disk and "stem_2" by the macro in the list. Numbering starts at 2, so 3 is
  // the first free one.
  EXPECT_EQ(Library.FreeRecordingPath("stem"), PathOf("stem_3.kivomac"));
}

TEST_F(TMacroLibraryTest, AddAppendsAndHandsTheMacroBack) {
  LoadTwo();
  auto Macro = std::make_unique<TRecordedMacro>();
  // Kept for the comparison, because Macro is empty once it has been moved.
  const TRecordedMacro* Raw = Macro.get();
  EXPECT_EQ(&Library.Add(std::move(Macro)), Raw);
  EXPECT_EQ(Library.At(2), Raw);
}

TEST_F(TMacroLibraryTest, RenameWritesTheFileOfTheTrimmedNameAndDeletesTheOld) {
  const struct {
    QString Entered;
    QString Name;
    QString File;
  } Cases[] = {
      {"  Test 2 \t", "Test 2", "Test 2.kivomac"},
      // The name keeps what the file name cannot hold.
      {"a/b:c", "a/b:c", "a_b_c.kivomac"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Entered.toStdString());
    // The file renamed in the previous case is removed, so LoadTwo finds only its own two files.
    QDir(Folder()).removeRecursively();
    LoadTwo();
    EXPECT_EQ(Library.Rename(TestMacro(), Case.Entered), TRenameResult::rnRenamed);
    EXPECT_EQ(TestMacro().Name(), Case.Name);
    EXPECT_EQ(TestMacro().FileName(), PathOf(Case.File));
    EXPECT_EQ(Files(), (QStringList{"Other.kivomac", Case.File}));
    // Read back from disk, so this checks what was saved and not the macro in memory.
    auto Back = TRecordedMacro::LoadFromFile(PathOf(Case.File));
    EXPECT_EQ(Back->Name(), Case.Name);
    EXPECT_EQ(Back->Events(), TestMacro().Events());
  }
}

// Shows which answer wins when several could apply. "test" maps to a path that is in use, but by
// the macro itself, so it is unchanged and not taken. "other" runs into a different macro's file,
// even though only the letter case differs.
TEST_F(TMacroLibraryTest, RenameRefusalsChangeNothing) {
  const struct {
    QString Entered;
    TRenameResult Result;
  } Cases[] = {
      {"test", TRenameResult::rnUnchanged},  // only the letter case differs
      {"TEST", TRenameResult::rnUnchanged},
      {"Other", TRenameResult::rnTaken},     // the other macro's file
      {"other", TRenameResult::rnTaken},     // Other.kivomac up to case
      {" \t ", TRenameResult::rnEmptyName},  // blanks only
      {"", TRenameResult::rnEmptyName},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Entered.toStdString());
    QDir(Folder()).removeRecursively();
    LoadTwo();
    // Taken before the call, to show that a refusal does not rewrite the file either.
    const QByteArray TestFile = AppData.Read("Macros/Test.kivomac");
    EXPECT_EQ(Library.Rename(TestMacro(), Case.Entered), Case.Result);
    EXPECT_EQ(Names(), (QStringList{"Other", "Test"}));
    EXPECT_EQ(TestMacro().FileName(), PathOf("Test.kivomac"));
    EXPECT_EQ(Files(), (QStringList{"Other.kivomac", "Test.kivomac"}));
    EXPECT_EQ(AppData.Read("Macros/Test.kivomac"), TestFile);
  }
}

// Here the new path is the old one, up to the case of A to Z. The step that deletes the old file
// must be skipped, or it would delete what was just written. Unlike "test" for a macro named
// "Test", the name itself does change, so the result is rnRenamed, and the file keeps the spelling
// it has on disk.
TEST_F(TMacroLibraryTest, ANameThatMapsOntoItsOwnFileRewritesItInPlace) {
  const struct {
    QString File;
    QString OldName;
    QString NewName;
  } Cases[] = {
      // A recording renamed to its stamp with "_" for the blank.
      {"2024-05-01_14.03.07.kivomac", "2024-05-01 14.03.07 (2.4s)", "2024-05-01_14.03.07"},
      // The same file up to the case of A to Z.
      {"test.kivomac", "Old", "TEST"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.NewName.toStdString());
    QDir(Folder()).removeRecursively();
    WriteMacro(Case.File, Case.OldName, {{1, mekMove, 0, 0, -1}});
    Library.Load(Folder());
    TRecordedMacro& Macro = *Library.At(0);
    EXPECT_EQ(Library.Rename(Macro, Case.NewName), TRenameResult::rnRenamed);
    EXPECT_EQ(Files(), QStringList{Case.File});
    EXPECT_EQ(Macro.FileName(), PathOf(Case.File));
    EXPECT_EQ(TRecordedMacro::LoadFromFile(PathOf(Case.File))->Name(), Case.NewName);
  }
}

// A macro with keys stays its owner's alone under any name.
TEST_F(TMacroLibraryTest, ARenamedMacroWithKeysStaysOwnerOnly) {
  // Under this mask a file created with the usual 0666 would end up as 0644, so 0600 can only come
  // from the saving code. The mask belongs to the whole process and is put back at the end.
  const mode_t SavedMask = ::umask(022);
  // "Typed" leads to a new file, while "KEYS" maps onto keys.kivomac and rewrites it in place.
  // Both ways have to keep the mode.
  for (const QString& NewName : {QStringLiteral("Typed"), QStringLiteral("KEYS")}) {
    SCOPED_TRACE(NewName.toStdString());
    QDir(Folder()).removeRecursively();
    // SaveToFile is used here instead of WriteMacro, so the folder is made first.
    QDir().mkpath(Folder());
    TRecordedMacro Saved;
    Saved.SetName("Old");
    Saved.Events() = {{10, mekKeyDown, 0, 0, 30}, {20, mekKeyUp, 0, 0, 30}};
    Saved.SaveToFile(PathOf("keys.kivomac"));
    Library.Load(Folder());
    ASSERT_EQ(Library.Rename(*Library.At(0), NewName), TRenameResult::rnRenamed);
    const QString File = Library.At(0)->FileName();
    EXPECT_EQ(Files(), QStringList{QFileInfo(File).fileName()});
    struct stat Info {};
    ASSERT_EQ(::stat(QFile::encodeName(File).constData(), &Info), 0);
    // 07777 drops the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(Info.st_mode & 07777, 0600u);
  }
  ::umask(SavedMask);
}

TEST_F(TMacroLibraryTest, APathStillHeldByAMacroWhoseFileVanishedIsTaken) {
  LoadTwo();
  // Deleted after loading, so the disk says the name is free while the list still holds its path.
  ASSERT_TRUE(QFile::remove(PathOf("Other.kivomac")));
  EXPECT_EQ(Library.Rename(TestMacro(), "Other"), TRenameResult::rnTaken);
  EXPECT_EQ(Files(), QStringList{"Test.kivomac"});
  EXPECT_EQ(TestMacro().Name(), "Test");
}

TEST_F(TMacroLibraryTest, ARenameThatCannotBeWrittenThrowsAndKeepsTheOldName) {
  LoadTwo();
  // Too long for any file system.
  EXPECT_THROW(Library.Rename(TestMacro(), QString(300, 'n')), EKivoError);
  // Name and path in memory may change only once the new file has been written.
  EXPECT_EQ(TestMacro().Name(), "Test");
  EXPECT_EQ(TestMacro().FileName(), PathOf("Test.kivomac"));
  EXPECT_EQ(Files(), (QStringList{"Other.kivomac", "Test.kivomac"}));
}

// Rename writes the new file first and deletes the old one last. If the deletion fails, the macro
// already has its new name and path, so the exception does not mean that nothing happened.
TEST_F(TMacroLibraryTest, AnOldFileThatCannotBeDeletedThrowsAfterTheNewOneIsWritten) {
  Library.Load(Folder());
  auto Macro = std::make_unique<TRecordedMacro>();
  Macro->SetName("Old");
  // Gives the macro an old file that exists but cannot be deleted, so the rename gets as far as
  // its last step.
  Macro->SetFileName(UndeletableFile);
  TRecordedMacro& Added = Library.Add(std::move(Macro));
  EXPECT_THROW(Library.Rename(Added, "New"), EKivoError);
  // Both files are there: nothing is lost, both load at the next start.
  EXPECT_EQ(Added.Name(), "New");
  EXPECT_EQ(Added.FileName(), PathOf("New.kivomac"));
  EXPECT_EQ(Files(), QStringList{"New.kivomac"});
  EXPECT_TRUE(QFileInfo::exists(UndeletableFile));
}

TEST_F(TMacroLibraryTest, ARenameRemakesAMacroFolderThatWentAway) {
  LoadTwo();
  ASSERT_TRUE(QDir(Folder()).removeRecursively());
  EXPECT_EQ(Library.Rename(TestMacro(), "Again"), TRenameResult::rnRenamed);
  // Only the renamed macro is written; the file of "Other" does not come back.
  EXPECT_EQ(Files(), QStringList{"Again.kivomac"});
}

TEST_F(TMacroLibraryTest, RemoveDeletesTheFileAndDropsTheMacro) {
  LoadTwo();
  // The library owns its macros, so the reference must not be used after this call. TestMacro()
  // must not be called again either, as index 1 is now outside the list.
  Library.Remove(TestMacro());
  EXPECT_EQ(Names(), QStringList{"Other"});
  EXPECT_EQ(Files(), QStringList{"Other.kivomac"});
}

TEST_F(TMacroLibraryTest, AMacroWhoseFileIsGoneIsStillRemoved) {
  LoadTwo();
  // A file that is already gone counts as deleted. Only a file that exists and cannot be deleted
  // is an error.
  ASSERT_TRUE(QFile::remove(PathOf("Test.kivomac")));
  Library.Remove(TestMacro());
  EXPECT_EQ(Names(), QStringList{"Other"});
}

// The macro is recognised by its identity and not by its path. Stranger names the file of "Test",
// and a comparison of paths would delete that file and drop the wrong macro.
TEST_F(TMacroLibraryTest, RemoveLeavesAMacroOutsideTheLibraryAlone) {
  LoadTwo();
  TRecordedMacro Stranger;
  Stranger.SetFileName(PathOf("Test.kivomac"));
  Library.Remove(Stranger);
  EXPECT_EQ(Names(), (QStringList{"Other", "Test"}));
  EXPECT_EQ(Files(), (QStringList{"Other.kivomac", "Test.kivomac"}));
}

// The file is deleted before the macro is dropped from the list. If the deletion throws, the macro
// is still listed, so list and disk do not drift apart.
TEST_F(TMacroLibraryTest, AFileThatCannotBeDeletedKeepsItsMacro) {
  LoadTwo();
  TestMacro().SetFileName(UndeletableFile);
  EXPECT_THROW(Library.Remove(TestMacro()), EKivoError);
  EXPECT_EQ(Names(), (QStringList{"Other", "Test"}));
}

}  // namespace
