// Macro files written by hand, with key and wheel lines an editor or another
// program could leave: codes that name no key, a release without a press, a
// key pressed twice, huge and negative wheel amounts, kinds nobody knows,
// and a file that ends with keys down. The built program plays each to its
// end; what reaches the test client is what the lines mean, and nothing
// stays held.
#include <gtest/gtest.h>

#include "TKeysDesktop.h"

namespace {

struct TOddCase {
  const char* Name;
  const char* Events;  // the E= lines
                       // What the test client sees: X keycodes and buttons.
  std::vector<TSeen> Expected;
};

void PrintTo(const TOddCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

using enum TXEventKind;
// B (48) tapped at the end: the file has played through when it arrives.
constexpr int A = 30 + 8, B = 48 + 8, ShiftL = 42 + 8;
#define END_WITH_B "E=900|3|400|300|48\r\nE=910|4|400|300|48\r\n"
const std::vector<TSeen> TapB = {{xekKeyPress, B}, {xekKeyRelease, B}};

std::vector<TSeen> Then(std::vector<TSeen> AFirst, const std::vector<TSeen>& ASecond) {
  AFirst.insert(AFirst.end(), ASecond.begin(), ASecond.end());
  return AFirst;
}

std::vector<TSeen> Notches(int AButton, int ACount) {
  std::vector<TSeen> Result;
  for (int I = 0; I < ACount; ++I)
    Result.insert(Result.end(), {{xekPress, AButton}, {xekRelease, AButton}});
  return Result;
}

const TOddCase OddCases[] = {
    {"CodesThatNameNoKeySendNothing",
     "E=10|3|400|300|0\r\nE=20|3|400|300|-5\r\nE=30|3|400|300|768\r\n"
     "E=40|3|400|300|2147483647\r\nE=50|3|400|300|x\r\nE=60|4|400|300|-1\r\n" END_WITH_B,
     TapB},
    {"AReleaseWithoutAPressSendsNothing", "E=10|4|400|300|30\r\n" END_WITH_B, TapB},
    {"APressTwiceAndOneRelease",
     "E=10|3|400|300|30\r\nE=20|3|400|300|30\r\nE=30|4|400|300|30\r\n" END_WITH_B,
     // The server takes the second press of a key that is down for nothing.
     Then({{xekKeyPress, A}, {xekKeyRelease, A}}, TapB)},
    {"ExtraPiecesAfterTheFifthAreIgnored",
     "E=10|3|400|300|30|99|abc\r\nE=20|4|400|300|30|\r\n" END_WITH_B,
     Then({{xekKeyPress, A}, {xekKeyRelease, A}}, TapB)},
    {"UnknownKindsAreWaitedForAndSkipped",
     "E=10|7|400|300|30\r\nE=20|255|400|300|30\r\nE=30|-1|400|300|30\r\n" END_WITH_B, TapB},
    // As every reader of the format stores them.
    {"KindsAreTheLowEightBits", "E=30|259|400|300|48\r\nE=40|260|400|300|48\r\n", TapB},
    {"HugeWheelAmountsTurnAndEnd",
     "E=10|5|400|300|2147483647\r\nE=20|5|400|300|-2147483648\r\n"
     "E=30|6|400|300|-2147483648\r\nE=40|6|400|300|2147483647\r\n" END_WITH_B,
     Then(Then(Then(Then(Notches(4, 1000), Notches(5, 1000)), Notches(6, 1000)), Notches(7, 1000)),
          TapB)},
    {"FineWheelStepsAddUpAcrossLines",
     "E=10|5|400|300|60\r\nE=20|5|400|300|60\r\nE=30|5|400|300|-30\r\n"
     "E=40|5|400|300|-90\r\n" END_WITH_B,
     Then(Then(Notches(4, 1), Notches(5, 1)), TapB)},
    {"EndsWithKeysDown",
     "E=10|3|400|300|42\r\nE=20|3|400|300|30\r\nE=30|0|400|300|-1\r\n",
     {{xekKeyPress, ShiftL}, {xekKeyPress, A}, {xekKeyRelease, A}, {xekKeyRelease, ShiftL}}},
};

class TOddKeyLinesE2E : public ::testing::TestWithParam<TOddCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FDesktop.Begin());
    FDesktop.AppData().Write(
        QStringLiteral("Macros/odd.kivomac"),
        QByteArray("\xEF\xBB\xBFName=Odd\r\nDurationMs=1000\r\n") + GetParam().Events);
    FDesktop.WriteSettings(
        QStringLiteral("[Target]\r\nmode=2\r\n"
                       "[Repeat]\r\nuntilStopped=0\r\ncount=1\r\n"
                       "[Macros]\r\nselected=0\r\n"));
    ASSERT_NO_FATAL_FAILURE(FDesktop.StartProgram());
  }
  TKeysDesktop FDesktop;
};

TEST_P(TOddKeyLinesE2E, PlaysWhatTheLinesMeanAndLeavesNothingHeld) {
  ASSERT_TRUE(FDesktop.TapStartHotkey());
  const std::vector<TSeen>& Expected = GetParam().Expected;
  FDesktop.WaitForSeen(Expected.size(), 15000);
  // Anything more would show by now.
  FDesktop.Watcher().PumpFor(300);
  const std::vector<TSeen> Seen = FDesktop.Seen();
  EXPECT_EQ(Seen.size(), Expected.size()) << FDesktop.Output();
  EXPECT_TRUE(Seen == Expected) << ::testing::PrintToString(
      std::vector<TSeen>(Seen.begin(), Seen.begin() + std::min<std::size_t>(Seen.size(), 12)));
  std::vector<int> Keys;
  unsigned Buttons = 0;
  EXPECT_TRUE(FDesktop.WaitUntilNothingHeld(Keys, Buttons))
      << ::testing::PrintToString(Keys) << " keys and buttons " << Buttons << " still down";
  FDesktop.EndProgram();
}

INSTANTIATE_TEST_SUITE_P(Files, TOddKeyLinesE2E, ::testing::ValuesIn(OddCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
