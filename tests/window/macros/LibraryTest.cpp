// The macro library: loading the folder, the selection, rename and remove.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "MacroFixture.h"
#include "support/Controls.h"

namespace {

using TLibraryTest = TMacroWindowTest;

// With no macro to select, the list row is -1 and the selected macro is null, so callers have to
// handle both.
TEST_F(TLibraryTest, MissingFolderGivesAnEmptyListAndIsCreated) {
  TFrmMain& F = Create();
  EXPECT_TRUE(QFileInfo(AppData.MacrosFolder()).isDir());
  EXPECT_EQ(F.GetMacrosFolder(), AppData.MacrosFolder());
  EXPECT_EQ(Control<QListWidget>("lbMacroses").count(), 0);
  EXPECT_EQ(SelectedRow(), -1);
  EXPECT_EQ(F.SelectedMacro(), nullptr);
}

TEST_F(TLibraryTest, LoadsMacroFilesOnlySortedByFileName) {
  WriteMacro("b.kivomac", "Bee");
  WriteMacro("a.KIVOMAC", "Upper case extension");
  WriteMacro("c.kivomac.bak", "Backup");
  WriteMacro("sub/d.kivomac", "In a sub-folder");
  AppData.Write("Macros/e.kivomac", "damaged\r\nE=x|y\r\nName=Damaged\r\nE=5|1|2|3|0\r\n");
  AppData.Write("Macros/notes.txt", "Name=Text file");
  ASSERT_TRUE(QDir(AppData.MacrosFolder()).mkdir("folder.kivomac"));
  // A file that is listed but cannot be read is left out.
  ASSERT_TRUE(QFile::link("/proc/self/mem", AppData.MacrosFolder() + "/f.kivomac"));

  TFrmMain& F = Create();
  EXPECT_EQ(ListNames(), (QStringList{"Upper case extension", "Bee", "Damaged"}));
  ASSERT_EQ(F.Macros().size(), 3u);
  EXPECT_EQ(F.Macros()[0]->FileName(), AppData.MacrosFolder() + "/a.KIVOMAC");
  // The damaged file still loads with what can be read: "damaged" and E=x|y add no event, and
  // E=5|1|2|3|0 becomes {5, mekDown, 2, 3, 0}.
  EXPECT_EQ(F.Macros()[2]->Events(), (std::vector<TMacroMouseEvent>{{5, mekDown, 2, 3, 0}}));
  // Files that are skipped or partly read are passed over silently, without a message or an error
  // box.
  EXPECT_TRUE(Fake.Dialogs.Shown.empty());
  EXPECT_TRUE(Fake.Dialogs.Errors.isEmpty());
}

// A saved row is used only if it exists. With two macros the rows are 0 and 1, so a saved 2 falls
// back to 0, as do -1 and the non-number x. An empty list gives -1 whatever was saved.
TEST_F(TLibraryTest, SavedIndexSelectsWhenInRangeElseTheFirst) {
  const struct {
    int Macros;
    const char* Saved;
    int Expected;
  } Cases[] = {{3, "2", 2}, {3, "0", 0}, {2, "2", 0}, {3, "-1", 0}, {3, "x", 0}, {0, "0", -1}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Macros << " macros, saved " << Case.Saved);
    // All rounds share one data folder. Without this, m2.kivomac from the earlier rounds would
    // survive into the two-macro case and make its saved index 2 valid.
    QDir(AppData.MacrosFolder()).removeRecursively();
    for (int I = 0; I < Case.Macros; ++I)
      WriteMacro(QString("m%1.kivomac").arg(I), QString("M%1").arg(I));
    AppData.Write("settings.ini", QByteArray("[Macros]\r\nselected=") + Case.Saved + "\r\n");
    TFrmMain& F = Create();
    EXPECT_EQ(SelectedRow(), Case.Expected);
    if (Case.Expected >= 0) {
      EXPECT_EQ(F.SelectedMacro(), F.Macros()[Case.Expected].get());
    }
    // The window has to go before the next round deletes the folder it was loaded from.
    Form.reset();
  }
}

// A refresh finds the selection again by name, ignoring case, and takes the first match: row 2,
// "SAME", turns into row 0, "Same". No selection stays no selection and does not fall back to the
// first row.
TEST_F(TLibraryTest, RefreshSelectsTheFirstOfEqualNames) {
  WriteMacro("1.kivomac", "Same");
  WriteMacro("2.kivomac", "Other");
  WriteMacro("3.kivomac", "SAME");
  TFrmMain& F = Create();
  Control<QListWidget>("lbMacroses").setCurrentRow(2);
  F.RefreshMacroList();
  EXPECT_EQ(SelectedRow(), 0);
  Control<QListWidget>("lbMacroses").setCurrentRow(-1);
  F.RefreshMacroList();
  EXPECT_EQ(SelectedRow(), -1);
  EXPECT_EQ(Control<QListWidget>("lbMacroses").count(), 3);
}

