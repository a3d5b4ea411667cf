// A key as the thing clicked by the built program, set in its settings: the
// start hotkey presses it the repeat count, at the interval, into the
// focused test client, no mouse button goes down, and nothing stays held.
#include <gtest/gtest.h>

#include "TKeysDesktop.h"

namespace {

struct TKeyClickCase {
  const char* Name;
  int ClickType;  // 0 single, 1 double
  int Modifiers;  // the hotkeys' codes: 4 Shift
  int Count;
};

void PrintTo(const TKeyClickCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TKeyClickE2E : public ::testing::TestWithParam<TKeyClickCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FDesktop.Begin());
    // A, as Windows names it (0x41).
    FDesktop.WriteSettings(QStringLiteral("[Target]\r\nmode=0\r\n"
                                          "[Interval]\r\nms=40\r\n"
                                          "[Repeat]\r\nuntilStopped=0\r\ncount=%1\r\n"
                                          "[Click]\r\ntype=%2\r\n"
                                          "[Keyboard]\r\nclickKey=1\r\nvk=65\r\nmod=%3\r\n")
                               .arg(GetParam().Count)
                               .arg(GetParam().ClickType)
                               .arg(GetParam().Modifiers));
    ASSERT_NO_FATAL_FAILURE(FDesktop.StartProgram());
  }
  TKeysDesktop FDesktop;
};

TEST_P(TKeyClickE2E, TheKeyIsPressedTheRepeatCount) {
  const int A = FDesktop.Keyboard().KeycodeOf("a");
  const int Shift = FDesktop.Keyboard().KeycodeOf("Shift_L");
  using enum TXEventKind;
  std::vector<TSeen> Click;
  if (GetParam().Modifiers != 0) Click.push_back({xekKeyPress, Shift});
  Click.insert(Click.end(), {{xekKeyPress, A}, {xekKeyRelease, A}});
  if (GetParam().Modifiers != 0) Click.push_back({xekKeyRelease, Shift});
  std::vector<TSeen> Expected;
  const int Presses = GetParam().Count * (GetParam().ClickType == 1 ? 2 : 1);
  for (int Press = 0; Press < Presses; ++Press)
    Expected.insert(Expected.end(), Click.begin(), Click.end());

  ASSERT_TRUE(FDesktop.TapStartHotkey());
  FDesktop.WaitForSeen(Expected.size(), 10000);
  // Ten more intervals: a click past the count would show.
  FDesktop.Watcher().PumpFor(400);
  EXPECT_EQ(FDesktop.Seen(), Expected) << FDesktop.Output();
  std::vector<int> Keys;
  unsigned Buttons = 0;
  EXPECT_TRUE(FDesktop.WaitUntilNothingHeld(Keys, Buttons))
      << ::testing::PrintToString(Keys) << " keys and buttons " << Buttons << " still down";
  FDesktop.EndProgram();
}

INSTANTIATE_TEST_SUITE_P(Clicks, TKeyClickE2E,
                         ::testing::Values(TKeyClickCase{"SingleA", 0, 0, 4},
                                           TKeyClickCase{"DoubleShiftA", 1, 4, 2}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
