// The built program under headless sway without XWayland, on a private
// session bus: no key can be grabbed there, so the desktop's shortcut runs
// `kivo-autoclicker --toggle`, and the clicks land, counted by the Wayland
// watcher, at the exact pixel; after the stop, none.
#include <gtest/gtest.h>
#include <signal.h>

#include <QString>
#include <chrono>
#include <string>
#include <thread>

#include "support/TPrivateBus.h"
#include "support/wayland/TWaylandProgram.h"

namespace {

constexpr int TargetX = 433;
constexpr int TargetY = 291;
constexpr int TimeoutMs = 20000;

struct TToggleCase {
  const char* Name;
  int RepeatCount;  // 0: until stopped, by a second --toggle
};

void PrintTo(const TToggleCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

QByteArray Settings(int ARepeatCount) {
  return QStringLiteral(
             "[Target]\r\nmode=1\r\n[Coords]\r\nx=%1\r\ny=%2\r\n"
             "[Repeat]\r\nuntilStopped=%3\r\ncount=%4\r\n[Interval]\r\nms=20\r\n")
      .arg(TargetX)
      .arg(TargetY)
      .arg(ARepeatCount == 0 ? 1 : 0)
      .arg(ARepeatCount == 0 ? 100 : ARepeatCount)
      .toUtf8();
}

// The remote command, sent again while the instance has not claimed its
// name yet; its exit code at last.
int Toggle(TWaylandProgram& ASession, std::string& AOutput) {
  int Code = -1;
  for (int Attempt = 0; Attempt < 20 && Code != 0; ++Attempt) {
    Code = ASession.RunCommand({"--toggle"}, &AOutput);
    if (Code != 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return Code;
}

// Waits until no press has come for AQuietMs; the count then.
std::size_t SettledPresses(TWaylandProgram& ASession, int AQuietMs) {
  std::size_t Seen = ASession.PressesFrom();
  for (int Waited = 0; Waited < TimeoutMs; Waited += AQuietMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(AQuietMs));
    const std::size_t Now = ASession.PressesFrom();
    if (Now == Seen) return Now;
    Seen = Now;
  }
  return Seen;
}

class TWaylandToggleTest : public ::testing::TestWithParam<TToggleCase> {};

}  // namespace

TEST_P(TWaylandToggleTest, TheRemoteToggleClicksAtTheTypedPixel) {
  const TToggleCase& Case = GetParam();
  TPrivateBus Bus;
  ASSERT_TRUE(Bus.IsRunning()) << Bus.Error();
  TWaylandProgram Session(false);
  ASSERT_TRUE(Session.IsReady()) << Session.Error();
  Session.SetBusAddress(Bus.Address());
  ASSERT_TRUE(Session.StartProgram(Settings(Case.RepeatCount))) << Session.Error();
  const std::size_t From = Session.Watcher().Count();
  EXPECT_EQ(Session.PressesFrom(), 0u);

  std::string Output;
  ASSERT_EQ(Toggle(Session, Output), 0) << Output << "\nthe program said:\n"
                                        << Session.Program().Output();
  EXPECT_EQ(Output, "");
  if (Case.RepeatCount > 0) {
    ASSERT_TRUE(Session.WaitForPresses(Case.RepeatCount, TimeoutMs))
        << Session.PressesFrom() << " presses; the program said:\n"
        << Session.Program().Output();
    EXPECT_EQ(SettledPresses(Session, 500), std::size_t(Case.RepeatCount));
  } else {
    ASSERT_TRUE(Session.WaitForPresses(5, TimeoutMs)) << Session.Program().Output();
    ASSERT_EQ(Session.RunCommand({"--toggle"}, &Output), 0) << Output;
    // A click already on its way may still land; after that, none.
    const std::size_t Stopped = SettledPresses(Session, 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(Session.PressesFrom(), Stopped);
  }
  std::size_t Releases = 0;
  for (const TWlPointerEvent& Event : Session.Watcher().EventsFrom(From)) {
    if (Event.IsPosition()) {
      EXPECT_EQ(Event.X, TargetX);
      EXPECT_EQ(Event.Y, TargetY);
    }
    if (Event.Kind == TWlEventKind::wekButton && !Event.Pressed) ++Releases;
  }
  // No button is left down.
  EXPECT_EQ(Releases, Session.PressesFrom());
  EXPECT_TRUE(Session.Program().IsRunning()) << Session.Program().Output();
  ASSERT_TRUE(Session.Program().Signal(SIGTERM));
  ASSERT_TRUE(Session.Program().WaitForExit(TimeoutMs));
  EXPECT_EQ(Session.Program().ExitCode(), 0) << Session.Program().Output();
}

INSTANTIATE_TEST_SUITE_P(Sessions, TWaylandToggleTest,
                         ::testing::Values(TToggleCase{"RepeatCount", 12},
                                           TToggleCase{"UntilStopped", 0}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });
