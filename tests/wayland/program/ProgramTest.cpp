// The built program under a private headless sway: with XWayland it picks
// the Wayland backend by itself, keeps its window and hotkeys on XWayland
// and clicks through the virtual pointer, counted by the Wayland watcher;
// without XWayland its window runs on Qt's Wayland platform; where the
// Wayland backend cannot be had, one line says why.
#include <gtest/gtest.h>
#include <signal.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/TProgramUnderTest.h"
#include "support/TXKeyboard.h"
#include "support/wayland/TWaylandProgram.h"
#include "support/wayland/TWlBareCompositor.h"

namespace {

constexpr int TargetX = 217;
constexpr int TargetY = 163;
constexpr int RepeatCount = 25;
constexpr int TimeoutMs = 20000;

QByteArray CoordinatesSettings(int ACount) {
  return QStringLiteral(
             "[Target]\r\nmode=1\r\n[Coords]\r\nx=%1\r\ny=%2\r\n"
             "[Repeat]\r\nuntilStopped=0\r\ncount=%3\r\n[Interval]\r\nms=20\r\n")
      .arg(TargetX)
      .arg(TargetY)
      .arg(ACount)
      .toUtf8();
}

void EndAndExpectSettingsSaved(TWaylandProgram& AProgram) {
  ASSERT_TRUE(AProgram.Program().Signal(SIGTERM));
  ASSERT_TRUE(AProgram.Program().WaitForExit(TimeoutMs));
  EXPECT_TRUE(AProgram.Program().Exited()) << AProgram.Program().Output();
  EXPECT_EQ(AProgram.Program().ExitCode(), 0) << AProgram.Program().Output();
  const QString Saved = QString::fromUtf8(AProgram.AppData().Read("settings.ini"));
  EXPECT_TRUE(Saved.contains("x=217")) << Saved.toStdString();
  EXPECT_TRUE(Saved.contains("[HotkeyStart]")) << Saved.toStdString();
}

}  // namespace

// The whole route of a wlroots desktop with XWayland: the start hotkey is an
// X11 grab (XTest keys reach it), the clicks go out on the virtual pointer
// and land, exactly counted, at the typed point of the compositor's layout.
TEST(TWaylandProgramTest, WithXWaylandTheStartHotkeyClicksThroughTheVirtualPointer) {
  TWaylandProgram Session(true);
  ASSERT_TRUE(Session.IsReady()) << Session.Error();
  ASSERT_TRUE(Session.StartProgram(CoordinatesSettings(RepeatCount))) << Session.Error();
  ASSERT_TRUE(Session.Program().WaitForWindow(Session.Sway().XDisplay(), TimeoutMs))
      << "no window on XWayland; the program said:\n"
      << Session.Program().Output();
  const std::size_t From = Session.Watcher().Count();
  TXKeyboard Keyboard(Session.Sway().XDisplay());
  ASSERT_TRUE(Keyboard.IsOpen());
  ASSERT_TRUE(Keyboard.Tap("s", {"Control_L", "Shift_L"}));
  ASSERT_TRUE(Session.WaitForPresses(RepeatCount, TimeoutMs))
      << Session.PressesFrom() << " presses; the program said:\n"
      << Session.Program().Output();
  // The count is the count: nothing more comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Session.PressesFrom(), std::size_t(RepeatCount));
  for (const TWlPointerEvent& Event : Session.Watcher().EventsFrom(From))
    if (Event.IsPosition()) {
      EXPECT_EQ(Event.X, TargetX);
      EXPECT_EQ(Event.Y, TargetY);
    }
  EndAndExpectSettingsSaved(Session);
}

// No XWayland: the window is a Wayland client and the Wayland stand-ins
// take the place of the X11 services. The program's virtual pointer holds
// the seat (the watcher sees it), sends nothing unasked, and ends cleanly.
TEST(TWaylandProgramTest, WithoutXWaylandTheWindowRunsOnWaylandAndEndsCleanly) {
  TWaylandProgram Session(false);
  ASSERT_TRUE(Session.IsReady()) << Session.Error();
  ASSERT_TRUE(Session.StartProgram(CoordinatesSettings(RepeatCount))) << Session.Error();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_TRUE(Session.Program().IsRunning()) << Session.Program().Output();
  EXPECT_EQ(Session.PressesFrom(), 0u);
  EndAndExpectSettingsSaved(Session);
}

namespace {

enum class TCompositor { cNone, cBare };

struct TRefusedCase {
  const char* Name;
  TCompositor Compositor;
  const char* Says;
};

void PrintTo(const TRefusedCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TWaylandRefusedTest : public ::testing::TestWithParam<TRefusedCase> {};

}  // namespace

TEST_P(TWaylandRefusedTest, ForcedWaylandSaysWhyInOneLineAndExitsNonZero) {
  std::optional<TWlBareCompositor> Bare;
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  auto Env = TProgramUnderTest::IsolatedEnvironment(Dir.path().toStdString());
  Env["DISPLAY"] = std::nullopt;
  if (GetParam().Compositor == TCompositor::cBare) {
    Bare.emplace();
    ASSERT_TRUE(Bare->IsRunning());
    Env["WAYLAND_DISPLAY"] = Bare->SocketPath();
  }
  TProgramUnderTest Program;
  ASSERT_TRUE(Program.Start(KIVO_EXECUTABLE, Env, {"--backend=wayland"}));
  ASSERT_TRUE(Program.WaitForExit(TimeoutMs)) << "still running";
  EXPECT_TRUE(Program.Exited()) << "ended by signal " << Program.TermSignal();
  EXPECT_NE(Program.ExitCode(), 0);
  const QStringList Lines =
      QString::fromLocal8Bit(Program.Output()).trimmed().split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(Lines.size(), 1) << Program.Output();
  EXPECT_NE(Program.Output().find("cannot use the Wayland backend"), std::string::npos)
      << Program.Output();
  EXPECT_NE(Program.Output().find(GetParam().Says), std::string::npos) << Program.Output();
}

INSTANTIATE_TEST_SUITE_P(Compositors, TWaylandRefusedTest,
                         ::testing::Values(TRefusedCase{"NoCompositor", TCompositor::cNone,
                                                        "WAYLAND_DISPLAY"},
                                           TRefusedCase{"NoVirtualPointer", TCompositor::cBare,
                                                        "offers no wlroots virtual pointer"}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });
