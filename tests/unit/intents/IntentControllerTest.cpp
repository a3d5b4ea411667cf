// Hotkeys and remote commands to intents, in each state of the window: the
// table is what the window does when a key goes down or a command comes.
#include <gtest/gtest.h>

#include <variant>

#include "window/TIntentController.h"

namespace {

enum TSituation : std::uint8_t { siIdle, siRunning, siWaitingForInput, siRecording, siCountdown };

TIntentState StateOf(TSituation ASituation, THotkeyMode AMode = hmPress, bool AReleases = true) {
  TIntentState State;
  State.Running = ASituation == siRunning;
  State.WaitingForInput = ASituation == siWaitingForInput;
  State.Recording = ASituation == siRecording;
  State.RecordCountdown = ASituation == siCountdown;
  State.StartMode = AMode;
  State.ReportsReleases = AReleases;
  return State;
}

constexpr TIntent None = TIntent::inNone;
constexpr TIntent Start = TIntent::inStart;
constexpr TIntent Held = TIntent::inStartHeld;
constexpr TIntent Stop = TIntent::inStop;
constexpr TIntent Begin = TIntent::inBeginRecording;
constexpr TIntent RecordNow = TIntent::inRecordNow;
constexpr TIntent Activate = TIntent::inActivate;

// One row: what each trigger gives in idle, running, waiting for consent,
// recording and counting down to a recording.
struct TRow {
  const char* Name;
  std::variant<int, TRemoteCommand> Trigger;  // a hotkey's identifier or a command
  THotkeyMode Mode;
  bool Releases;
  TIntent Expected[5];
};

const TRow Rows[] = {
    // name, trigger, start mode, releases reported: idle, running, waiting, recording, countdown
    {"StartKeyPress", StartHotkeyId, hmPress, true, {Start, None, Start, None, None}},
    {"StartKeyToggle", StartHotkeyId, hmToggle, true, {Start, Stop, Start, None, None}},
    {"StartKeyHold", StartHotkeyId, hmHold, true, {Held, None, Held, None, None}},
    // Without releases a held key could never stop it: then it is a press.
    {"StartKeyHoldWithoutReleases", StartHotkeyId, hmHold, false, {Start, None, Start, None, None}},
    {"StopKey", StopHotkeyId, hmPress, true, {Stop, Stop, Stop, Stop, Stop}},
    {"StopKeyInToggleMode", StopHotkeyId, hmToggle, true, {Stop, Stop, Stop, Stop, Stop}},
    {"RecordKey", StartMacrosHotkeyId, hmPress, true, {None, None, None, None, Begin}},
    {"UnknownKey", 4711, hmPress, true, {None, None, None, None, None}},
    // Remote commands do the same whatever the start hotkey's mode.
    {"RemoteStart", TRemoteCommand::rcStart, hmToggle, true, {Start, None, Start, None, None}},
    {"RemoteStartInHoldMode", TRemoteCommand::rcStart, hmHold, true,
     {Start, None, Start, None, None}},
    {"RemoteStop", TRemoteCommand::rcStop, hmPress, true, {Stop, Stop, Stop, Stop, Stop}},
    {"RemoteToggle", TRemoteCommand::rcToggle, hmPress, true, {Start, Stop, Stop, Stop, None}},
    // A remote start holds nothing: no key is down to let go.
    {"RemoteToggleInHoldMode", TRemoteCommand::rcToggle, hmHold, true,
     {Start, Stop, Stop, Stop, None}},
    {"RemoteRecord", TRemoteCommand::rcRecord, hmPress, true,
     {RecordNow, None, RecordNow, None, Begin}},
    {"RemoteActivate", TRemoteCommand::rcActivate, hmPress, true,
     {Activate, Activate, Activate, Activate, Activate}},
};

class TIntentTableTest : public testing::TestWithParam<TRow> {};

void PrintTo(const TRow& ARow, std::ostream* AOut) { *AOut << ARow.Name; }

TEST_P(TIntentTableTest, EachStateGivesItsIntent) {
  const TRow& Row = GetParam();
  const char* const Names[] = {"idle", "running", "waiting for input", "recording", "countdown"};
  for (int S = siIdle; S <= siCountdown; ++S) {
    const TIntentState State = StateOf(TSituation(S), Row.Mode, Row.Releases);
    TIntentController Controller;
    const TIntent Got = std::holds_alternative<int>(Row.Trigger)
                            ? Controller.HotkeyPressed(std::get<int>(Row.Trigger), State)
                            : Controller.Command(std::get<TRemoteCommand>(Row.Trigger), State);
    EXPECT_EQ(Got, Row.Expected[S]) << Names[S];
  }
}

INSTANTIATE_TEST_SUITE_P(Triggers, TIntentTableTest, testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<TRow>& AInfo) {
                           return std::string(AInfo.param.Name);
                         });

// The start key's release ends the session it held, once, and nothing else.
TEST(TIntentControllerTest, ReleaseStopsOnlyTheSessionTheKeyHolds) {
  TIntentController Controller;
  const TIntentState Running = StateOf(siRunning, hmHold);
  EXPECT_EQ(Controller.HotkeyReleased(StartHotkeyId, Running), None);  // nothing held
  Controller.SetHeld(true);
  EXPECT_EQ(Controller.HotkeyReleased(StopHotkeyId, Running), None);  // another key
  EXPECT_TRUE(Controller.Held());
  EXPECT_EQ(Controller.HotkeyReleased(StartHotkeyId, Running), Stop);
  EXPECT_FALSE(Controller.Held());
  EXPECT_EQ(Controller.HotkeyReleased(StartHotkeyId, Running), None);  // once

  // The held session ended some other way: the release lets the hold go.
  Controller.SetHeld(true);
  EXPECT_EQ(Controller.HotkeyReleased(StartHotkeyId, StateOf(siIdle, hmHold)), None);
  EXPECT_FALSE(Controller.Held());
}

}  // namespace