class TRenameTest : public TMacroWindowTest {
 protected:
  // Other.kivomac sorts before Test.kivomac, so row 1 and Macros()[1] are "Test", the macro that
  // the rename and remove tests act on. Its single event lets a test see that a rename carries the
  // events along.
  TFrmMain& CreateWithTwo() {
    WriteMacro("Other.kivomac", "Other");
    WriteMacro("Test.kivomac", "Test", {{10, mekMove, 1, 2, -1}});
    TFrmMain& F = Create();
    ControlOf<QRadioButton>(F, "rbMacros").click();
    Control<QListWidget>("lbMacroses").setCurrentRow(1);
    return F;
  }
  // The answer must be queued before the click, because click() runs the whole rename, input box
  // included, before it returns.
  void Rename(const QString& ANewName, bool AOk = true) {
    Fake.Dialogs.InputAnswers.push_back({AOk, ANewName});
    Control<QPushButton>("bRename").click();
  }
  // Gives the latest message, or an empty string when none was shown, since back() on an empty
  // container is undefined.
  QString ShownText() const {
    return Fake.Dialogs.Shown.empty() ? QString() : Fake.Dialogs.Shown.back().Text;
  }
};

// The surrounding blanks and the tab are trimmed before the name is used, so both the stored name
// and the file are "Test 2". The old file goes away, and the renamed macro keeps its row and
// selection.
TEST_F(TRenameTest, AsksWithTheCurrentNameAndWritesTheNewFile) {
  TFrmMain& F = CreateWithTwo();
  const QString Before = ControlOf<QLabel>(F, "Label1").text();
  Rename("  Test 2 \t");
  // The fake records a prompt as title, question and preset text joined by bars; the last part
  // shows that the box opens with the current name.
  EXPECT_EQ(Fake.Dialogs.InputPrompts, QStringList{"Rename macro|Enter new macro name:|Test"});
  EXPECT_EQ(MacroFiles(), (QStringList{"Other.kivomac", "Test 2.kivomac"}));
  auto Back = TRecordedMacro::LoadFromFile(AppData.MacrosFolder() + "/Test 2.kivomac");
  EXPECT_EQ(Back->Name(), "Test 2");
  EXPECT_EQ(Back->Events().size(), 1u);
  EXPECT_EQ(ListNames(), (QStringList{"Other", "Test 2"}));
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(F.SelectedMacro()->FileName(), AppData.MacrosFolder() + "/Test 2.kivomac");
  EXPECT_EQ(Status(), "Macro renamed.");
  EXPECT_NE(Before, Status());
}

// The slash and the colon each become an underscore in the file name, giving a_b_c.kivomac, while
// the name stored inside the file keeps them and so survives a reload.
TEST_F(TRenameTest, ReservedCharactersLeaveTheFileNameOnly) {
  CreateWithTwo();
  Rename("a/b:c");
  EXPECT_EQ(ListNames(), (QStringList{"Other", "a/b:c"}));
  EXPECT_EQ(MacroFiles(), (QStringList{"Other.kivomac", "a_b_c.kivomac"}));
  EXPECT_EQ(TRecordedMacro::LoadFromFile(AppData.MacrosFolder() + "/a_b_c.kivomac")->Name(),
            "a/b:c");
}

// A name equal to the current one apart from case ends quietly, like a cancelled box, while a
// taken or blank name gives a warning. In every case the list, the files, the bytes of
// Test.kivomac and the status text stay as they were.
TEST_F(TRenameTest, RefusalsChangeNothing) {
  const struct {
    QString Entered;
    bool Ok;
    QString Message;
  } Cases[] = {
      {"test", true, ""},  // only the letter case differs
      {"TEST", true, ""},
      {"Other", true, "A macro file with this name already exists."},
      {" \t ", true, "Macro name cannot be empty."},
      {"Changed", false, ""},  // cancelled
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Entered.toStdString());
    TFrmMain& F = CreateWithTwo();
    const QString Before = Status();
    const QByteArray TestFile = AppData.Read("Macros/Test.kivomac");
    // The fake dialogs outlive each window, so a warning from an earlier round would otherwise be
    // counted in this one.
    Fake.Dialogs.Shown.clear();
    Rename(Case.Entered, Case.Ok);
    if (Case.Message.isEmpty()) {
      EXPECT_TRUE(Fake.Dialogs.Shown.empty());
    } else {
      ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
      EXPECT_EQ(ShownText(), Case.Message);
      EXPECT_EQ(Fake.Dialogs.Shown[0].Type, TMsgDlgType::mtWarning);
    }
    EXPECT_EQ(ListNames(), (QStringList{"Other", "Test"}));
    EXPECT_EQ(F.Macros()[1]->Name(), "Test");
    EXPECT_EQ(MacroFiles(), (QStringList{"Other.kivomac", "Test.kivomac"}));
    EXPECT_EQ(AppData.Read("Macros/Test.kivomac"), TestFile);
    EXPECT_EQ(Status(), Before);
    Form.reset();
  }
}

