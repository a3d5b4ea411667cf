// A recording through the real RECORD hook: input injected with XTest by
// another client becomes the saved macro, with the duplicate moves dropped,
// side buttons left out, and every event timed by the server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "macros/TMacroLibrary.h"
#include "macros/TMacroPlayer.h"
#include "macros/TMacroRecorder.h"
#include "platform/linux/TSteadyClock.h"
#include "platform/linux/TThreadRunner.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11MouseHook.h"
#include "platform/x11/TX11Pointer.h"
#include "support/QtApp.h"
#include "support/TXKeyboard.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <linux/input-event-codes.h>

namespace {

void PumpFor(int AMs) {
  QElapsedTimer Timer;
  Timer.start();
  while (Timer.elapsed() < AMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A private X server, another client that injects, and a recorder on the
// real hook and pointer.
class TX11RecordingTest : public ::testing::Test {
 protected:
  void Begin(std::vector<TXScreenSize> AScreens, TPoint AStart, bool AKeys = false) {
    FServer = std::make_unique<TXvfb>(std::move(AScreens));
    ASSERT_TRUE(FServer->IsRunning()) << FServer->Error();
    EnsureQtApp();
    Injector = XOpenDisplay(FServer->Display().c_str());
    ASSERT_NE(Injector, nullptr);
    XTestFakeMotionEvent(Injector, -1, AStart.X, AStart.Y, 0);
    XSync(Injector, False);
    QString Error;
    FConnection = TX11Connection::Open(FServer->DisplayName(), Error);
    ASSERT_TRUE(FConnection) << Error.toStdString();
    FPointer = std::make_unique<TX11Pointer>(*FConnection);
    Hook = std::make_unique<TX11MouseHook>(FClock, FServer->DisplayName());
    Library.Load(FAppData.MacrosFolder());
    Recorder = std::make_unique<TMacroRecorder>(*Hook, *FPointer, FClock, Library);
    Recorder->SetKeysRecorded(AKeys);
    ASSERT_EQ(Recorder->BeginRecording(), TMacroRecorder::srStarted);
    ASSERT_EQ(Recorder->State(), TRecorderState::rsRecording);
    ASSERT_TRUE(Hook->IsInstalled());
  }
  void TearDown() override {
    Recorder.reset();
    if (Injector) XCloseDisplay(Injector);
  }

  TTempAppData FAppData;
  std::unique_ptr<TXvfb> FServer;
  std::unique_ptr<TX11Connection> FConnection;
  std::unique_ptr<TX11Pointer> FPointer;
  TSteadyClock FClock;
  std::unique_ptr<TX11MouseHook> Hook;
  TMacroLibrary Library;
  std::unique_ptr<TMacroRecorder> Recorder;
  Display* Injector = nullptr;
};

TEST_F(TX11RecordingTest, InjectedInputBecomesTheSavedMacro) {
  Begin({{1280, 1024}, {1024, 768}}, {400, 300});

  const auto Click = [&](unsigned AButton) {
    XTestFakeButtonEvent(Injector, AButton, True, 0);
    XTestFakeButtonEvent(Injector, AButton, False, 0);
  };
  XTestFakeMotionEvent(Injector, -1, 400, 300, 0);  // where the recording began: dropped
  XTestFakeMotionEvent(Injector, -1, 410, 310, 0);
  Click(1);  // its moves repeat the last point and are dropped
  Click(8);
  XSync(Injector, False);
  PumpFor(300);
  XTestFakeMotionEvent(Injector, -1, 500, 320, 0);
  Click(3);
  XTestFakeMotionEvent(Injector, -1, 1500, 700, 0);  // on the second monitor
  XTestFakeButtonEvent(Injector, 2, True, 0);
  XSync(Injector, False);
  PumpFor(300);
  Recorder->EndRecording();
  EXPECT_FALSE(Hook->IsInstalled());
  // Let the middle button go again.
  XTestFakeButtonEvent(Injector, 2, False, 0);
  XSync(Injector, False);

  const TRecordedMacro& Macro = Recorder->SaveRecording(QDateTime::currentDateTime());
  ASSERT_EQ(Library.Count(), 1u);
  std::vector<TMacroMouseEvent> Events = Macro.Events();
  ASSERT_EQ(Events.size(), 8u);
  for (std::size_t I = 1; I < Events.size(); ++I)
    EXPECT_GE(Events[I].DeltaMs, Events[I - 1].DeltaMs);
  // The second burst came after a pause of 300 ms.
  EXPECT_GE(Events[3].DeltaMs - Events[2].DeltaMs, 250u);
  EXPECT_EQ(Macro.DurationMs(), Events.back().DeltaMs);
  for (TMacroMouseEvent& Event : Events) Event.DeltaMs = 0;
  const std::vector<TMacroMouseEvent> Expected = {
      {0, mekMove, 410, 310, -1},  {0, mekDown, 410, 310, 0},  {0, mekUp, 410, 310, 0},
      {0, mekMove, 500, 320, -1},  {0, mekDown, 500, 320, 1},  {0, mekUp, 500, 320, 1},
      {0, mekMove, 1500, 700, -1}, {0, mekDown, 1500, 700, 2},
  };
  EXPECT_EQ(Events, Expected);

  // The file on disk holds the same.
  ASSERT_TRUE(QFileInfo::exists(Macro.FileName()));
  const auto Read = TRecordedMacro::LoadFromFile(Macro.FileName());
  EXPECT_EQ(Read->Events(), Macro.Events());
}

// Events that reach the program together, because it was busy while they
// happened, keep the times the server gave them.
TEST_F(TX11RecordingTest, EventsReadInOneBatchKeepTheirOwnTimes) {
  Begin({{1280, 1024}}, {10, 20});
  PumpFor(100);

  // The events wait on the hook's socket while this thread sleeps between them.
  const int GapsMs[] = {0, 150, 300, 300};
  int X = 10;
  for (int Gap : GapsMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Gap));
    XTestFakeMotionEvent(Injector, -1, X += 10, 20, 0);
    XSync(Injector, False);
  }
  PumpFor(200);
  Recorder->EndRecording();

  const auto& Events = Recorder->Events();
  ASSERT_EQ(Events.size(), 4u);
  for (std::size_t I = 1; I < Events.size(); ++I) {
    SCOPED_TRACE(I);
    const std::int64_t Spacing = std::int64_t(Events[I].DeltaMs) - Events[I - 1].DeltaMs;
    EXPECT_GE(Spacing, GapsMs[I] - 5);
    EXPECT_LE(Spacing, GapsMs[I] + 60);
  }
}

// Typed and scrolled by another client while recording, then played back
// on the runner thread into a focused client of our own: the same keys and
// notches in the same order.
TEST_F(TX11RecordingTest, KeysAndTheWheelRecordedPlayBackTheSame) {
  Begin({{1280, 1024}}, {400, 300}, true);
  TXKeyboard Keyboard(FServer->Display());
  ASSERT_TRUE(Keyboard.IsOpen());
  ASSERT_TRUE(Keyboard.AutoRepeatOn());
  const auto Wheel = [&](unsigned AButton) {
    XTestFakeButtonEvent(Injector, AButton, True, 0);
    XTestFakeButtonEvent(Injector, AButton, False, 0);
    XSync(Injector, False);
  };
  ASSERT_TRUE(Keyboard.Tap("a"));
  ASSERT_TRUE(Keyboard.Tap("b", {"Shift_L"}));
  for (unsigned Button : {4u, 5u, 6u, 7u}) Wheel(Button);
  // Held past the repeat delay: one press and one release all the same.
  ASSERT_TRUE(Keyboard.Hold("c", {}, 1000));
  ASSERT_TRUE(Keyboard.Tap("Return"));
  PumpFor(300);
  Recorder->EndRecording();

  struct TKeyOrWheel {
    TMacroEventKind Kind;
    std::int32_t Button;
    bool operator==(const TKeyOrWheel&) const = default;
  };
  const auto WithoutMoves = [](const std::vector<TMacroMouseEvent>& AEvents) {
    std::vector<TKeyOrWheel> Kept;
    for (const TMacroMouseEvent& Event : AEvents)
      if (Event.Kind != mekMove) Kept.push_back({Event.Kind, Event.Button});
    return Kept;
  };
  const std::vector<TKeyOrWheel> Recorded = {
      {mekKeyDown, KEY_A},         {mekKeyUp, KEY_A},          {mekKeyDown, KEY_LEFTSHIFT},
      {mekKeyDown, KEY_B},         {mekKeyUp, KEY_B},          {mekKeyUp, KEY_LEFTSHIFT},
      {mekWheel, WheelNotch},      {mekWheel, -WheelNotch},    {mekHWheel, -WheelNotch},
      {mekHWheel, WheelNotch},     {mekKeyDown, KEY_C},        {mekKeyUp, KEY_C},
      {mekKeyDown, KEY_ENTER},     {mekKeyUp, KEY_ENTER},
  };
  EXPECT_EQ(WithoutMoves(Recorder->Events()), Recorded);
  const TRecordedMacro& Saved = Recorder->SaveRecording(QDateTime::currentDateTime());
  const auto Macro = TRecordedMacro::LoadFromFile(Saved.FileName());
  ASSERT_EQ(Macro->Events(), Saved.Events());

  // The held key would repeat at the client too.
  Keyboard.SetAutoRepeat(false);
  TXWatcher Watcher(FServer->Display());
  ASSERT_TRUE(Watcher.IsReady());
  Watcher.TakeFocus();
  QString Error;
  auto Sink = std::make_unique<TX11InputSink>(FServer->DisplayName(), Error);
  ASSERT_TRUE(Sink->IsOpen()) << Error.toStdString();
  TThreadRunner Runner(std::move(Sink));
  TMacroPlayer Player(Runner);
  bool Finished = false;
  Player.OnFinished = [&] { Finished = true; };
  Player.Play(*Macro, false, 1);
  QElapsedTimer Timer;
  Timer.start();
  while (!Finished && Timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Watcher.PumpFor(5);
  }
  ASSERT_TRUE(Finished);
  Watcher.PumpFor(200);

  // X keycodes and buttons as the client saw them.
  std::vector<std::pair<TXEventKind, int>> Seen;
  for (const TXPointerEvent& Event : Watcher.Events()) {
    if (Event.Kind == TXEventKind::xekKeyPress || Event.Kind == TXEventKind::xekKeyRelease)
      Seen.emplace_back(Event.Kind, Event.Keycode);
    else if (Event.Kind != TXEventKind::xekMotion)
      Seen.emplace_back(Event.Kind, Event.Button);
  }
  std::vector<std::pair<TXEventKind, int>> Expected;
  for (const TKeyOrWheel& Event : Recorded) {
    switch (Event.Kind) {
      case mekKeyDown:
        Expected.emplace_back(TXEventKind::xekKeyPress, Event.Button + 8);
        break;
      case mekKeyUp:
        Expected.emplace_back(TXEventKind::xekKeyRelease, Event.Button + 8);
        break;
      default: {
        const bool Vertical = Event.Kind == mekWheel;
        const int Button = Vertical ? (Event.Button > 0 ? 4 : 5) : (Event.Button < 0 ? 6 : 7);
        Expected.emplace_back(TXEventKind::xekPress, Button);
        Expected.emplace_back(TXEventKind::xekRelease, Button);
      }
    }
  }
  EXPECT_EQ(Seen, Expected);
  EXPECT_TRUE(Keyboard.KeysDown().empty());
}

}  // namespace
