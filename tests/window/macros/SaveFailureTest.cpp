// A recording that cannot be saved: said in the status line and a box,
// kept in memory, and offered for another file until it is saved.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cerrno>

#include "MacroFixture.h"
#include "platform/files/TWriteFaults.h"
#include "support/Controls.h"

namespace {

// Records one mouse move through the fake hotkeys and mouse hook, makes the save fail by injected
// write faults, and checks what the user is told and where the recording ends up. The save and its
// dialogs run inside the stop hotkey at the end of RecordOnAFullDisk, so a test has to queue its
// dialog answers before calling that method and can inspect the outcome as soon as it returns. The
// retry tests reuse the same path with a fault that hits one write, so that the second file
// succeeds.
class TSaveFailureTest : public TMacroWindowTest {
 protected:
  // A recording of one move, stopped while the disk is full: for the
  // first save only, or (AlwaysFull) for every try.
  TFrmMain& RecordOnAFullDisk(bool AAlwaysFull = false) {
    TFrmMain& F = Create();
    ControlOf<QRadioButton>(F, "rbMacros").click();
    ControlOf<QPushButton>(F, "btnCreateMacros").click();
    Fake.Hotkeys.Fire(StartMacrosHotkeyId);
    Fake.MouseHook.Emit(TMouseEventKind::mkMove, {7, 8});
    // Counted from the writes already made, so what the window wrote while being created does not
    // shift the fault: after 2 writes, the third one fails.
    FFaults.FailAtWrite = FFaults.Writes + 1;
    FFaults.FailAtFlush = AAlwaysFull;
    Fake.Hotkeys.Fire(StopHotkeyId);
    return F;
  }
  // The tail is the system's own text for a full disk, so the expectation follows the platform
  // instead of a fixed wording.
  static QString Said(const QString& APath) {
    return QString("The macro could not be saved: Cannot write file \"%1\". %2")
        .arg(APath, qt_error_string(ENOSPC));
  }
  QString LibraryFolder() const { return QFileInfo(AppData.MacrosFolder()).absoluteFilePath(); }
  TWriteFaults FFaults;
};

TEST_F(TSaveFailureTest, SaysSoAndKeepsTheRecordingWhenTheUserGivesUp) {
  TFrmMain& F = RecordOnAFullDisk();
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  const QString Text = Fake.Dialogs.Shown[0].Text;
  // The program picks the file name, so the test reads it back from the message: section 1 between
  // the quotes is the path.
  const QString Path = Text.section('"', 1, 1);
  EXPECT_EQ(QFileInfo(Path).absolutePath(), LibraryFolder());
  EXPECT_EQ(Text, Said(Path) + "\n\nSave the recording to another file?");
  EXPECT_EQ(Fake.Dialogs.Shown[0].Buttons, TMsgDlgButtons::mbYesNo);
  EXPECT_EQ(Status(), Said(Path));
  EXPECT_TRUE(Fake.Dialogs.Errors.isEmpty());
  EXPECT_TRUE(Fake.Dialogs.FilePrompts.isEmpty());  // "No": no file dialog
  EXPECT_TRUE(F.Macros().empty());
  EXPECT_TRUE(MacroFiles().isEmpty());  // no empty file, no temporary one
  EXPECT_EQ(F.UnsavedRecording().size(), 1u);
}

TEST_F(TSaveFailureTest, EveryFailedTryIsShownAndOffersAnotherFile) {
  QTemporaryDir Elsewhere;
  const QString Second = Elsewhere.filePath("second.kivomac");
  // The first answer leads to the file dialog, the second ends the round of offers after the
  // chosen file has failed too.
  Fake.Dialogs.Answers = {TModalResult::mrYes, TModalResult::mrNo};
  Fake.Dialogs.FileAnswers = {{true, Second}};
  TFrmMain& F = RecordOnAFullDisk(true);
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 2u);
  ASSERT_EQ(Fake.Dialogs.FilePrompts.size(), 1);
  // The dialog proposes the library file that failed.
  const QString First = Fake.Dialogs.Shown[0].Text.section('"', 1, 1);
  EXPECT_EQ(Fake.Dialogs.FilePrompts[0], "Save macro as|Macros (*.kivomac)|" + First);
  EXPECT_TRUE(Fake.Dialogs.Shown[1].Text.startsWith(Said(Second)));
  EXPECT_EQ(Status(), Said(Second));
  // Hidden files are listed as well, so that a leftover temporary file with a leading dot would
  // also be noticed.
  EXPECT_EQ(QDir(Elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  EXPECT_TRUE(MacroFiles().isEmpty());
  EXPECT_EQ(F.UnsavedRecording().size(), 1u);
}

struct TRetryCase {
  const char* Name;
  bool IntoTheLibrary;
};

const TRetryCase RetryCases[] = {{"AnotherFolder", false}, {"TheLibraryFolder", true}};

class TSaveRetryTest : public TSaveFailureTest, public testing::WithParamInterface<TRetryCase> {};

TEST_P(TSaveRetryTest, TheOtherFileTakesTheRecording) {
  QTemporaryDir Elsewhere;
  const QString Folder = GetParam().IntoTheLibrary ? LibraryFolder() : Elsewhere.path();
  Fake.Dialogs.Answers = {TModalResult::mrYes};
  Fake.Dialogs.FileAnswers = {{true, Folder + "/mine"}};  // the extension is added
  TFrmMain& F = RecordOnAFullDisk();
  const QString File = Folder + "/mine.kivomac";
  ASSERT_TRUE(QFileInfo::exists(File));
  // The 7 is the X of the move emitted while recording, read back from disk rather than from
  // memory.
  EXPECT_EQ(TRecordedMacro::LoadFromFile(File)->Events().at(0).X, 7);
  EXPECT_TRUE(F.UnsavedRecording().empty());
  if (GetParam().IntoTheLibrary) {
    // Only a file in the library folder joins the macro list; the status then gives the macro's
    // name, and otherwise the full path.
    ASSERT_EQ(F.Macros().size(), 1u);
    EXPECT_EQ(F.Macros()[0]->FileName(), File);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_TRUE(Status().startsWith("Macro saved: " + F.Macros()[0]->Name() + ". "));
  } else {
    EXPECT_TRUE(F.Macros().empty());
    EXPECT_TRUE(Status().startsWith("Macro saved: " + QDir::toNativeSeparators(File) + ". "));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TSaveRetryTest, testing::ValuesIn(RetryCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
