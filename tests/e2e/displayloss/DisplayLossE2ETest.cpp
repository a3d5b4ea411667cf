// The built program when its X server dies under it: while it clicks every
// millisecond from its runner thread, idle, or recording. Whichever of its
// connections (the runner's, the hotkeys', the hook's, Qt's) notices first,
// it ends with one line on stderr and exit code 1, never by a signal, and
// its settings written.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "support/TPrivateBus.h"
#include "support/TProgramUnderTest.h"
#include "support/TXKeyboard.h"
#include "support/TXTopLevels.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int EndTimeoutMs = 10000;

enum class TActivity { aClicking, aIdle, aRecording };

struct TLossCase {
  const char* Name;
  TActivity Activity;
  int Runs;
};

void PrintTo(const TLossCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

// Until stopped, every millisecond, at a fixed point.
const QByteArray ClickSettings =
    "[Target]\r\nmode=1\r\n[Coords]\r\nx=300\r\ny=200\r\n"
    "[Repeat]\r\nuntilStopped=1\r\n[Interval]\r\nms=1\r\n";

class TDisplayLossE2E : public ::testing::TestWithParam<TLossCase> {
 protected:
  // One run: the program up and busy, then its server killed.
  void Run(int ARun) {
    SCOPED_TRACE("run " + std::to_string(ARun));
    TXvfb Server;
    ASSERT_TRUE(Server.IsRunning()) << Server.Error();
    TTempAppData AppData;
    AppData.Write("settings.ini", ClickSettings);
    const std::string Executable =
        TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, AppData.Base().toStdString() + "/bin");
    ASSERT_FALSE(Executable.empty());
    auto Env = TProgramUnderTest::IsolatedEnvironment(AppData.Base().toStdString());
    Env["DISPLAY"] = Server.Display();
    // The remote control starts a recording without a click on Create.
    std::unique_ptr<TPrivateBus> Bus;
    if (GetParam().Activity == TActivity::aRecording) {
      Bus = std::make_unique<TPrivateBus>();
      ASSERT_TRUE(Bus->IsRunning()) << Bus->Error();
      Env["DBUS_SESSION_BUS_ADDRESS"] = Bus->Address();
    }
    TProgramUnderTest Program;
    ASSERT_TRUE(Program.Start(Executable, Env));
    ASSERT_TRUE(Program.WaitForWindow(Server.Display(), StartTimeoutMs)) << Program.Output();
    {
      // The test's own connections go before the server does: Xlib would
      // end the test with it.
      TXKeyboard Keyboard(Server.Display());
      ASSERT_TRUE(Keyboard.IsOpen());
      switch (GetParam().Activity) {
        case TActivity::aClicking: {
          TXWatcher Watcher(Server.Display());
          ASSERT_TRUE(Watcher.IsReady());
          ASSERT_TRUE(Keyboard.Tap("s", {"Control_L", "Shift_L"}));
          ASSERT_TRUE(Watcher.WaitForEvents(50, StartTimeoutMs)) << Program.Output();
          // Well into the session: the start has set up all it watches (the
          // failsafe's hook among them), and the runner goes on clicking.
          Watcher.PumpFor(300);
          break;
        }
        case TActivity::aIdle:
          break;
        case TActivity::aRecording:
          // Create and the record-start hotkey at once: the hook runs.
          ASSERT_TRUE(TProgramUnderTest::SendCommand(Executable, Env, "--record"));
          ASSERT_TRUE(WaitForTitle(Server.Display(), Program.Pid(), "Recording...", StartTimeoutMs))
              << Program.Output();
          break;
      }
    }
    const std::string Display = Server.Display();
    Server.Kill();
    ASSERT_TRUE(Program.WaitForExit(EndTimeoutMs)) << "still running after its server died";
    EXPECT_TRUE(Program.Exited()) << "ended by signal " << Program.TermSignal() << "\n"
                                  << Program.Output();
    EXPECT_EQ(Program.ExitCode(), 1) << Program.Output();
    const QStringList Lines =
        QString::fromLocal8Bit(Program.Output()).trimmed().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), 1) << Program.Output();
    EXPECT_EQ(Lines.front().toStdString(),
              "kivo-autoclicker: Lost the connection to the X display \"" + Display +
                  "\": the program ends.");
    // What the user set is kept: the window's values were written on the way
    // out, the keys the test left out among them.
    const QByteArray Saved = AppData.Read("settings.ini");
    EXPECT_TRUE(Saved.contains("[HotkeyStartMacros]")) << Saved.toStdString();
    EXPECT_TRUE(Saved.contains("x=300")) << Saved.toStdString();
  }
};

}  // namespace

TEST_P(TDisplayLossE2E, EndsWithOneLineAndExitCodeOne) {
  for (int Attempt = 1; Attempt <= GetParam().Runs && !HasFailure(); ++Attempt) Run(Attempt);
}

INSTANTIATE_TEST_SUITE_P(Activities, TDisplayLossE2E,
                         ::testing::Values(TLossCase{"WhileClickingEveryMillisecond",
                                                     TActivity::aClicking, 20},
                                           TLossCase{"Idle", TActivity::aIdle, 3},
                                           TLossCase{"WhileRecording", TActivity::aRecording, 3}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });
