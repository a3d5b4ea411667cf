// The hotkey editor: the capture rules of its fields, and OK registering
// the whole set at once or nothing (a duplicate, a combination another
// program holds), with the file written only when it took.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/THotkeyEditor.h"
#include "window/THotkeyField.h"

namespace {

// Sends key and mouse events to single hotkey fields, then works the whole editor opened from the
// main window, and last fires the start hotkey in its different modes on the fake clock. The
// capture tests run from tables: a field holding Ctrl+Shift+S starts capturing, gets the events of
// one case, and is checked for its value and for whether it still waits. The dialog tests queue
// their work on a zero timer before they click btnHotkeys, because that click does not return
// until the dialog has closed. What the window registered is read back from the fake hotkey
// service.
struct TPress {
  int Key;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  bool AutoRepeat = false;
};

// The event carries no text, so the field can go only by key code, modifiers and the repeat flag.
// sendEvent returns after the field has handled it, so results can be checked at once.
void Press(QWidget* AField, const TPress& APress) {
  QKeyEvent Event(QEvent::KeyPress, APress.Key, APress.Modifiers, QString(), APress.AutoRepeat);
  QApplication::sendEvent(AField, &Event);
}

// StillCapturing is needed beside the value: an ignored press and Escape both leave the old
// hotkey, but only Escape ends the capture.
struct TCaptureCase {
  const char* Name;
  std::vector<TPress> Presses;
  THotkeyData Expected;  // the field's value afterwards; it held Ctrl+Shift+S
  bool StillCapturing;
};

// A hotkey is a key code with modifier bits, 1 for Alt, 2 for Ctrl and 4 for Shift; 0x53 with 6 is
// therefore S with Ctrl and Shift.
constexpr THotkeyData Before{0x53, 6};
const auto Ctrl = Qt::ControlModifier;
const auto Shift = Qt::ShiftModifier;

// Shift with the 1 key reaches Qt as Key_Exclam and has to be turned back into the digit, 0x31
// with 4. The keypad modifier is what makes a 5 into 0x65. Backspace clears only without a
// modifier; with Ctrl it is stored as 0x08 with 2. An unusable key leaves the capture open, so the
// F8 after it is taken.
const TCaptureCase CaptureCases[] = {
    {"AModifierAloneIsNotACombination", {{Qt::Key_Control, Ctrl}, {Qt::Key_Shift, Ctrl | Shift}},
     Before, true},
    {"ModifiersThenAKey",
     {{Qt::Key_Control, Ctrl}, {Qt::Key_Alt, Ctrl | Qt::AltModifier},
      {Qt::Key_F5, Ctrl | Qt::AltModifier}},
     {0x74, 0x03}, false},
    {"AKeyAlone", {{Qt::Key_F6}}, {0x75, 0}, false},
    {"EscapeCancelsAndKeepsTheValue", {{Qt::Key_Escape}}, Before, false},
    {"BackspaceClears", {{Qt::Key_Backspace}}, {0, 0}, false},
    {"DeleteClears", {{Qt::Key_Delete}}, {0, 0}, false},
    {"CtrlBackspaceIsACombination", {{Qt::Key_Backspace, Ctrl}}, {0x08, 0x02}, false},
    {"ShiftWithADigitIsTheDigit", {{Qt::Key_Exclam, Shift}}, {0x31, 0x04}, false},
    {"AKeypadDigit", {{Qt::Key_5, Qt::KeypadModifier}}, {0x65, 0}, false},
    {"AutoRepeatIsNoNewPress", {{Qt::Key_F7, Qt::NoModifier, true}}, Before, true},
    {"AKeyWeCannotUseIsSkipped", {{Qt::Key_LaunchB}, {Qt::Key_F8}}, {0x77, 0}, false},
};

// No main window is created here; the base class supplies the Qt application and the fake key
// names.
class THotkeyCaptureTest : public TWindowTest,
                           public testing::WithParamInterface<TCaptureCase> {};

TEST_P(THotkeyCaptureTest, OnePressAtATime) {
  THotkeyField Field(Fake.KeyNames, nullptr);
  // A known value is set before capturing, so that a cancelled or ignored press can be seen to
  // keep it.
  Field.SetHotkey(Before);
  Field.BeginCapture();
  EXPECT_EQ(Field.text(), "Press a combination...");
  for (const TPress& P : GetParam().Presses) Press(&Field, P);
  EXPECT_EQ(Field.Hotkey(), GetParam().Expected);
  EXPECT_EQ(Field.IsCapturing(), GetParam().StillCapturing);
}

// The names become parts of test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, THotkeyCaptureTest, testing::ValuesIn(CaptureCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

struct TMouseCase {
  const char* Name;
  Qt::MouseButton Button;
  Qt::KeyboardModifiers Modifiers;
  bool Watched;          // the hotkey service can watch mouse buttons
  THotkeyData Expected;  // it held Ctrl+Shift+S
};

// The middle button counts only together with a modifier, the left one not even with Ctrl. The
// last case repeats BackButton with Watched off, so the service's ability is the only difference
// between the two.
const TMouseCase MouseCases[] = {
    {"BackButton", Qt::BackButton, Qt::NoModifier, true, {0x05, 0}},
    {"ForwardWithCtrl", Qt::ForwardButton, Ctrl, true, {0x06, 0x02}},
    {"MiddleWithShift", Qt::MiddleButton, Shift, true, {0x04, 0x04}},
    {"MiddleAloneIsEverydayInput", Qt::MiddleButton, Qt::NoModifier, true, Before},
    {"LeftIsNever", Qt::LeftButton, Ctrl, true, Before},
    {"NotWhereTheServiceCannotWatch", Qt::BackButton, Qt::NoModifier, false, Before},
};

class THotkeyMouseCaptureTest : public TWindowTest,
                                public testing::WithParamInterface<TMouseCase> {};

TEST_P(THotkeyMouseCaptureTest, TheSideButtonsAndAModifiedMiddleButton) {
  THotkeyField Field(Fake.KeyNames, nullptr);
  Field.SetHotkey(Before);
  Field.SetCapturesMouseButtons(GetParam().Watched);
  Field.BeginCapture();
  QMouseEvent Event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), GetParam().Button,
                    GetParam().Button, GetParam().Modifiers);
  QApplication::sendEvent(&Field, &Event);
  EXPECT_EQ(Field.Hotkey(), GetParam().Expected);
  // An unchanged value stands for "refused" here, and a refused button leaves the field waiting. A
  // new case must therefore not use Ctrl+Shift+S as the result of a successful capture.
  EXPECT_EQ(Field.IsCapturing(), GetParam().Expected == Before);
  if (!(GetParam().Expected == Before)) {
    EXPECT_NE(Field.text(), "None");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, THotkeyMouseCaptureTest, testing::ValuesIn(MouseCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TWindowTest, AnEmptyFieldSaysNoneAndTheClearButtonEmptiesIt) {
  // The set is given in the order start, stop, record; the record hotkey is the empty one.
  THotkeyEditor Editor({THotkeyData{0x53, 6}, THotkeyData{0x58, 6}, THotkeyData{}},
                       Fake.KeyNames, nullptr, QString(), nullptr);
  EXPECT_EQ(Editor.Fields[haRecord]->text(), "None");
  EXPECT_EQ(Editor.Fields[haStart]->text(), "Shift+Ctrl+S");
  Editor.ClearButtons[haStart]->click();
  EXPECT_EQ(Editor.Hotkeys()[haStart], THotkeyData{});
  // Accessible names are what a screen reader announces, so each field and each clear button needs
  // one.
  for (int I = 0; I < haCount; ++I) {
    EXPECT_FALSE(Editor.Fields[I]->accessibleName().isEmpty());
    EXPECT_FALSE(Editor.ClearButtons[I]->accessibleName().isEmpty());
  }
}

// Create has to be called before Edit, which looks for the dialog among the children of Form and
// clicks a button on it.
class THotkeyEditorTest : public TWindowTest {
 protected:
  // Opens the editor from its button; AEdit works in it and says whether
  // OK is to be pressed; a dialog still open after OK is cancelled.
  void Edit(const std::function<void(THotkeyEditor&)>& AEdit) {
    // A failed ASSERT inside the callback leaves only the callback, so this flag tells the outer
    // method whether the dialog was found and worked on.
    bool Seen = false;
    // The timer is queued before the click and fires inside the dialog's own event loop. The click
    // returns only after the dialog has closed, which keeps the locals captured by reference alive
    // long enough.
    QTimer::singleShot(0, Form.get(), [&] {
      // The object name alone decides what is found. The static_cast checks nothing, so the name
      // must stay with a THotkeyEditor.
      auto* Editor = static_cast<THotkeyEditor*>(Form->findChild<QDialog*>("HotkeyEditor"));
      ASSERT_NE(Editor, nullptr);
      Seen = true;
      AEdit(*Editor);
      Editor->Buttons->button(QDialogButtonBox::Ok)->click();
      StayedOpen = Editor->isVisible();
      // Without this a refused OK would leave the dialog open and the click on btnHotkeys would
      // not return.
      if (StayedOpen) Editor->reject();
    });
    Control<QPushButton>("btnHotkeys").click();
    EXPECT_TRUE(Seen);
  }
  // Being static, this can be called from the lambdas given to Edit without capturing the fixture.
  static void Capture(THotkeyEditor& AEditor, THotkeyAction AAction, TPress APress) {
    AEditor.Fields[AAction]->BeginCapture();
    Press(AEditor.Fields[AAction], APress);
  }
  // Set anew by each Edit that finds the dialog, so it speaks of the last one only.
  bool StayedOpen = false;
};

TEST_F(THotkeyEditorTest, OkRegistersTheNewSetAndSavesIt) {
  TFrmMain& F = Create();
  Edit([](THotkeyEditor& E) {
    Capture(E, haStart, {Qt::Key_F6});
    Capture(E, haRecord, {Qt::Key_Backspace});
  });
  EXPECT_FALSE(StayedOpen);
  // 0x75 is the key code of F6; the fake service is asked below for the same key in the platform's
  // own form, TKey::keyF6.
  EXPECT_EQ(F.StartHotkey(), (THotkeyData{0x75, 0}));
  EXPECT_EQ(F.StartMacrosHotkey(), THotkeyData{});
  EXPECT_EQ(Fake.Hotkeys.Registered.at(StartHotkeyId), (TKeyCombination{TKey::keyF6, 0}));
  // A cleared hotkey is missing from the registered set altogether; it is not held there with an
  // empty key.
  EXPECT_EQ(Fake.Hotkeys.Registered.count(StartMacrosHotkeyId), 0u);
  // The stop hotkey was not touched in the editor, yet it has to be registered still after the set
  // was replaced.
  EXPECT_EQ(Fake.Hotkeys.Registered.at(StopHotkeyId),
            (TKeyCombination{TKey::keyX, kmControl | kmShift}));
  EXPECT_TRUE(ControlOf<QLabel>(F, "lblHotkeys").text().contains("Start: F6"));
  // A cleared hotkey is named so.
  Edit([](THotkeyEditor& E) { Capture(E, haStop, {Qt::Key_Delete}); });
  EXPECT_TRUE(ControlOf<QLabel>(F, "lblHotkeys").text().endsWith("Stop: None"))
      << ControlOf<QLabel>(F, "lblHotkeys").text().toStdString();
  EXPECT_EQ(Fake.Hotkeys.Registered.count(StopHotkeyId), 0u);
  Edit([](THotkeyEditor& E) { Capture(E, haStop, {Qt::Key_X, Ctrl | Shift}); });
  // The file is read while the window is still open, so the saving has to come with OK and not
  // with closing.
  const QByteArray Saved = AppData.Read("settings.ini");
  // The codes are written in decimal: 117 is 0x75, F6. The cleared record hotkey is written as two
  // zeros, not left out.
  EXPECT_TRUE(Saved.contains("[HotkeyStart]\nvk=117\nmod=0\n")) << Saved.toStdString();
  EXPECT_TRUE(Saved.contains("[HotkeyStartMacros]\nvk=0\nmod=0\n"));
  // And it fires.
  Fake.Hotkeys.Fire(StartHotkeyId);
  EXPECT_TRUE(F.IsRunning());
}

// Arrange prepares the fake platform before the window exists, Edit works in the open dialog, and
// Message is the exact text of the one dialog expected.
struct TRefusalCase {
  const char* Name;
  std::function<void(TFakePlatform&)> Arrange;
  std::function<void(THotkeyEditor&)> Edit;
  const char* Message;
};

const TRefusalCase RefusalCases[] = {
    {"UsedTwiceInTheSet", [](TFakePlatform&) {},
     [](THotkeyEditor& E) {
       // Stop gets the combination that Start already holds. The capture is spelled out because
       // Capture is a protected member of the fixture and out of reach for this table.
       E.Fields[haStop]->BeginCapture();
       Press(E.Fields[haStop], {Qt::Key_S, Ctrl | Shift});
     },
     "Shift+Ctrl+S is set for two actions."},
    {"HeldByAnotherProgram",
     [](TFakePlatform& AFake) { AFake.Hotkeys.Taken.push_back({TKey::keyF9, kmAlt}); },
     [](THotkeyEditor& E) {
       // Start gets a free key first and Stop the taken one, so the refusal falls on a set that is
       // partly good. The test then shows that F10 was not kept for Start.
       E.Fields[haStart]->BeginCapture();
       Press(E.Fields[haStart], {Qt::Key_F10});
       E.Fields[haStop]->BeginCapture();
       Press(E.Fields[haStop], {Qt::Key_F9, Qt::AltModifier});
     },
     "Alt+F9 cannot be registered: another program is using it."},
};

class THotkeyRefusalTest : public THotkeyEditorTest,
                           public testing::WithParamInterface<TRefusalCase> {};

TEST_P(THotkeyRefusalTest, TheOldSetStaysRegisteredAndNothingIsSaved) {
  GetParam().Arrange(Fake);
  TFrmMain& F = Create();
  // A copy of the whole map, so that the comparison after the refusal covers ids, keys and
  // modifiers of all three hotkeys.
  const auto RegisteredBefore = Fake.Hotkeys.Registered;
  ASSERT_EQ(RegisteredBefore.size(), 3u);
  Edit(GetParam().Edit);
  EXPECT_TRUE(StayedOpen);
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Text, GetParam().Message);
  EXPECT_EQ(Fake.Hotkeys.Registered, RegisteredBefore);
  EXPECT_EQ(F.StartHotkey(), (THotkeyData{0x53, 6}));
  EXPECT_EQ(F.StopHotkey(), (THotkeyData{0x58, 6}));
  // Neither creating the window nor the refused OK may write the settings file.
  EXPECT_FALSE(QFileInfo::exists(AppData.SettingsFile()));
}

INSTANTIATE_TEST_SUITE_P(Cases, THotkeyRefusalTest, testing::ValuesIn(RefusalCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(THotkeyEditorTest, CancelChangesNothing) {
  TFrmMain& F = Create();
  // Counting the calls is stricter than comparing the registered set: dropping the hotkeys and
  // registering the same ones again would go unnoticed there.
  const std::size_t CallsBefore = Fake.Hotkeys.Calls.size();
  bool Seen = false;
  // Edit is of no use here, since it presses OK.
  QTimer::singleShot(0, &F, [&] {
    auto* Editor = static_cast<THotkeyEditor*>(F.findChild<QDialog*>("HotkeyEditor"));
    ASSERT_NE(Editor, nullptr);
    Seen = true;
    Capture(*Editor, haStart, {Qt::Key_F6});
    Editor->Buttons->button(QDialogButtonBox::Cancel)->click();
  });
  ControlOf<QPushButton>(F, "btnHotkeys").click();
  EXPECT_TRUE(Seen);
  EXPECT_EQ(F.StartHotkey(), (THotkeyData{0x53, 6}));
  EXPECT_EQ(Fake.Hotkeys.Calls.size(), CallsBefore);
}

// Escape while a field captures ends the capture, not the dialog.
TEST_F(THotkeyEditorTest, EscapeInACapturingFieldKeepsTheDialogOpen) {
  THotkeyEditor Editor({THotkeyData{0x53, 6}, THotkeyData{0x58, 6}, THotkeyData{0x52, 6}},
                       Fake.KeyNames, nullptr, QString(), nullptr);
  // The dialog has to be shown, or the visibility check at the end would prove nothing.
  Editor.show();
  Editor.Fields[haStop]->setFocus();
  Editor.Fields[haStop]->BeginCapture();
  // Qt asks with ShortcutOverride before it treats a key as a shortcut. By accepting it the field
  // claims Escape, which then arrives as an ordinary key press instead of closing the dialog.
  QKeyEvent Override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Editor.Fields[haStop], &Override);
  EXPECT_TRUE(Override.isAccepted());
  Press(Editor.Fields[haStop], {Qt::Key_Escape});
  EXPECT_TRUE(Editor.isVisible());
  EXPECT_FALSE(Editor.Fields[haStop]->IsCapturing());
}

}  // namespace

