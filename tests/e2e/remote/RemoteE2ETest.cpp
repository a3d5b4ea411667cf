// The built program under a private Xvfb on a private session bus, driven
// only by its own command line: --toggle starts and stops the clicks an
// independent X client counts, a second plain start brings the window to
// the front and ends at once, and a command with nobody to take it says so.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnectionInterface>
#include <string>
#include <vector>

#include "remote/RemoteNames.h"
#include "support/EventWait.h"
#include "support/QtApp.h"
#include "support/TPrivateBus.h"
#include "support/TProgramUnderTest.h"
#include "support/TXTopLevels.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

namespace {

constexpr int TargetX = 301;
constexpr int TargetY = 257;
constexpr int StartTimeoutMs = 20000;

class TRemoteE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    ASSERT_TRUE(FXvfb.IsRunning()) << FXvfb.Error();
    ASSERT_TRUE(FBus.IsRunning()) << FBus.Error();
    FExecutable =
        TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, FAppData.Base().toStdString() + "/bin");
    ASSERT_FALSE(FExecutable.empty());
  }
  TProgramUnderTest::TEnvironment Environment(const std::string& ABusAddress) const {
    auto Env = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
    Env["DISPLAY"] = FXvfb.Display();
    Env["DBUS_SESSION_BUS_ADDRESS"] = ABusAddress;
    Env["LC_ALL"] = "C";
    Env["LANG"] = "C";
    return Env;
  }
  // `kivo-autoclicker ARGUMENTS` to its end; its exit code, -1 when it hung.
  int Run(const std::vector<std::string>& AArguments, const std::string& ABusAddress,
          std::string* AOutput = nullptr) {
    TProgramUnderTest Command;
    if (!Command.Start(FExecutable, Environment(ABusAddress), AArguments)) return -1;
    const bool Ended = Command.WaitForExit(15000);
    if (AOutput) *AOutput = Command.Output();
    return Ended && Command.Exited() ? Command.ExitCode() : -1;
  }
  // The viewable top-level window highest in the stacking order.
  long TopmostPid() const {
    long Pid = -2;
    for (const TXTopLevel& Window : TopLevelWindows(FXvfb.Display()))
      if (Window.Viewable) Pid = Window.Pid;
    return Pid;
  }

  TXvfb FXvfb;
  TPrivateBus FBus;
  TTempAppData FAppData;
  std::string FExecutable;
};

TEST_F(TRemoteE2E, ToggleStartsAndStopsTheClicksAndASecondStartBringsTheWindowForward) {
  FAppData.Write("settings.ini", QStringLiteral("[Target]\r\nmode=1\r\n"
                                                "[Coords]\r\nx=%1\r\ny=%2\r\n"
                                                "[Interval]\r\nms=20\r\n")
                                     .arg(TargetX)
                                     .arg(TargetY)
                                     .toUtf8());
  TProgramUnderTest Program;
  ASSERT_TRUE(Program.Start(FExecutable, Environment(FBus.Address())));
  ASSERT_TRUE(Program.WaitForWindow(FXvfb.Display(), StartTimeoutMs)) << Program.Output();
  QDBusConnection Observer = FBus.Connect();
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return Observer.interface()->isServiceRegistered(RemoteServiceName()).value(); },
      StartTimeoutMs))
      << Program.Output();

  TXWatcher Watcher(FXvfb.Display());
  ASSERT_TRUE(Watcher.IsReady());
  std::string Output;
  ASSERT_EQ(Run({"--toggle"}, FBus.Address(), &Output), 0) << Output;
  EXPECT_EQ(Output, "");
  for (int Waited = 0; Waited < 10000 && Watcher.Count(TXEventKind::xekRelease) < 5; Waited += 50)
    Watcher.PumpFor(50);
  ASSERT_GE(Watcher.Count(TXEventKind::xekRelease, 1), 5u) << Program.Output();

  ASSERT_EQ(Run({"--toggle"}, FBus.Address(), &Output), 0) << Output;
  // A click already on its way may still land; after that, none.
  Watcher.PumpFor(300);
  const std::size_t Presses = Watcher.Count(TXEventKind::xekPress);
  Watcher.PumpFor(400);
  EXPECT_EQ(Watcher.Count(TXEventKind::xekPress), Presses);
  for (const TXPointerEvent& Event : Watcher.Events())
    if (Event.Kind == TXEventKind::xekPress) {
      EXPECT_EQ(Event.RootX, TargetX);
      EXPECT_EQ(Event.RootY, TargetY);
    }

  // Another client's window over everything, then a second start.
  TXWatcher Cover(FXvfb.Display());
  ASSERT_TRUE(Cover.IsReady());
  ASSERT_NE(TopmostPid(), long(Program.Pid()));
  ASSERT_EQ(Run({}, FBus.Address(), &Output), 0) << Output;
  EXPECT_TRUE(ProcessEventsUntil([&] { return TopmostPid() == long(Program.Pid()); }, 5000));
  EXPECT_TRUE(Program.IsRunning());

  ASSERT_TRUE(Program.Signal(SIGTERM));
  ASSERT_TRUE(Program.WaitForExit(15000));
  EXPECT_TRUE(Program.Exited());
  EXPECT_EQ(Program.ExitCode(), 0) << Program.Output();
}

TEST_F(TRemoteE2E, ACommandWithNobodyToTakeItSaysSoInOneLine) {
  struct TCase {
    bool Bus;
    const char* Argument;
    const char* Line;
  } Cases[] = {
      {true, "--start", "kivo-autoclicker: Kivo Auto Clicker is not running.\n"},
      {true, "--record", "kivo-autoclicker: Kivo Auto Clicker is not running.\n"},
      {false, "--toggle",
       "kivo-autoclicker: No D-Bus session bus here, so the running Kivo Auto Clicker cannot be "
       "reached.\n"},
  };
  for (const TCase& Case : Cases) {
    std::string Output;
    const int Code =
        Run({Case.Argument}, Case.Bus ? FBus.Address() : FBus.DeadAddress(), &Output);
    EXPECT_EQ(Code, 1) << Case.Argument;
    EXPECT_EQ(Output, Case.Line);
  }
  // No window was ever shown for a command.
  for (const TXTopLevel& Window : TopLevelWindows(FXvfb.Display())) EXPECT_FALSE(Window.Viewable);
}

TEST_F(TRemoteE2E, TwoCommandsAtOnceAreAMistakeOfTheCommandLine) {
  std::string Output;
  EXPECT_EQ(Run({"--start", "--stop"}, FBus.Address(), &Output), 2);
  EXPECT_EQ(Output,
            "kivo-autoclicker: Give one command at a time: --start, --stop, --toggle or --record.\n");
}

}  // namespace
