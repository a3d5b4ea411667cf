// A macro that holds a key and the left button, played by the built program
// and ended every way a user ends it: the stop hotkey, the remote stop,
// SIGTERM, the failsafe (the mouse moved, the pointer in a corner), or the
// macro itself ending with the key still down (then before the next run).
// The test client sees each press let go, and the server holds nothing
// after.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <map>

#include "TKeysDesktop.h"

namespace {

enum class TEnd { enStopHotkey, enRemoteStop, enSigterm, enMouseMoved, enCorner, enMacroEnd };

struct THeldCase {
  const char* Name;
  TEnd End;
  const char* Macro;
  int Runs;
};

void PrintTo(const THeldCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

// The left button, then A (key code 30), pressed early; released after a
// minute, long after every test has ended it.
const char HeldForAMinute[] =
    "\xEF\xBB\xBFName=Held\r\nDurationMs=60000\r\n"
    "E=50|0|400|300|-1\r\n"
    "E=100|1|400|300|0\r\n"
    "E=150|3|400|300|30\r\n"
    "E=60000|4|400|300|30\r\n"
    "E=60000|2|400|300|0\r\n";
// A pressed, never released in the file. (A button held at the end of a
// run stays down into the next one, as it always has: only keys go up
// between runs.)
const char EndsHeld[] =
    "\xEF\xBB\xBFName=EndsHeld\r\nDurationMs=300\r\n"
    "E=50|0|400|300|-1\r\n"
    "E=150|3|400|300|30\r\n"
    "E=300|0|400|300|-1\r\n";

class THeldKeyE2E : public ::testing::TestWithParam<THeldCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FDesktop.Begin());
    FDesktop.AppData().Write(QStringLiteral("Macros/held.kivomac"), QByteArray(GetParam().Macro));
    // The failsafe watches the mouse (the default) and the top left corner.
    FDesktop.WriteSettings(QStringLiteral("[Target]\r\nmode=2\r\n"
                                          "[Repeat]\r\nuntilStopped=0\r\ncount=%1\r\n"
                                          "[Macros]\r\nselected=0\r\n"
                                          "[Failsafe]\r\nmouseMoved=%2\r\ncorner=1\r\n")
                               .arg(GetParam().Runs)
                               .arg(GetParam().End == TEnd::enCorner ? 0 : 1));
    ASSERT_NO_FATAL_FAILURE(FDesktop.StartProgram(GetParam().End == TEnd::enRemoteStop));
  }
  TKeysDesktop FDesktop;
};

TEST_P(THeldKeyE2E, EveryPressIsLetGo) {
  const int A = FDesktop.Keyboard().KeycodeOf("a");
  ASSERT_EQ(A, 30 + 8);
  using enum TXEventKind;
  ASSERT_TRUE(FDesktop.TapStartHotkey());
  const bool WithButton = GetParam().Macro == HeldForAMinute;
  std::vector<TSeen> Pressed = {{xekKeyPress, A}};
  if (WithButton) Pressed.insert(Pressed.begin(), {xekPress, 1});
  FDesktop.WaitForSeen(Pressed.size(), 10000);
  ASSERT_EQ(FDesktop.Seen(), Pressed) << FDesktop.Output();

  switch (GetParam().End) {
    case TEnd::enStopHotkey:
      ASSERT_TRUE(FDesktop.TapStopHotkey());
      break;
    case TEnd::enRemoteStop:
      ASSERT_TRUE(FDesktop.SendCommand("--stop"));
      break;
    case TEnd::enSigterm:
      FDesktop.EndProgram();
      break;
    case TEnd::enMouseMoved:
    case TEnd::enCorner:
      // The failsafe's watch starts with the session, a moment after the
      // first press on a busy machine: the user goes on moving until it
      // stops.
      for (int Move = 0; Move < 100 && FDesktop.Seen().size() < 2 * Pressed.size(); ++Move) {
        if (GetParam().End == TEnd::enCorner)
          FDesktop.Mouse().MoveTo(Move % 2, 0);
        else
          FDesktop.Mouse().MoveTo(600 + Move % 2, 450);
        FDesktop.WaitForSeen(2 * Pressed.size(), 100);
      }
      break;
    case TEnd::enMacroEnd:
      break;
  }
  const std::size_t Events = 2 * Pressed.size() * std::size_t(GetParam().Runs);
  FDesktop.WaitForSeen(Events, 10000);
  FDesktop.Watcher().PumpFor(200);
  std::vector<TSeen> Seen = FDesktop.Seen();
  // The program gives the keyboard back at the stop key's press, so that the
  // macro's releases reach this client; the stop key's own release then
  // comes here too (its press never does).
  if (GetParam().End == TEnd::enStopHotkey)
    std::erase(Seen, TSeen{xekKeyRelease, FDesktop.Keyboard().KeycodeOf("x")});
  EXPECT_EQ(Seen.size(), Events) << ::testing::PrintToString(Seen) << "\n" << FDesktop.Output();
  // Per key and button: press, release, press, release..., so each run's
  // presses went up before the next run pressed them again.
  std::map<std::pair<bool, int>, TXEventKind> Last;
  for (const TSeen& Event : Seen) {
    const bool IsKey = Event.Kind == xekKeyPress || Event.Kind == xekKeyRelease;
    const bool IsPress = Event.Kind == xekPress || Event.Kind == xekKeyPress;
    const auto It = Last.find({IsKey, Event.Code});
    const bool WasPressed =
        It != Last.end() && (It->second == xekPress || It->second == xekKeyPress);
    EXPECT_NE(IsPress, WasPressed) << ::testing::PrintToString(Seen);
    Last[{IsKey, Event.Code}] = Event.Kind;
  }
  std::map<std::pair<bool, int>, TXEventKind> LetGo = {{{true, A}, xekKeyRelease}};
  if (WithButton) LetGo[{false, 1}] = xekRelease;
  EXPECT_EQ(Last, LetGo) << ::testing::PrintToString(Seen);
  std::vector<int> Keys;
  unsigned Buttons = 0;
  EXPECT_TRUE(FDesktop.WaitUntilNothingHeld(Keys, Buttons))
      << ::testing::PrintToString(Keys) << " keys and buttons " << Buttons << " still down";
  if (GetParam().End != TEnd::enSigterm) FDesktop.EndProgram();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, THeldKeyE2E,
    ::testing::Values(THeldCase{"StopHotkey", TEnd::enStopHotkey, HeldForAMinute, 1},
                      THeldCase{"RemoteStop", TEnd::enRemoteStop, HeldForAMinute, 1},
                      THeldCase{"Sigterm", TEnd::enSigterm, HeldForAMinute, 1},
                      THeldCase{"FailsafeMouseMoved", TEnd::enMouseMoved, HeldForAMinute, 1},
                      THeldCase{"FailsafeCorner", TEnd::enCorner, HeldForAMinute, 1},
                      THeldCase{"MacroEndsWithThemDown", TEnd::enMacroEnd, EndsHeld, 2}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
