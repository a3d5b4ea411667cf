// The failsafe on the real X11 input path: a session clicking at fixed
// coordinates goes on while only its own moves reach the hook, and stops
// when another X client moves the pointer (through XTest too, as a remote
// desktop tool would). On the window's thread and on a runner thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "platform/linux/TSteadyClock.h"
#include "platform/linux/TThreadRunner.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11MouseHook.h"
#include "platform/x11/TX11Pointer.h"
#include "platform/x11/TX11ScreenMetrics.h"
#include "support/Controls.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// Waits in real time while still running the Qt event loop in slices of up to 5 ms, so timers and
// calls queued to this thread go on during the wait.
void RunFor(int AMs) {
  const std::int64_t EndUs = TXWatcher::NowUs() + std::int64_t(AMs) * 1000;
  while (TXWatcher::NowUs() < EndUs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The parameter picks the thread that clicks: false leaves TPlatform without a runner, true gives
// it a TThreadRunner.
class TX11FailsafeTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FServer.IsRunning()) << FServer.Error();
    EnsureQtApp();
  }
  TXvfb FServer;
};

TEST_P(TX11FailsafeTest, AnotherClientsMoveStopsOurOwnDoNot) {
  const bool OnARunner = GetParam();
  QString Error;
  TX11InputSink Sink(FServer.DisplayName(), Error);
  ASSERT_TRUE(Sink.IsOpen()) << Error.toStdString();
  auto Connection = TX11Connection::Open(FServer.DisplayName(), Error);
  ASSERT_TRUE(Connection) << Error.toStdString();
  TX11Pointer Pointer(*Connection);
  TX11ScreenMetrics Screens(*Connection);
  TSteadyClock Clock;
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  std::unique_ptr<TThreadRunner> Runner;
  if (OnARunner) {
    // The runner gets a sink of its own, opened separately on the same server, and takes it over;
    // Sink stays with the window's side of the platform.
    auto RunnerSink = std::make_unique<TX11InputSink>(FServer.DisplayName(), Error);
    ASSERT_TRUE(RunnerSink->IsOpen()) << Error.toStdString();
    Runner = std::make_unique<TThreadRunner>(std::move(RunnerSink));
  }
  TTempAppData AppData;
  TFakePlatform Fakes;
  TPlatform Platform{Sink,          Pointer,     Screens, Fakes.Hotkeys,   Fakes.KeyNames,
                     Clock,         Fakes.Placement, Fakes.UserStore, Fakes.Dialogs,
                     Fakes.Shell,   Hook};
  // Still null in the window-thread case, where no runner was made.
  Platform.Runner = Runner.get();

  // A connection apart from the sink's, so that its moves come from a different X client.
  Display* Other = XOpenDisplay(FServer.Display().c_str());
  ASSERT_NE(Other, nullptr);
  // Parks the pointer away from the click point (300, 200) before the session starts; XSync
  // returns only once the server has handled the move.
  XTestFakeMotionEvent(Other, -1, 50, 50, CurrentTime);
  XSync(Other, False);

  TXWatcher Watcher(FServer.Display());
  ASSERT_TRUE(Watcher.IsReady());
  {
    // The form lives in this inner block, so it is destroyed before Other is closed and before the
    // runner, hook and sinks it was given.
    TFrmMain Form(Platform);
    ControlOf<QRadioButton>(Form, "rbCoordinates").click();
    ControlOf<TSpinEdit>(Form, "edtCoordX").SetText("300");
    ControlOf<TSpinEdit>(Form, "edtCoordY").SetText("200");
    ControlOf<TSpinEdit>(Form, "seMillis").SetValue(20);
    ControlOf<QPushButton>(Form, "btnStart").click();
    // 600 ms at a 20 ms interval is room for about 30 clicks; the 10 asked for below leave slack
    // for a slow machine.
    RunFor(600);
    Watcher.Pump();
    EXPECT_TRUE(Form.IsRunning()) << ControlOf<QLabel>(Form, "Label1").text().toStdString();
    EXPECT_GE(Watcher.Count(TXEventKind::xekPress), 10u);

    // Another client moves the pointer well away.
    XTestFakeMotionEvent(Other, -1, 700, 500, CurrentTime);
    XSync(Other, False);
    // Polls in steps of 20 ms, so the wait ends soon after the stop and gives up after about 5
    // seconds.
    for (int Waited = 0; Waited < 5000 && Form.IsRunning(); Waited += 20) RunFor(20);
    EXPECT_FALSE(Form.IsRunning());
    EXPECT_EQ(ControlOf<QLabel>(Form, "Label1").text().toStdString(),
              "Stopped: the mouse was moved");
    Watcher.Pump();
    // The count is taken once the form has stopped. The next 200 ms would hold some ten more
    // clicks, so an unchanged number shows that clicking ended, and an equal number of releases
    // that no button was left down.
    const std::size_t Presses = Watcher.Count(TXEventKind::xekPress);
    RunFor(200);
    Watcher.Pump();
    EXPECT_EQ(Watcher.Count(TXEventKind::xekPress), Presses);
    EXPECT_EQ(Watcher.Count(TXEventKind::xekRelease), Presses);
  }
  XCloseDisplay(Other);
}

INSTANTIATE_TEST_SUITE_P(Runners, TX11FailsafeTest, testing::Values(false, true),
                         [](const auto& AInfo) {
                           return std::string(AInfo.param ? "RunnerThread" : "WindowThread");
                         });

}  // namespace
