// The keyboard in the window: the record-keyboard box and what the
// countdown says of it, the mark of macros that hold keys, and a key as the
// thing clicked, captured and stored as the hotkeys are.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "i18n/Translation.h"
#include "macros/RecordedMacro.h"
#include "platform/keycodes/VirtualKeyCodes.h"
#include "support/SettingsFixture.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/THotkeyField.h"
#include "window/TMacroStepTable.h"
#include "window/TfrmMacroEditor.h"

static void PrintTo(const QString& AText, std::ostream* AOut) {
  *AOut << '"' << AText.toStdString() << '"';
}

namespace {

constexpr TKeyCode KeyCodeA = 30;

class TKeyboardTest : public TSettingsTest {
 protected:
  void WriteMacro(const QString& AFile, const QString& AName,
                  const std::vector<TMacroMouseEvent>& AEvents) {
    TRecordedMacro Macro;
    Macro.SetName(AName);
    Macro.Events() = AEvents;
    if (!AEvents.empty()) Macro.SetDurationMs(AEvents.back().DeltaMs);
    AppData.Write("Macros/" + AFile, Macro.SaveToBytes());
  }
  static void Press(QWidget* AField, int AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QKeyEvent Event(QEvent::KeyPress, AKey, AModifiers);
    QApplication::sendEvent(AField, &Event);
  }
  QString Title() const { return Form->windowTitle(); }
  // The shipped texts, shown in German (their second column).
  static void ShowGerman() {
    QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    LoadTranslationText(File.readAll());
    CurrentLanguageIndex = 1;
  }
};

// --- Stored and loaded ---

TEST_F(TKeyboardTest, ANewSectionAfterTheOthersKeepsTheStoredButton) {
  // A file of today: the stored button keeps its meaning, no key is used.
  TFrmMain& F = CreateWith("[Click]\nbutton=1\n");
  EXPECT_EQ(Control<QComboBox>("cbButton").currentIndex(), 1);
  EXPECT_FALSE(ControlOf<QCheckBox>(F, "chkRecordKeys").isChecked());
  EXPECT_FALSE(Control<QCheckBox>("chkClickKey").isChecked());
  EXPECT_EQ(F.ReadClickOptions().Key, TKeyCombination{});
  EXPECT_EQ(F.ReadClickOptions().Button, TMouseButton::mbRight);
  const QByteArray After = DestroyAndRead();
  EXPECT_TRUE(After.endsWith("[Activation]\nstartMode=0\n"
                             "[Keyboard]\nrecord=0\nclickKey=0\nvk=0\nmod=0\n"))
      << After.toStdString();
  EXPECT_TRUE(After.contains("[Click]\nbutton=1\n"));
}

TEST_F(TKeyboardTest, TheKeyboardOptionsLoadAndSave) {
  // Ctrl+Shift+A instead of the right button, keys recorded.
  const QByteArray Stored("[Click]\nbutton=1\n[Keyboard]\nrecord=1\nclickKey=1\nvk=65\nmod=6\n");
  TFrmMain& F = CreateWith(Stored);
  EXPECT_TRUE(ControlOf<QCheckBox>(F, "chkRecordKeys").isChecked());
  EXPECT_TRUE(Control<QCheckBox>("chkClickKey").isChecked());
  EXPECT_EQ(Control<THotkeyField>("edtClickKey").Hotkey(),
            (THotkeyData{0x41, hfControl | hfShift}));
  EXPECT_EQ(Control<THotkeyField>("edtClickKey").text(), "Shift+Ctrl+A");
  EXPECT_EQ(Control<QComboBox>("cbButton").currentIndex(), 1);
  // The key replaces the button box, not the click type.
  EXPECT_FALSE(Control<QComboBox>("cbButton").isEnabled());
  EXPECT_TRUE(Control<THotkeyField>("edtClickKey").isEnabled());
  EXPECT_TRUE(Control<QComboBox>("cbClickType").isEnabled());
  EXPECT_EQ(F.ReadClickOptions().Key,
            (TKeyCombination{TKey::keyA, TKeyModifiers(kmControl | kmShift)}));

  ControlOf<QCheckBox>(F, "chkRecordKeys").setChecked(false);
  Control<QCheckBox>("chkClickKey").setChecked(false);
  EXPECT_TRUE(Control<QComboBox>("cbButton").isEnabled());
  EXPECT_FALSE(Control<THotkeyField>("edtClickKey").isEnabled());
  EXPECT_EQ(F.ReadClickOptions().Key, TKeyCombination{});
  // The key captured is kept for the next time it is chosen.
  const QByteArray After = DestroyAndRead();
  EXPECT_TRUE(After.contains("[Click]\nbutton=1\n"));
  EXPECT_TRUE(After.contains("[Keyboard]\nrecord=0\nclickKey=0\nvk=65\nmod=6\n"))
      << After.toStdString();
}

// Each control follows the target rule: the record box is the library's,
// the key row the clicks'.
TEST_F(TKeyboardTest, TheTargetDecidesWhichKeyControlsAreEnabled) {
  TFrmMain& F = CreateWith("[Keyboard]\nclickKey=1\n");
  auto& RecordKeys = ControlOf<QCheckBox>(F, "chkRecordKeys");
  EXPECT_FALSE(RecordKeys.isEnabled());
  EXPECT_TRUE(Control<QCheckBox>("chkClickKey").isEnabled());
  EXPECT_TRUE(Control<THotkeyField>("edtClickKey").isEnabled());
  ControlOf<QRadioButton>(F, "rbMacros").click();
  EXPECT_TRUE(RecordKeys.isEnabled());
  EXPECT_FALSE(Control<QCheckBox>("chkClickKey").isEnabled());
  EXPECT_FALSE(Control<THotkeyField>("edtClickKey").isEnabled());
  EXPECT_FALSE(Control<QComboBox>("cbButton").isEnabled());
  ControlOf<QRadioButton>(F, "rbCoordinates").click();
  EXPECT_FALSE(RecordKeys.isEnabled());
  EXPECT_TRUE(Control<THotkeyField>("edtClickKey").isEnabled());
  EXPECT_FALSE(Control<QComboBox>("cbButton").isEnabled());
}

QString AnnouncedName(QWidget* AWidget) {
  QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(AWidget);
  return Interface ? Interface->text(QAccessible::Name) : QString();
}

TEST_F(TKeyboardTest, TheNewControlsAreNamedInTheLanguageShown) {
  TFrmMain& F = Create();
  EXPECT_EQ(AnnouncedName(&ControlOf<QCheckBox>(F, "chkRecordKeys")), "Record keyboard");
  EXPECT_EQ(AnnouncedName(&Control<QCheckBox>("chkClickKey")), "Press a key:");
  EXPECT_EQ(AnnouncedName(&Control<THotkeyField>("edtClickKey")), "Key to press");
  EXPECT_FALSE(Control<THotkeyField>("edtClickKey").toolTip().isEmpty());
  ShowGerman();
  F.TranslateInterface();
  EXPECT_EQ(AnnouncedName(&ControlOf<QCheckBox>(F, "chkRecordKeys")),
            QString::fromUtf8("Tastatur aufzeichnen"));
  EXPECT_EQ(AnnouncedName(&Control<THotkeyField>("edtClickKey")),
            QString::fromUtf8("Zu drückende Taste"));
  EXPECT_EQ(Control<THotkeyField>("edtClickKey").text(), Translate(QStringLiteral("None")));
}

// The next control Tab gives the focus to, or one of its parts.
QWidget* NextTabStop(QWidget* AFrom) {
  QWidget* Next = AFrom->nextInFocusChain();
  while (Next != AFrom && !(Next->focusPolicy() & Qt::TabFocus)) Next = Next->nextInFocusChain();
  return Next;
}

bool IsOrHolds(QWidget* AControl, QWidget* AWidget) {
  return AControl == AWidget || AControl->isAncestorOf(AWidget);
}

TEST_F(TKeyboardTest, TabReachesTheNewControlsWhereTheyStand) {
  TFrmMain& F = Create();
  EXPECT_TRUE(IsOrHolds(&ControlOf<QCheckBox>(F, "chkRecordKeys"),
                        NextTabStop(&Control<QPushButton>("bRename"))));
  EXPECT_TRUE(IsOrHolds(&Control<QCheckBox>("chkClickKey"),
                        NextTabStop(&Control<QComboBox>("cbClickType"))));
  EXPECT_TRUE(IsOrHolds(&Control<THotkeyField>("edtClickKey"),
                        NextTabStop(&Control<QCheckBox>("chkClickKey"))));
  EXPECT_TRUE(IsOrHolds(&Control<TSpinEdit>("seHoldMs"),
                        NextTabStop(&Control<THotkeyField>("edtClickKey"))));
}

// --- Key capture ---

TEST_F(TKeyboardTest, TheKeyIsCapturedAsTheHotkeysAre) {
  TFrmMain& F = Create();
  Control<QCheckBox>("chkClickKey").click();
  ASSERT_TRUE(Control<THotkeyField>("edtClickKey").isEnabled());
  Control<THotkeyField>("edtClickKey").BeginCapture();
  EXPECT_EQ(Control<THotkeyField>("edtClickKey").text(), "Press a combination...");
  // A modifier alone is no key; the key with it is.
  Press(&Control<THotkeyField>("edtClickKey"), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(Control<THotkeyField>("edtClickKey").IsCapturing());
  Press(&Control<THotkeyField>("edtClickKey"), Qt::Key_F5, Qt::ControlModifier);
  EXPECT_FALSE(Control<THotkeyField>("edtClickKey").IsCapturing());
  EXPECT_EQ(Control<THotkeyField>("edtClickKey").text(), "Ctrl+F5");
  EXPECT_EQ(F.ReadClickOptions().Key, (TKeyCombination{TKey::keyF5, kmControl}));
  // Escape keeps it; Delete empties it.
  Control<THotkeyField>("edtClickKey").BeginCapture();
  Press(&Control<THotkeyField>("edtClickKey"), Qt::Key_Escape);
  EXPECT_EQ(F.ReadClickOptions().Key, (TKeyCombination{TKey::keyF5, kmControl}));
  Control<THotkeyField>("edtClickKey").BeginCapture();
  Press(&Control<THotkeyField>("edtClickKey"), Qt::Key_Delete);
  EXPECT_EQ(Control<THotkeyField>("edtClickKey").text(), "None");
  EXPECT_TRUE(F.ClickKeyMissing());
}

// --- The options handed to the session ---

TEST_F(TKeyboardTest, TheSessionGetsTheKeyAndTheClickType) {
  TFrmMain& F = CreateWith("[Click]\ntype=2\nholdMs=40\n[Keyboard]\nclickKey=1\nvk=32\nmod=0\n");
  F.show();
  ControlOf<QPushButton>(F, "btnStart").click();
  ASSERT_TRUE(F.IsRunning());
  TClickOptions Options = F.Session().Options();
  EXPECT_EQ(Options.Key, (TKeyCombination{TKey::keySpace, 0}));
  EXPECT_EQ(Options.Kind, TClickKind::ckHold);
  EXPECT_EQ(Options.HoldMs, 40);
  // A change while it runs reaches it, as a change of the button does.
  Control<THotkeyField>("edtClickKey").BeginCapture();
  Press(&Control<THotkeyField>("edtClickKey"), Qt::Key_B, Qt::AltModifier);
  EXPECT_EQ(F.Session().Options().Key, (TKeyCombination{TKey::keyB, kmAlt}));
  Control<QCheckBox>("chkClickKey").click();
  EXPECT_EQ(F.Session().Options().Key, TKeyCombination{});
  ControlOf<QPushButton>(F, "btnStop").click();
  EXPECT_FALSE(F.IsRunning());
}

// On a French layout the A is where a standard keyboard has its Q: the
// session is told that place, taken when the options are read.
TEST_F(TKeyboardTest, TheSessionPressesTheKeyWhereTheLayoutHasIt) {
  Fake.KeyNames.Places[TKey::keyA] = 16;
  TFrmMain& F = CreateWith("[Keyboard]\nclickKey=1\nvk=65\nmod=0\n");
  F.show();
  ControlOf<QPushButton>(F, "btnStart").click();
  ASSERT_TRUE(F.IsRunning());
  EXPECT_EQ(F.Session().Options().Key, (TKeyCombination{TKey::keyA, 0}));
  EXPECT_EQ(F.Session().Options().KeyPlace, 16);
  // A key the layout says nothing of goes where a standard keyboard has it.
  Control<THotkeyField>("edtClickKey").BeginCapture();
  Press(&Control<THotkeyField>("edtClickKey"), Qt::Key_B);
  EXPECT_EQ(F.Session().Options().KeyPlace, 0);
  ControlOf<QPushButton>(F, "btnStop").click();
}

TEST_F(TKeyboardTest, AKeyChosenButNotCapturedStartsNothing) {
  TFrmMain& F = CreateWith("[Keyboard]\nclickKey=1\n");
  F.show();
  ControlOf<QPushButton>(F, "btnStart").click();
  EXPECT_FALSE(F.IsRunning());
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Text, "Please choose the key to press first.");
  EXPECT_TRUE(Fake.Input.Log.empty());
  // A macro playback has no use for the key.
  WriteMacro("m.kivomac", "M", {{10, mekMove, 1, 1, -1}});
  F.LoadMacroList();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QPushButton>(F, "btnStart").click();
  EXPECT_TRUE(F.IsRunning());
  EXPECT_EQ(Fake.Dialogs.Shown.size(), 1u);
}

// A key that no keyboard has a place for (Break, Execute), or a mouse
// button (the hotkeys take them; an edited settings file may hold one):
// no key is chosen, and nothing starts that would press nothing.
TEST_F(TKeyboardTest, AKeyThatCannotBePressedIsNoKey) {
  for (const char* Vk : {"3", "43", "4", "5", "6"}) {
    SCOPED_TRACE(Vk);
    Fake.Dialogs.Shown.clear();
    TFrmMain& F = CreateWith(QByteArray("[Keyboard]\nclickKey=1\nvk=") + Vk + "\n");
    F.show();
    ControlOf<QPushButton>(F, "btnStart").click();
    EXPECT_FALSE(F.IsRunning());
    ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Fake.Dialogs.Shown[0].Text, "Please choose the key to press first.");
    EXPECT_TRUE(Fake.Input.Log.empty());
  }
}

// A desktop that lets us have the pointer alone: whoever wants keys is told
// at the start, and the clicking goes on.
TEST_F(TKeyboardTest, ADesktopWithoutKeysSaysSoWhenKeysAreWanted) {
  const char* const MouseOnly =
      "This desktop lets the program use the mouse only: keys are not sent.";
  const struct {
    const char* Name;
    const char* Settings;
    std::vector<TMacroMouseEvent> Macro;  // empty: a click session
    bool KeysSent;
    const char* Status;
  } Cases[] = {
      {"key click", "[Keyboard]\nclickKey=1\nvk=32\nmod=0\n", {}, false, MouseOnly},
      {"key macro", "", {{10, mekKeyDown, 1, 1, KeyCodeA}, {20, mekKeyUp, 1, 1, KeyCodeA}}, false,
       MouseOnly},
      {"mouse click", "", {}, false, "Started"},
      {"mouse macro", "", {{10, mekMove, 1, 1, -1}}, false, "Started"},
      {"key click, keys sent", "[Keyboard]\nclickKey=1\nvk=32\nmod=0\n", {}, true, "Started"},
      {"key macro, keys sent", "", {{10, mekKeyDown, 1, 1, KeyCodeA}}, true, "Started"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Fake.Input.KeysSent = Case.KeysSent;
    TFrmMain& F = CreateWith(Case.Settings);
    F.show();
    if (!Case.Macro.empty()) {
      WriteMacro("m.kivomac", "M", Case.Macro);
      F.LoadMacroList();
      ControlOf<QRadioButton>(F, "rbMacros").click();
    }
    ControlOf<QPushButton>(F, "btnStart").click();
    EXPECT_TRUE(F.IsRunning());
    EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), Case.Status);
    ControlOf<QPushButton>(F, "btnStop").click();
    Form.reset();
    QFile::remove(AppData.SettingsFile());
    QFile::remove(AppData.DataFolder() + "/Macros/m.kivomac");
  }
}

// Pressed by the session, a hotkey's combination would reach our own hotkey
// and stop (or restart) the session at its first click.
TEST_F(TKeyboardTest, AKeyThatIsAHotkeyStartsNothing) {
  const struct {
    const char* Keyboard;
    bool Starts;
  } Cases[] = {
      {"[Keyboard]\nclickKey=1\nvk=88\nmod=6\n", false},  // the stop hotkey
      {"[Keyboard]\nclickKey=1\nvk=83\nmod=6\n", false},  // the start hotkey
      {"[Keyboard]\nclickKey=1\nvk=82\nmod=6\n", false},  // the record hotkey
      {"[Keyboard]\nclickKey=1\nvk=88\nmod=2\n", true},   // Ctrl+X: none of them
      // A cleared hotkey matches no key.
      {"[HotkeyStop]\nvk=0\nmod=0\n[Keyboard]\nclickKey=1\nvk=88\nmod=6\n", true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Keyboard);
    Fake.Dialogs.Shown.clear();
    TFrmMain& F = CreateWith(Case.Keyboard);
    F.show();
    ControlOf<QPushButton>(F, "btnStart").click();
    EXPECT_EQ(F.IsRunning(), Case.Starts);
    if (!Case.Starts) {
      ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
      EXPECT_EQ(Fake.Dialogs.Shown[0].Text,
                "The key to press is one of the hotkeys: choose another key.");
    } else {
      EXPECT_TRUE(Fake.Dialogs.Shown.empty());
    }
    Form.reset();
    QFile::remove(AppData.SettingsFile());
  }
}

// --- Recording: the box reaches the recorder, the countdown line says it ---

struct TCountdownCase {
  const char* Name;
  bool RecordKeys;
  const char* First;
  const char* Later;
  const char* Recording;
};

const TCountdownCase CountdownCases[] = {
    {"KeysOff", false, "  Recording starts in 10...", "  Recording starts in 9 ...",
     "  Recording... Press Shift+Ctrl+X to stop"},
    {"KeysOn", true, "  Recording starts in 10... Keys are recorded.",
     "  Recording starts in 9 ... Keys are recorded.",
     "  Recording... Press Shift+Ctrl+X to stop Keys are recorded."},
};

void PrintTo(const TCountdownCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TCountdownTest : public TKeyboardTest,
                       public testing::WithParamInterface<TCountdownCase> {};

TEST_P(TCountdownTest, TheLineSaysWhetherKeysAreRecorded) {
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QCheckBox>(F, "chkRecordKeys").setChecked(GetParam().RecordKeys);
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  EXPECT_EQ(F.Recorder().KeysRecorded(), GetParam().RecordKeys);
  EXPECT_EQ(Title(), GetParam().First);
  Fake.Clock.Advance(2'100);
  EXPECT_EQ(Title(), GetParam().Later);
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  ASSERT_TRUE(F.IsRecording());
  EXPECT_EQ(Title(), GetParam().Recording);
  // A change of the box counts for the next recording, not this one.
  ControlOf<QCheckBox>(F, "chkRecordKeys").setChecked(!GetParam().RecordKeys);
  Fake.Hotkeys.Fire(StopHotkeyId);
  EXPECT_FALSE(F.IsRecording());
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  EXPECT_EQ(F.Recorder().KeysRecorded(), !GetParam().RecordKeys);
  EXPECT_EQ(Title().endsWith("Keys are recorded."), !GetParam().RecordKeys);
}

// A recording that took keys comes into the list marked.
TEST_F(TKeyboardTest, ARecordingWithKeysIsMarked) {
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QCheckBox>(F, "chkRecordKeys").setChecked(true);
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  ASSERT_TRUE(F.IsRecording());
  Fake.MouseHook.Emit(TMouseEventKind::mkMove, {5, 5});
  Fake.Clock.Advance(10);
  Fake.MouseHook.EmitKey(TMouseEventKind::mkKeyDown, KeyCodeA, {5, 5});
  Fake.Clock.Advance(10);
  Fake.MouseHook.EmitKey(TMouseEventKind::mkKeyUp, KeyCodeA, {5, 5});
  Fake.Clock.Advance(10);
  Fake.Hotkeys.Fire(StopHotkeyId);
  ASSERT_EQ(F.Macros().size(), 1u);
  ASSERT_TRUE(MacroHoldsKeys(*F.Macros()[0]));
  EXPECT_EQ(Control<QListWidget>("lbMacroses").currentItem()->text(),
            F.Macros()[0]->Name() + " (keys)");
}

INSTANTIATE_TEST_SUITE_P(Cases, TCountdownTest, testing::ValuesIn(CountdownCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TKeyboardTest, TheNoteIsInTheLanguageShown) {
  TFrmMain& F = Create();
  ShowGerman();
  F.TranslateInterface();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QCheckBox>(F, "chkRecordKeys").setChecked(true);
  EXPECT_EQ(ControlOf<QCheckBox>(F, "chkRecordKeys").text(),
            QString::fromUtf8("Tastatur aufzeichnen"));
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  EXPECT_TRUE(Title().endsWith(QString::fromUtf8(" Tasten werden aufgezeichnet.")))
      << Title().toStdString();
}

// --- The mark of macros that hold keys ---

class TKeyMarkTest : public TKeyboardTest {
 protected:
  TFrmMain& CreateWithMacros() {
    WriteMacro("a.kivomac", "Mouse only", {{10, mekMove, 1, 1, -1}, {20, mekWheel, 1, 1, -120}});
    WriteMacro("b.kivomac", "Typing",
               {{10, mekKeyDown, 1, 1, KeyCodeA}, {20, mekKeyUp, 1, 1, KeyCodeA}});
    TFrmMain& F = Create();
    ControlOf<QRadioButton>(F, "rbMacros").click();
    return F;
  }
  int RowOf(const QString& AName) const {
    for (int I = 0; I < int(Form->Macros().size()); ++I)
      if (Form->Macros()[I]->Name() == AName) return I;
    return -1;
  }
};

TEST_F(TKeyMarkTest, AMacroWithKeysIsMarkedInTheListAndToAScreenReader) {
  CreateWithMacros();
  const QListWidgetItem* Mouse = Control<QListWidget>("lbMacroses").item(RowOf("Mouse only"));
  const QListWidgetItem* Typing = Control<QListWidget>("lbMacroses").item(RowOf("Typing"));
  ASSERT_TRUE(Mouse && Typing);
  // The wheel is no key.
  EXPECT_EQ(Mouse->text(), "Mouse only");
  EXPECT_TRUE(Mouse->toolTip().isEmpty());
  EXPECT_EQ(Typing->text(), "Typing (keys)");
  EXPECT_EQ(Typing->toolTip(), "Holds recorded keys, which may include a typed password.");
  EXPECT_EQ(Typing->data(Qt::AccessibleTextRole).toString(),
            "Typing, holds recorded keys, which may include a typed password");
}

TEST_F(TKeyMarkTest, RenamingWorksOnThePlainName) {
  TFrmMain& F = CreateWithMacros();
  Control<QListWidget>("lbMacroses").setCurrentRow(RowOf("Typing"));
  Fake.Dialogs.InputAnswers.push_back({true, "Typed form"});
  Control<QPushButton>("bRename").click();
  ASSERT_EQ(Fake.Dialogs.InputPrompts.size(), 1);
  EXPECT_TRUE(Fake.Dialogs.InputPrompts[0].endsWith("|Typing"))
      << Fake.Dialogs.InputPrompts[0].toStdString();
  ASSERT_NE(F.SelectedMacro(), nullptr);
  EXPECT_EQ(F.SelectedMacro()->Name(), "Typed form");
  EXPECT_EQ(Control<QListWidget>("lbMacroses").currentItem()->text(), "Typed form (keys)");
  // A refresh keeps the marked entry selected.
  F.RefreshMacroList();
  ASSERT_NE(F.SelectedMacro(), nullptr);
  EXPECT_EQ(F.SelectedMacro()->Name(), "Typed form");
}

TEST_F(TKeyMarkTest, TheMarkFollowsTheLanguage) {
  TFrmMain& F = CreateWithMacros();
  ShowGerman();
  F.TranslateInterface();
  EXPECT_EQ(Control<QListWidget>("lbMacroses").item(RowOf("Typing"))->text(), "Typing (Tasten)");
  EXPECT_EQ(Control<QListWidget>("lbMacroses").item(RowOf("Mouse only"))->text(), "Mouse only");
}

// --- The macro editor: key and wheel steps by what they are ---

TEST_F(TKeyMarkTest, TheEditorShowsKeysByNameAndWheelsByAmount) {
  WriteMacro("c.kivomac", "Steps",
             {{10, mekKeyDown, 5, 6, KeyCodeA},
              {20, mekKeyUp, 5, 6, KeyCodeA},
              {30, mekWheel, 5, 6, -240},
              {40, mekHWheel, 5, 6, 60},
              {50, mekKeyDown, 5, 6, 700},
              {60, TMacroEventKind(9), 5, 6, 3}});
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  Control<QListWidget>("lbMacroses").setCurrentRow(RowOf("Steps"));
  ControlOf<QPushButton>(F, "btnEditMacro").click();
  TfrmMacroEditor* E = F.MacroEditor();
  ASSERT_NE(E, nullptr);
  const QAbstractItemModel* Model = E->tvSteps->model();
  const auto Cell = [Model](int ARow, int AColumn) {
    return Model->index(ARow, AColumn).data(Qt::DisplayRole).toString();
  };
  // The key's place names the key; a place we do not know shows its number.
  const QString NameOfA = "A";
  const struct {
    const char* Step;
    QString Button;
  } Rows[] = {{"Key down", NameOfA}, {"Key up", NameOfA},    {"Wheel", "-240"},
              {"Horizontal wheel", "+60"}, {"Key down", "Key 700"}, {"Unknown event 9", ""}};
  ASSERT_EQ(Model->rowCount(), int(std::size(Rows)));
  for (int Row = 0; Row < int(std::size(Rows)); ++Row) {
    SCOPED_TRACE(Row);
    EXPECT_EQ(Cell(Row, TMacroStepTable::tcStep), Rows[Row].Step);
    EXPECT_EQ(Cell(Row, TMacroStepTable::tcButton), Rows[Row].Button);
    EXPECT_EQ(Cell(Row, TMacroStepTable::tcX), "5");
    // Shown, not edited: they are kept as read.
    EXPECT_FALSE(Model->flags(Model->index(Row, TMacroStepTable::tcButton)) & Qt::ItemIsEditable);
  }
}

}  // namespace
