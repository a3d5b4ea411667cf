// Macros with keys and the wheel played by the built program under headless
// sway without XWayland, started and stopped by its remote control as a
// desktop shortcut would: the Wayland watcher hears the keys (by their
// place) and the wheel's notches in the file's order, and a stop while keys
// are held lets every one of them go.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <signal.h>

#include <QString>
#include <chrono>
#include <string>
#include <thread>

#include "support/TPrivateBus.h"
#include "support/wayland/TWaylandProgram.h"

namespace {

constexpr int TimeoutMs = 20000;

// A key (its code, pressed or not) or a wheel step (the discrete count,
// Wayland's sign: down is positive).
struct THeard {
  bool IsKey;
  std::int32_t Value;
  bool Pressed;
  bool operator==(const THeard&) const = default;
};

void PrintTo(const THeard& AHeard, std::ostream* AOut) {
  if (AHeard.IsKey)
    *AOut << "{key " << AHeard.Value << (AHeard.Pressed ? " down}" : " up}");
  else
    *AOut << "{wheel " << AHeard.Value << "}";
}

THeard Key(int ACode, bool APressed) { return {true, ACode, APressed}; }
THeard Notches(int ASteps) { return {false, ASteps, false}; }

QByteArray MacroSettings() {
  return QByteArray(
      "[Target]\r\nmode=2\r\n[Repeat]\r\nuntilStopped=0\r\ncount=1\r\n[Macros]\r\nselected=0\r\n");
}

// The remote command, sent again while the instance has not claimed its
// name yet.
int Command(TWaylandProgram& ASession, const char* ACommand, std::string& AOutput) {
  int Code = -1;
  for (int Attempt = 0; Attempt < 20 && Code != 0; ++Attempt) {
    Code = ASession.RunCommand({ACommand}, &AOutput);
    if (Code != 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return Code;
}

// The first key comes two seconds in: the seat has a keyboard only once
// the program's virtual keyboard joins it (at the start), and the watcher
// then needs a moment to take it.
class TWaylandKeysProgramTest : public ::testing::Test {
 protected:
  void Start(const char* AMacro) {
    ASSERT_TRUE(FBus.IsRunning()) << FBus.Error();
    ASSERT_TRUE(FSession.IsReady()) << FSession.Error();
    FSession.SetBusAddress(FBus.Address());
    FSession.AppData().Write(QStringLiteral("Macros/keys.kivomac"), QByteArray(AMacro));
    ASSERT_TRUE(FSession.StartProgram(MacroSettings())) << FSession.Error();
    FFrom = FSession.Watcher().Count();
    std::string Output;
    ASSERT_EQ(Command(FSession, "--start", Output), 0) << Output << "\nthe program said:\n"
                                                       << FSession.Program().Output();
  }

  std::vector<THeard> Heard() {
    std::vector<THeard> Result;
    for (const TWlPointerEvent& Event : FSession.Watcher().EventsFrom(FFrom)) {
      if (Event.Kind == TWlEventKind::wekKey)
        Result.push_back(Key(int(Event.Button), Event.Pressed));
      else if (Event.Kind == TWlEventKind::wekAxisDiscrete)
        Result.push_back(Notches(Event.Steps));
    }
    return Result;
  }

  std::vector<THeard> WaitToHear(std::size_t ACount) {
    for (int Waited = 0; Waited < TimeoutMs && Heard().size() < ACount; Waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Anything more would show by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return Heard();
  }

  void End() {
    EXPECT_TRUE(FSession.Program().IsRunning()) << FSession.Program().Output();
    ASSERT_TRUE(FSession.Program().Signal(SIGTERM));
    ASSERT_TRUE(FSession.Program().WaitForExit(TimeoutMs));
    EXPECT_EQ(FSession.Program().ExitCode(), 0) << FSession.Program().Output();
  }

  TPrivateBus FBus;
  TWaylandProgram FSession{false, true};
  std::size_t FFrom = 0;
};

}  // namespace

TEST_F(TWaylandKeysProgramTest, AMacroTypesAndScrollsInTheFilesOrder) {
  // Shift+H, I, the wheel up and down, a horizontal notch to the right.
  ASSERT_NO_FATAL_FAILURE(
      Start("\xEF\xBB\xBFName=Typed\r\nDurationMs=2080\r\n"
            "E=10|0|300|200|-1\r\n"
            "E=2000|3|300|200|42\r\nE=2010|3|300|200|35\r\nE=2020|4|300|200|35\r\n"
            "E=2030|4|300|200|42\r\nE=2040|3|300|200|23\r\nE=2050|4|300|200|23\r\n"
            "E=2060|5|300|200|120\r\nE=2070|5|300|200|-240\r\nE=2080|6|300|200|120\r\n"));
  const std::vector<THeard> Expected = {Key(KEY_LEFTSHIFT, true),
                                        Key(KEY_H, true),
                                        Key(KEY_H, false),
                                        Key(KEY_LEFTSHIFT, false),
                                        Key(KEY_I, true),
                                        Key(KEY_I, false),
                                        Notches(-1),
                                        Notches(2),
                                        Notches(1)};
  EXPECT_EQ(WaitToHear(Expected.size()), Expected) << FSession.Program().Output();
  End();
}

TEST_F(TWaylandKeysProgramTest, TheRemoteStopLetsTheHeldKeysGo) {
  // Ctrl and A held for a minute.
  ASSERT_NO_FATAL_FAILURE(
      Start("\xEF\xBB\xBFName=Held\r\nDurationMs=60000\r\n"
            "E=10|0|300|200|-1\r\n"
            "E=2000|3|300|200|29\r\nE=2010|3|300|200|30\r\n"
            "E=60000|4|300|200|30\r\nE=60000|4|300|200|29\r\n"));
  ASSERT_EQ(WaitToHear(2), (std::vector<THeard>{Key(KEY_LEFTCTRL, true), Key(KEY_A, true)}))
      << FSession.Program().Output();
  std::string Output;
  ASSERT_EQ(Command(FSession, "--stop", Output), 0) << Output;
  // The latest first, so the modifier outlasts the key.
  EXPECT_EQ(WaitToHear(4), (std::vector<THeard>{Key(KEY_LEFTCTRL, true), Key(KEY_A, true),
                                                Key(KEY_A, false), Key(KEY_LEFTCTRL, false)}))
      << FSession.Program().Output();
  End();
}
