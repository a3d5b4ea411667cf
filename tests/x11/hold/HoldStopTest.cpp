// A stop that comes during a held click, through the real X11 input path:
// the stop hotkey, the Stop button and closing the window each let the
// button go at once, and nothing more is clicked. An independent X client
// watches the presses and releases.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "platform/linux/TSteadyClock.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11InputSink.h"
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

namespace {

// Runs the event loop for AMs of real time.
void RunFor(int AMs) {
  const std::int64_t EndUs = TXWatcher::NowUs() + std::int64_t(AMs) * 1000;
  while (TXWatcher::NowUs() < EndUs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct TStopCase {
  const char* Name;
  int HoldMs;
  std::function<void(TFrmMain&, TFakePlatform&)> Stop;
  const char* Status;  // empty: the window is closed
};

TEST(X11HoldStop, AStopDuringAHoldReleasesAtOnceAndClicksNothingMore) {
  TXvfb Server;
  ASSERT_TRUE(Server.IsRunning()) << Server.Error();
  EnsureQtApp();
  QString Error;
  TX11InputSink Sink(Server.DisplayName(), Error);
  ASSERT_TRUE(Sink.IsOpen()) << Error.toStdString();
  auto Connection = TX11Connection::Open(Server.DisplayName(), Error);
  ASSERT_TRUE(Connection) << Error.toStdString();
  TX11Pointer Pointer(*Connection);
  TX11ScreenMetrics Screens(*Connection);
  TSteadyClock Clock;

  const TStopCase Cases[] = {
      {"stop hotkey", 1000,
       [](TFrmMain&, TFakePlatform& AFakes) { AFakes.Hotkeys.Fire(StopHotkeyId); },
       "Stopped by hotkey. Clicks done: 1"},
      {"Stop button", 3000,
       [](TFrmMain& AForm, TFakePlatform&) { ControlOf<QPushButton>(AForm, "btnStop").click(); },
       "Stopped by button. Clicks done: 1"},
      {"closing the window", 3000, [](TFrmMain& AForm, TFakePlatform&) { AForm.close(); },
       "Closing"},
  };
  for (const TStopCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TTempAppData AppData;
    TFakePlatform Fakes;
    const TPlatform Platform{Sink,           Pointer,     Screens,         Fakes.Hotkeys,
                             Fakes.KeyNames, Clock,       Fakes.Placement, Fakes.UserStore,
                             Fakes.Dialogs,  Fakes.Shell, Fakes.MouseHook};
    TXWatcher Watcher(Server.Display());
    ASSERT_TRUE(Watcher.IsReady());
    TFrmMain Form(Platform);
    ControlOf<TSpinEdit>(Form, "seMillis").SetValue(200);
    ControlOf<QComboBox>(Form, "cbClickType").setCurrentIndex(2);
    ControlOf<TSpinEdit>(Form, "seHoldMs").SetValue(Case.HoldMs);
    ControlOf<QPushButton>(Form, "btnStart").click();
    // The press comes at 200 ms; the stop half-way through the hold.
    RunFor(200 + Case.HoldMs / 2);
    Watcher.Pump();
    ASSERT_EQ(Watcher.Count(TXEventKind::xekPress), 1u);
    ASSERT_EQ(Watcher.Count(TXEventKind::xekRelease), 0u) << "the hold still runs";
    const std::int64_t StopUs = TXWatcher::NowUs();
    Case.Stop(Form, Fakes);
    Sink.Sync();
    ASSERT_TRUE(Watcher.WaitForEvents(2, 2000));
    const TXPointerEvent Release = Watcher.Events().back();
    EXPECT_EQ(Release.Kind, TXEventKind::xekRelease);
    EXPECT_EQ(Release.Button, 1);
    EXPECT_LT(Release.ReceivedUs - StopUs, 150'000) << "released at the stop, not at its end";
    EXPECT_FALSE(Form.IsRunning());
    if (*Case.Status) {
      EXPECT_EQ(ControlOf<QLabel>(Form, "Label1").text(), Case.Status);
    }
    // Past the hold's own end and several intervals: nothing more.
    RunFor(Case.HoldMs / 2 + 600);
    Watcher.PumpFor(100);
    EXPECT_EQ(Watcher.Count(TXEventKind::xekPress), 1u);
    EXPECT_EQ(Watcher.Count(TXEventKind::xekRelease), 1u);
  }
}

}  // namespace
