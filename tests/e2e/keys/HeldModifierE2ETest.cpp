// The stop hotkey while the built program itself holds a modifier down: a
// macro that holds Alt or Super for a minute, and a key combination with Alt
// held as the click. The user presses the stop hotkey as ever (Control and
// Shift and X, no Alt), or the start hotkey where it toggles: it must stop,
// and everything goes up.
#include <gtest/gtest.h>

#include "TKeysDesktop.h"

namespace {

struct THeldModifierCase {
  const char* Name;
  const char* Settings;
  const char* Macro;           // null: none
  const char* HeldKey;         // the modifier held, as X names it
  bool ByStartHotkey = false;  // the start hotkey toggles, and stops
};

void PrintTo(const THeldModifierCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

const char MacroSettings[] =
    "[Target]\r\nmode=2\r\n[Repeat]\r\nuntilStopped=0\r\ncount=1\r\n[Macros]\r\nselected=0\r\n";
// Left Alt (56) and left Super (125) pressed early and let go after a minute.
const char ToggleSettings[] =
    "[Target]\r\nmode=2\r\n[Repeat]\r\nuntilStopped=0\r\ncount=1\r\n[Macros]\r\nselected=0\r\n"
    "[Activation]\r\nstartMode=1\r\n";
const char HoldsAlt[] =
    "\xEF\xBB\xBFName=Alt\r\nDurationMs=60000\r\n"
    "E=50|3|400|300|56\r\n"
    "E=60000|4|400|300|56\r\n";
const char HoldsSuper[] =
    "\xEF\xBB\xBFName=Super\r\nDurationMs=60000\r\n"
    "E=50|3|400|300|125\r\n"
    "E=60000|4|400|300|125\r\n";
// Alt+A held for ten seconds at a time, pressed again a second after each.
const char AltAHeldAsTheClick[] =
    "[Target]\r\nmode=0\r\n[Interval]\r\ns=1\r\nms=0\r\n"
    "[Repeat]\r\nuntilStopped=1\r\n[Click]\r\ntype=2\r\nholdMs=10000\r\n"
    "[Keyboard]\r\nclickKey=1\r\nvk=65\r\nmod=1\r\n";

class THeldModifierE2E : public ::testing::TestWithParam<THeldModifierCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FDesktop.Begin());
    if (GetParam().Macro)
      FDesktop.AppData().Write(QStringLiteral("Macros/held.kivomac"), QByteArray(GetParam().Macro));
    FDesktop.WriteSettings(QString::fromLatin1(GetParam().Settings));
    ASSERT_NO_FATAL_FAILURE(FDesktop.StartProgram());
  }
  TKeysDesktop FDesktop;
};

TEST_P(THeldModifierE2E, TheStopHotkeyStillStopsAndLetsItGo) {
  const int Held = FDesktop.Keyboard().KeycodeOf(GetParam().HeldKey);
  ASSERT_NE(Held, 0);
  using enum TXEventKind;
  ASSERT_TRUE(FDesktop.TapStartHotkey());
  FDesktop.WaitForSeen(1, 10000);
  ASSERT_FALSE(FDesktop.Seen().empty()) << FDesktop.Output();
  ASSERT_EQ(FDesktop.Seen().front(), (TSeen{xekKeyPress, Held})) << FDesktop.Output();
  // The program takes a moment to follow its own modifier.
  FDesktop.Watcher().PumpFor(500);

  if (GetParam().ByStartHotkey)
    ASSERT_TRUE(FDesktop.TapStartHotkey());
  else
    ASSERT_TRUE(FDesktop.TapStopHotkey());
  std::vector<int> Keys;
  unsigned Buttons = 0;
  EXPECT_TRUE(FDesktop.WaitUntilNothingHeld(Keys, Buttons))
      << ::testing::PrintToString(Keys) << " keys and buttons " << Buttons
      << " still down after the stop hotkey\n"
      << FDesktop.Output();
  FDesktop.EndProgram();
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, THeldModifierE2E,
    ::testing::Values(
        THeldModifierCase{"MacroHoldsAlt", MacroSettings, HoldsAlt, "Alt_L"},
        THeldModifierCase{"MacroHoldsSuper", MacroSettings, HoldsSuper, "Super_L"},
        THeldModifierCase{"ToggledOffWhileAltIsHeld", ToggleSettings, HoldsAlt, "Alt_L", true},
        THeldModifierCase{"AltAHeldAsTheClick", AltAHeldAsTheClick, nullptr, "Alt_L"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
