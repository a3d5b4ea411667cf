// A recording through the real RECORD hook: input injected with XTest by
// another client becomes the saved macro, with the duplicate moves dropped,
// the wheel and side buttons left out, and every event timed by the server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>
#include <memory>
#include <thread>

#include "macros/TMacroLibrary.h"
#include "macros/TMacroRecorder.h"
#include "platform/linux/TSteadyClock.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11MouseHook.h"
#include "platform/x11/TX11Pointer.h"
#include "support/QtApp.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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
  void Begin(std::vector<TXScreenSize> AScreens, TPoint AStart) {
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
  Click(4);
  Click(5);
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

}  // namespace
