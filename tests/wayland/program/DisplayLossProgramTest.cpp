// The built program on the Wayland backend when the compositor dies under it
// during a session: without XWayland (the window on Qt's Wayland platform,
// started by its remote control) and with it (the window and hotkeys on
// XWayland, which goes with the compositor). Whichever connection notices
// first, the program ends with one line and exit code 1, never by a signal.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/TPrivateBus.h"
#include "support/TXKeyboard.h"
#include "support/wayland/TWaylandProgram.h"

namespace {

constexpr int TimeoutMs = 20000;

// Until stopped, every millisecond.
const QByteArray Settings =
    "[Target]\r\nmode=1\r\n[Coords]\r\nx=300\r\ny=200\r\n"
    "[Repeat]\r\nuntilStopped=1\r\n[Interval]\r\nms=1\r\n";

struct TLossCase {
  const char* Name;
  bool WithXWayland;
  // The servers the line may name: the compositor, or XWayland with it.
  const char* Line;
};

void PrintTo(const TLossCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TWaylandDisplayLossTest : public ::testing::TestWithParam<TLossCase> {};

}  // namespace

TEST_P(TWaylandDisplayLossTest, ACompositorThatDiesEndsTheProgramWithOneLine) {
  constexpr int Runs = 3;
  for (int Run = 1; Run <= Runs && !HasFailure(); ++Run) {
    SCOPED_TRACE("run " + std::to_string(Run));
    TPrivateBus Bus;
    ASSERT_TRUE(Bus.IsRunning()) << Bus.Error();
    TWaylandProgram Session(GetParam().WithXWayland);
    ASSERT_TRUE(Session.IsReady()) << Session.Error();
    Session.SetBusAddress(Bus.Address());
    ASSERT_TRUE(Session.StartProgram(Settings)) << Session.Error();
    if (GetParam().WithXWayland) {
      ASSERT_TRUE(Session.Program().WaitForWindow(Session.Sway().XDisplay(), TimeoutMs))
          << Session.Program().Output();
      // Gone before XWayland goes: Xlib would end the test with it.
      TXKeyboard Keyboard(Session.Sway().XDisplay());
      ASSERT_TRUE(Keyboard.IsOpen());
      ASSERT_TRUE(Keyboard.Tap("s", {"Control_L", "Shift_L"}));
    } else {
      int Code = -1;
      for (int Attempt = 0; Attempt < 40 && Code != 0; ++Attempt) {
        Code = Session.RunCommand({"--toggle"});
        if (Code != 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
      }
      ASSERT_EQ(Code, 0) << Session.Program().Output();
    }
    ASSERT_TRUE(Session.WaitForPresses(20, TimeoutMs)) << Session.Program().Output();
    Session.Sway().Kill();
    TProgramUnderTest& Program = Session.Program();
    ASSERT_TRUE(Program.WaitForExit(TimeoutMs)) << "still running after the compositor died";
    EXPECT_TRUE(Program.Exited()) << "ended by signal " << Program.TermSignal() << "\n"
                                  << Program.Output();
    EXPECT_EQ(Program.ExitCode(), 1) << Program.Output();
    // Qt's Wayland platform has its say at the start (the tray); at the end
    // the one line is ours, and neither Qt's nor Xlib's own.
    const QStringList Lines =
        QString::fromLocal8Bit(Program.Output()).trimmed().split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(Lines.isEmpty());
    EXPECT_EQ(Lines.filter("Lost the connection").size(), 1) << Program.Output();
    EXPECT_TRUE(Lines.filter(QRegularExpression("connection broke|fatal error|XIO")).isEmpty())
        << Program.Output();
    const QRegularExpression Expected(
        QString::fromLatin1(GetParam().Line)
            .replace("%1", QRegularExpression::escape(
                               QString::fromStdString(Session.Sway().SocketPath())))
            .replace("%2", QRegularExpression::escape(
                               QString::fromStdString(Session.Sway().XDisplay()))));
    EXPECT_TRUE(Expected.match(Lines.back()).hasMatch()) << Program.Output();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, TWaylandDisplayLossTest,
    ::testing::Values(
        TLossCase{
            "WithoutXWayland", false,
            R"(^kivo-autoclicker: Lost the connection to the Wayland display "%1": the program ends\.$)"},
        TLossCase{
            "WithXWayland", true,
            R"(^kivo-autoclicker: Lost the connection to the (Wayland display "%1"|X display "%2"): the program ends\.$)"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });
