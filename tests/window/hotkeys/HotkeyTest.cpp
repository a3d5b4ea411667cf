// The three global hotkeys: what is registered, the hotkey line, and what
// each hotkey does in each state of the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"

namespace {

// Checks the calls the window makes to the fake hotkey service, and what a fired hotkey does while
// the window is idle, clicking, counting down or recording. Logged calls and expected ones pass
// through the same formatter, so lists compare as plain text and a failure prints readable lines.
// The lists are compared whole, which makes the order of the calls part of the check. Sessions run
// on the fake clock, so click counts are exact.
std::string Describe(bool ARegister, int AId, TKeyCombination ACombination) {
  char Text[64];
  std::snprintf(Text, sizeof Text, "%s %d mods 0x%X key %d", ARegister ? "reg" : "unreg", AId,
                unsigned(ACombination.Modifiers), int(ACombination.Key));
  return Text;
}

std::string Describe(const TFakeHotkeys::TCall& ACall) {
  return Describe(ACall.RegisterCall, ACall.Id, ACall.Combination);
}

std::string Reg(int AId, TKey AKey, TKeyModifiers AModifiers) {
  return Describe(true, AId, {AKey, AModifiers});
}

// The formatter prints modifiers and key for these calls too, so a logged unregistration matches
// only if its combination is empty.
std::string Unreg(int AId) { return Describe(false, AId, {}); }

constexpr TKeyModifiers CtrlShift = kmControl | kmShift;

class THotkeyTest : public TWindowTest {
 protected:
  // Hides the base method of the same name, which does not show the window.
  TFrmMain& Create() {
    TWindowTest::Create().show();
    return *Form;
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> Result;
    for (const auto& Call : Fake.Hotkeys.Calls) Result.push_back(Describe(Call));
    return Result;
  }
  QString Status() const { return Control<QLabel>("Label1").text(); }
  // A click session with AClicks clicks done, 10 ms apart.
  void RunClicks(int AClicks) {
    // The extra 5 ms put the end between two clicks: for 3 clicks the clock moves 35 ms, past
    // those at 10, 20 and 30 and short of the one at 40. The session is left running.
    Control<TSpinEdit>("seMillis").SetValue(10);
    Control<QPushButton>("btnStart").click();
    Fake.Clock.Advance(std::int64_t(AClicks) * 10 + 5);
    ASSERT_EQ(Form->ClicksDone(), std::uint64_t(AClicks));
  }

};

// In the order start, stop, record start, which the window has to keep.
const std::vector<std::string> DefaultRegistration{Reg(1001, TKey::keyS, CtrlShift),
                                                   Reg(1002, TKey::keyX, CtrlShift),
                                                   Reg(1003, TKey::keyR, CtrlShift)};

TEST_F(THotkeyTest, RegistersTheDefaultsWithoutRepeat) {
  Create();
  EXPECT_EQ(Calls(), DefaultRegistration);
  EXPECT_EQ(Control<QLabel>("lblHotkeys").text(),
            QString::fromUtf8("Hotkeys \u2014 Start: Shift+Ctrl+S  |  Stop: Shift+Ctrl+X"));
}

TEST_F(THotkeyTest, HotkeysFromTheSettingsFileReplaceTheDefaults) {
  // 65 with 3 is A with Alt (1) and Ctrl (2); 112 with 8 is F1 with the Windows key. 300 names no
  // key, and of 16390, which is 16384 + 6, only the 6 for Ctrl and Shift reaches the platform.
  AppData.Write("settings.ini",
                "[HotkeyStart]\nvk=65\nmod=3\n[HotkeyStop]\nvk=112\nmod=8\n"
                "[HotkeyStartMacros]\nvk=300\nmod=16390\n");
  Create();
  // The defaults are registered first and then all three are dropped and replaced, so the log
  // begins with them.
  std::vector<std::string> Expected = DefaultRegistration;
  // A code that names no key still goes to the platform, which refuses it.
  for (const std::string& Call :
       {Unreg(1001), Unreg(1002), Unreg(1003), Reg(1001, TKey::keyA, kmAlt | kmControl),
        Reg(1002, TKey::keyF1, kmMeta), Reg(1003, TKey::keyNone, CtrlShift)})
    Expected.push_back(Call);
  EXPECT_EQ(Calls(), Expected);
  EXPECT_EQ(Control<QLabel>("lblHotkeys").text(),
            QString::fromUtf8("Hotkeys \u2014 Start: Ctrl+Alt+A  |  Stop: Win+F1"));
}

TEST_F(THotkeyTest, ClosingTheWindowUnregistersAllThree) {
  Create();
  // Leaves only the calls made while the window is destroyed.
  Fake.Hotkeys.Calls.clear();
  Form.reset();
  EXPECT_EQ(Calls(), (std::vector<std::string>{Unreg(1001), Unreg(1002), Unreg(1003)}));
  EXPECT_TRUE(Fake.Hotkeys.Registered.empty());
}

TEST_F(THotkeyTest, ARefusedHotkeyIsSilentAndTheOthersWork) {
  // Has to be set before Create, which is when the hotkeys are registered.
  Fake.Hotkeys.Refused = {StopHotkeyId};
  Create();
  EXPECT_TRUE(Fake.Dialogs.Shown.empty());
  EXPECT_TRUE(Fake.Dialogs.Errors.empty());
  // The line goes on naming the refused combination.
  EXPECT_TRUE(Control<QLabel>("lblHotkeys").text().endsWith("Stop: Shift+Ctrl+X"));
  Fake.Hotkeys.Fire(StartHotkeyId);
  EXPECT_TRUE(Form->IsRunning());
  Fake.Hotkeys.Fire(StopHotkeyId);  // never arrives
  EXPECT_TRUE(Form->IsRunning());
}

TEST_F(THotkeyTest, TheStartHotkeyStartsButNeverRestartsASession) {
  Create();
  Fake.Hotkeys.Fire(StartHotkeyId);
  EXPECT_TRUE(Form->IsRunning());
  EXPECT_EQ(Status(), "Started");
  Control<QPushButton>("btnStop").click();
  RunClicks(3);
  Fake.Hotkeys.Fire(StartHotkeyId);
  // A restart would have begun a new count.
  EXPECT_EQ(Form->ClicksDone(), 3u);
  EXPECT_TRUE(Form->IsRunning());
}

TEST_F(THotkeyTest, TheStopHotkeyNamesClicksOrRunsByTheTarget) {
  struct TCase {
    bool Macros;
    const char* Expected;
  };
  for (const TCase& Case : {TCase{false, "Stopped by hotkey. Clicks done: 42"},
                            TCase{true, "Stopped by hotkey. Runs done: 42"}}) {
    // The old window must go before the new one is made. Create alone would build the new one
    // first, and the old one would then unregister the same ids. On the first pass there is
    // nothing to destroy.
    Form.reset();
    Create();
    RunClicks(42);
    // The target is switched while the click session runs, so the wording follows the target
    // chosen at the moment of stopping: the same 42 is reported as runs.
    if (Case.Macros) Control<QRadioButton>("rbMacros").click();
    Fake.Hotkeys.Fire(StopHotkeyId);
    EXPECT_FALSE(Form->IsRunning());
    EXPECT_EQ(Status(), Case.Expected);
  }
}

TEST_F(THotkeyTest, StopAndRecordStartDoNothingWhileIdle) {
  Create();
  const QString Before = Status();
  Fake.Hotkeys.Fire(StopHotkeyId);
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  // An id that belongs to none of the three hotkeys.
  Form->WMHotKey(4711);
  EXPECT_EQ(Status(), Before);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_FALSE(Form->IsRecording());
  EXPECT_FALSE(Form->IsWaitingForRecordStart());
  // Counts installations, so a hook put in and taken out again would show as well.
  EXPECT_EQ(Fake.MouseHook.Installs, 0);
}

TEST_F(THotkeyTest, TheRecordStartHotkeyOnlyActsDuringTheCountdown) {
  Create();
  RunClicks(2);
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);  // a session, no countdown
  EXPECT_FALSE(Form->IsRecording());
  // The session is ended first, so that the countdown below starts from an idle window.
  Control<QPushButton>("btnStop").click();

  Control<QRadioButton>("rbMacros").click();  // Create belongs to the macro target
  Control<QPushButton>("btnCreateMacros").click();
  ASSERT_TRUE(Form->IsWaitingForRecordStart());
  Fake.Hotkeys.Fire(StopHotkeyId);   // the countdown cannot be stopped
  Fake.Hotkeys.Fire(StartHotkeyId);  // nor a session started
  EXPECT_TRUE(Form->IsWaitingForRecordStart());
  EXPECT_FALSE(Form->IsRunning());
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  EXPECT_TRUE(Form->IsRecording());
  EXPECT_FALSE(Form->IsWaitingForRecordStart());
  EXPECT_TRUE(Fake.MouseHook.Installed());
}

TEST_F(THotkeyTest, DuringARecordingStartIsIgnoredAndStopEndsTheRecording) {
  Create();
  Control<QRadioButton>("rbMacros").click();
  Control<QPushButton>("btnCreateMacros").click();
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  ASSERT_TRUE(Form->IsRecording());
  Fake.Hotkeys.Fire(StartHotkeyId);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_TRUE(Form->IsRecording());

  Fake.Clock.Advance(50);
  // The single move is the one entry expected in the recording at the end; the stop hotkey adds
  // none.
  Fake.MouseHook.Emit(TMouseEventKind::mkMove, TPoint{5, 6});
  Fake.Hotkeys.Fire(StopHotkeyId);
  EXPECT_FALSE(Form->IsRecording());
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_FALSE(Fake.MouseHook.Installed());
  EXPECT_TRUE(Status().endsWith("Recording stopped by hotkey.")) << Status().toStdString();
  EXPECT_EQ(Form->Macros().size(), 1u);
}

}  // namespace