// The selection is checked before the input box opens, so the queued "New" is never asked for and
// no prompt is recorded.
TEST_F(TRenameTest, WithoutSelectionAsksToSelectFirst) {
  CreateWithTwo();
  Control<QListWidget>("lbMacroses").setCurrentRow(-1);
  Rename("New");
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(ShownText(), "Please select a macro first.");
  EXPECT_EQ(Fake.Dialogs.Shown[0].Type, TMsgDlgType::mtInformation);
  EXPECT_TRUE(Fake.Dialogs.InputPrompts.isEmpty());
}

// The stored name differs from the file's stem, so the new name leads to the path the macro
// already has. The check for taken names must not count the macro's own file, or this rename would
// be refused. No row is set here because the first one is selected by default.
TEST_F(TRenameTest, ToItsOwnFileNameRewritesInPlace) {
  WriteMacro("2024-05-01_14.03.07.kivomac", "2024-05-01 14.03.07 (2.4s)", {{1, mekMove, 0, 0, -1}});
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  Rename("2024-05-01_14.03.07");
  EXPECT_EQ(MacroFiles(), QStringList{"2024-05-01_14.03.07.kivomac"});
  EXPECT_EQ(
      TRecordedMacro::LoadFromFile(AppData.MacrosFolder() + "/2024-05-01_14.03.07.kivomac")->Name(),
      "2024-05-01_14.03.07");
  EXPECT_EQ(ListNames(), QStringList{"2024-05-01_14.03.07"});
  EXPECT_EQ(Status(), "Macro renamed.");
}

// With its suffix the file name has 308 characters, beyond the usual limit of 255 bytes, so
// writing it fails. The macro may take its new name and path, and the old file may go, only after
// the new file is written; otherwise this failure would lose data.
TEST_F(TRenameTest, AFileNameTheSystemRefusesReportsAndKeepsTheMacro) {
  TFrmMain& F = CreateWithTwo();
  Rename(QString(300, 'n'));
  ASSERT_EQ(Fake.Dialogs.Errors.size(), 1);
  EXPECT_EQ(F.Macros()[1]->Name(), "Test");
  EXPECT_EQ(F.Macros()[1]->FileName(), AppData.MacrosFolder() + "/Test.kivomac");
  EXPECT_EQ(ListNames(), (QStringList{"Other", "Test"}));
  EXPECT_EQ(MacroFiles(), (QStringList{"Other.kivomac", "Test.kivomac"}));
}

// The disk alone does not show that Other.kivomac is in use, so the paths of the loaded macros
// count too. Otherwise two macros would share one path, and removing one would delete the other's
// file.
TEST_F(TRenameTest, APathStillHeldByAMacroWhoseFileVanishedIsTaken) {
  CreateWithTwo();
  ASSERT_TRUE(QFile::remove(AppData.MacrosFolder() + "/Other.kivomac"));
  Rename("Other");
  EXPECT_EQ(ShownText(), "A macro file with this name already exists.");
  EXPECT_EQ(MacroFiles(), QStringList{"Test.kivomac"});
}

// Reuses the two-macro setup and ShownText(); the rename tests themselves are not run again, as
// googletest does not inherit them.
class TRemoveTest : public TRenameTest {};

TEST_F(TRemoveTest, ConfirmedRemovalDeletesTheFile) {
  TFrmMain& F = CreateWithTwo();
  Fake.Dialogs.Answers.push_back(TModalResult::mrYes);
  Control<QPushButton>("bRemove").click();
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(ShownText(), "Delete selected macro?");
  EXPECT_EQ(Fake.Dialogs.Shown[0].Type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Buttons, TMsgDlgButtons::mbYesNo);
  EXPECT_EQ(ListNames(), QStringList{"Other"});
  EXPECT_EQ(F.Macros().size(), 1u);
  EXPECT_EQ(MacroFiles(), QStringList{"Other.kivomac"});
  // The selection is cleared after a removal and does not move to the neighbouring macro, so a
  // second click on the button cannot delete another one.
  EXPECT_EQ(SelectedRow(), -1);
  EXPECT_EQ(Status(), "Selected macro removed.");
}