namespace {

// The start hotkey's modes on the virtual clock: one press is one action,
// a repeat never counts, a release ends only what holding began.
class TActivationModeTest : public THotkeyEditorTest {
 protected:
  // The mode's value is used directly as the index in cbStartMode, so the entries have to keep the
  // order of the enum. The interval of 100 ms gives clicks at 100, 200, 300 and so on after a
  // start.
  TFrmMain& CreateWithMode(THotkeyMode AMode) {
    TFrmMain& F = Create();
    F.show();
    Edit([AMode](THotkeyEditor& E) { E.cbStartMode->setCurrentIndex(AMode); });
    EXPECT_EQ(F.StartHotkeyMode(), AMode);
    Control<TSpinEdit>("seMillis").SetValue(100);
    return F;
  }
};

TEST_F(TActivationModeTest, PressToStartIgnoresASecondPressAndTheRelease) {
  TFrmMain& F = CreateWithMode(hmPress);
  Fake.Hotkeys.Fire(StartHotkeyId);
  Fake.Clock.Advance(250);
  Fake.Hotkeys.FireRelease(StartHotkeyId);
  Fake.Hotkeys.Fire(StartHotkeyId);
  Fake.Clock.Advance(100);
  EXPECT_TRUE(F.IsRunning());
  // Clicks fell at 100 and 200 before the second press and at 300 after it. Had that press
  // restarted the session, only one click would be counted.
  EXPECT_EQ(F.ClicksDone(), 3u);
}

TEST_F(TActivationModeTest, ToggleStartsAndStopsWithTheSameKey) {
  TFrmMain& F = CreateWithMode(hmToggle);
  Fake.Hotkeys.Fire(StartHotkeyId);
  Fake.Clock.Advance(250);
  Fake.Hotkeys.FireRelease(StartHotkeyId);  // a release is no second press
  EXPECT_TRUE(F.IsRunning());
  Fake.Hotkeys.Fire(StartHotkeyId);
  EXPECT_FALSE(F.IsRunning());
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Stopped by hotkey. Clicks done: 2");
  Fake.Hotkeys.Fire(StartHotkeyId);
  EXPECT_TRUE(F.IsRunning());
  // The remote start only starts.
  F.RemoteCommand(TRemoteCommand::rcStart);
  EXPECT_TRUE(F.IsRunning());
}

TEST_F(TActivationModeTest, HoldClicksOnlyWhileHeldAndReleasesAHeldButton) {
  TFrmMain& F = CreateWithMode(hmHold);
  Control<QComboBox>("cbClickType").setCurrentIndex(2);
  Control<TSpinEdit>("seHoldMs").SetValue(60);
  Fake.Hotkeys.Fire(StartHotkeyId);
  Fake.Clock.Advance(130);  // pressed at 100, held until 160
  ASSERT_TRUE(F.Session().IsHolding());
  // Drops the recorded press, so that the release sent by stopping is the only input left to
  // compare.
  Fake.Input.Clear();
  Fake.Hotkeys.FireRelease(StartHotkeyId);
  EXPECT_FALSE(F.IsRunning());
  // The click is counted when the button goes down, so one that is cut short 30 ms into its 60 ms
  // hold still counts.
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Stopped by hotkey. Clicks done: 1");
  EXPECT_EQ(Fake.Input.Inputs(), std::vector<TSentInput>{TSentInput::Release(TMouseButton::mbLeft)});
  // Held again: it runs again, and only once however often the press comes.
  Fake.Hotkeys.Fire(StartHotkeyId);
  // A second press without a release between them must not restart or stop the session.
  Fake.Hotkeys.Fire(StartHotkeyId);
  Fake.Clock.Advance(100);
  EXPECT_TRUE(F.IsRunning());
  EXPECT_EQ(F.ClicksDone(), 1u);
  Fake.Hotkeys.FireRelease(StartHotkeyId);
  EXPECT_FALSE(F.IsRunning());
}

TEST_F(TActivationModeTest, AReleaseStopsNothingItDidNotStart) {
  TFrmMain& F = CreateWithMode(hmHold);
  ControlOf<QPushButton>(F, "btnStart").click();
  // The session came from the button, so this release has nothing to end although the mode is
  // hold.
  Fake.Hotkeys.FireRelease(StartHotkeyId);
  EXPECT_TRUE(F.IsRunning());
  // Started by holding, stopped by hand, started by hand: the late release
  // leaves the new session alone.
  ControlOf<QPushButton>(F, "btnStop").click();
  Fake.Hotkeys.Fire(StartHotkeyId);
  ControlOf<QPushButton>(F, "btnStop").click();
  ControlOf<QPushButton>(F, "btnStart").click();
  // The key press belonged to the session that btnStop ended; stopping by hand has to cut that
  // tie.
  Fake.Hotkeys.FireRelease(StartHotkeyId);
  EXPECT_TRUE(F.IsRunning());
}

// A remote command is no key press: a toggle that starts in hold mode is
// held by no key, so the start key's press and release leave it running.
TEST_F(TActivationModeTest, ARemoteStartIsHeldByNoKey) {
  TFrmMain& F = CreateWithMode(hmHold);
  F.RemoteCommand(TRemoteCommand::rcToggle);
  ASSERT_TRUE(F.IsRunning());
  // A press during a running session must not take it over, or the release that follows would stop
  // it.
  Fake.Hotkeys.Fire(StartHotkeyId);
  Fake.Hotkeys.FireRelease(StartHotkeyId);
  EXPECT_TRUE(F.IsRunning());
  F.RemoteCommand(TRemoteCommand::rcToggle);
  EXPECT_FALSE(F.IsRunning());
}

// Where the hotkeys report no release, holding is not offered, and a
// stored hold mode acts as a press so that nothing runs on unstopped.
TEST_F(THotkeyEditorTest, HoldIsNotOfferedWithoutReleases) {
  // Set before Create, so the window finds a service without releases from the start.
  Fake.Hotkeys.Releases = false;
  AppData.Write("settings.ini", "[Activation]\nstartMode=2\n");
  TFrmMain& F = Create();
  // The stored mode is still reported as hold; only what the editor offers and how the key acts
  // are different.
  EXPECT_EQ(F.StartHotkeyMode(), hmHold);
  bool Checked = false;
  QTimer::singleShot(0, &F, [&] {
    auto* Editor = static_cast<THotkeyEditor*>(F.findChild<QDialog*>("HotkeyEditor"));
    ASSERT_NE(Editor, nullptr);
    auto* Model = qobject_cast<QStandardItemModel*>(Editor->cbStartMode->model());
    ASSERT_NE(Model, nullptr);
    // A combo box has no call to disable a single entry, so the state is read from the item in its
    // model.
    EXPECT_FALSE(Model->item(hmHold)->isEnabled());
    EXPECT_EQ(Editor->cbStartMode->currentIndex(), int(hmPress));
    EXPECT_FALSE(Editor->lblHoldNote->isHidden());
    EXPECT_FALSE(Editor->lblHoldNote->text().isEmpty());
    Checked = true;
    // Closes the dialog without applying the press mode it displays.
    Editor->reject();
  });
  ControlOf<QPushButton>(F, "btnHotkeys").click();
  EXPECT_TRUE(Checked);
  Fake.Hotkeys.Fire(StartHotkeyId);
  Fake.Hotkeys.FireRelease(StartHotkeyId);
  // Even though the fake did send a release, the session goes on, as it would in press mode.
  EXPECT_TRUE(F.IsRunning());
}

}  // namespace