TEST_F(TRemoveTest, AnswerNoKeepsEverything) {
  CreateWithTwo();
  Fake.Dialogs.Answers.push_back(TModalResult::mrNo);
  Control<QPushButton>("bRemove").click();
  EXPECT_EQ(ListNames(), (QStringList{"Other", "Test"}));
  EXPECT_EQ(MacroFiles(), (QStringList{"Other.kivomac", "Test.kivomac"}));
  EXPECT_EQ(SelectedRow(), 1);
}

// A file that is already missing is no error: the macro leaves the list with the usual status
// text.
TEST_F(TRemoveTest, AMacroWhoseFileIsGoneIsStillRemoved) {
  CreateWithTwo();
  ASSERT_TRUE(QFile::remove(AppData.MacrosFolder() + "/Test.kivomac"));
  Fake.Dialogs.Answers.push_back(TModalResult::mrYes);
  Control<QPushButton>("bRemove").click();
  EXPECT_EQ(ListNames(), QStringList{"Other"});
  EXPECT_TRUE(Fake.Dialogs.Errors.isEmpty());
  EXPECT_EQ(Status(), "Selected macro removed.");
}

// The confirmation box runs its own event loop: a recording stopped by the
// hotkey meanwhile adds its macro and selects it. The macro that was asked
// about is the one removed, and the new one stays with its file.
TEST_F(TRemoveTest, ARecordingSavedWhileTheConfirmationIsOpenIsKept) {
  // Fires the stop hotkey from inside MessageDlg, before the queued answer is returned. When the
  // form sees mrYes, the list has already grown and the selection has moved.
  class TStopOnConfirm : public TFakeDialogs {
   public:
    explicit TStopOnConfirm(TFakeHotkeys& AHotkeys) : FHotkeys(AHotkeys) {}
    TModalResult MessageDlg(const QString& AText, TMsgDlgType AType,
                            TMsgDlgButtons AButtons) override {
      FHotkeys.Fire(StopHotkeyId);
      return TFakeDialogs::MessageDlg(AText, AType, AButtons);
    }

   private:
    TFakeHotkeys& FHotkeys;
  };
  TStopOnConfirm Dialogs(Fake.Hotkeys);
  WriteMacro("Other.kivomac", "Other");
  WriteMacro("Test.kivomac", "Test");
  TPlatform Platform = Fake.Platform();
  // Built by hand so that the local Dialogs replaces the fixture's own. The members are given by
  // position, so their order has to match TPlatform.
  Form = std::make_unique<TFrmMain>(TPlatform{Platform.Input, Platform.Pointer, Platform.Screens,
                                              Platform.Hotkeys, Platform.KeyNames, Platform.Clock,
                                              Platform.Placement, Platform.UserStore, Dialogs,
                                              Platform.Shell, Platform.MouseHook});
  TFrmMain& F = *Form;
  ControlOf<QRadioButton>(F, "rbMacros").click();
  Control<QListWidget>("lbMacroses").setCurrentRow(1);
  // The button and the start hotkey get a recording going, and the mouse move gives it an event
  // before the confirmation box stops it.
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  Fake.MouseHook.Emit(TMouseEventKind::mkMove, {1, 1});
  Dialogs.Answers.push_back(TModalResult::mrYes);
  Control<QPushButton>("bRemove").click();
  // The count goes from two to three when the recording is saved and back to two when "Test" is
  // removed. Reading the selection again after the box closes would delete the new recording
  // instead.
  ASSERT_EQ(F.Macros().size(), 2u);
  EXPECT_EQ(F.Macros()[0]->Name(), "Other");
  const QString Recorded = QFileInfo(F.Macros()[1]->FileName()).fileName();
  QStringList Files{"Other.kivomac", Recorded};
  // The recorded file's name is taken from the macro and not assumed, so its place relative to
  // Other.kivomac is left to the sort.
  Files.sort();
  EXPECT_EQ(MacroFiles(), Files);
  EXPECT_EQ(ListNames(), (QStringList{"Other", F.Macros()[1]->Name()}));
  // Form belongs to the fixture and would outlive the local Dialogs it uses, so it is destroyed
  // here first.
  Form.reset();
}

// Unlike a rename, which asks for a selection first, a removal without one shows no message at
// all.
TEST_F(TRemoveTest, NothingSelectedDoesNothing) {
  TFrmMain& F = CreateWithTwo();
  Control<QListWidget>("lbMacroses").setCurrentRow(-1);
  Control<QPushButton>("bRemove").click();
  EXPECT_TRUE(Fake.Dialogs.Shown.empty());
  EXPECT_EQ(F.Macros().size(), 2u);
}

}  // namespace
