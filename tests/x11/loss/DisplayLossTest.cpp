// The X11 backend when its server dies: every connection of ours reports the
// loss instead of letting Xlib end the process, the first report reaches the
// watch once, on its own thread, and nothing blocks or spins afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "platform/linux/TDisplayLoss.h"
#include "platform/linux/TSteadyClock.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11Hotkeys.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11MouseHook.h"
#include "platform/x11/TX11Pointer.h"
#include "support/QtApp.h"
#include "support/TXvfb.h"

namespace {

constexpr int TimeoutMs = 10000;

struct TLossCall {
  TDisplayServer Server;
  QString Name;
  std::thread::id Thread;
};

// A watch that records its calls instead of ending the program.
class TRecordingWatch {
 public:
  TRecordingWatch()
      : FWatch([this](TDisplayServer AServer, const QString& AName) {
          FCalls.push_back({AServer, AName, std::this_thread::get_id()});
        }) {}
  const std::vector<TLossCall>& Calls() const { return FCalls; }
  bool Reported() const { return FWatch.Reported(); }

 private:
  std::vector<TLossCall> FCalls;
  TDisplayLoss FWatch;
};

bool PumpUntil(const std::function<bool()>& ACondition, int ATimeoutMs = TimeoutMs) {
  QElapsedTimer Clock;
  Clock.start();
  while (!ACondition()) {
    if (Clock.elapsed() > ATimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Sleeps between events, so that what runs shows in the CPU time.
void PumpFor(int AMs) {
  QEventLoop Loop;
  QTimer::singleShot(AMs, &Loop, &QEventLoop::quit);
  Loop.exec();
}

// Clicks as fast as the sink takes them, on a thread of its own (as the
// session runner does), until the sink says its server is gone.
class TClickingThread {
 public:
  explicit TClickingThread(TX11InputSink& ASink) : FSink(ASink) {
    FThread = std::thread([this] {
      while (!FQuit && FSink.IsUsable()) {
        FSink.BeginBatch();
        FSink.MoveTo({100, 100});
        FSink.Press(TMouseButton::mbLeft);
        FSink.Release(TMouseButton::mbLeft);
        FSink.EndBatch();
        ++FClicks;
      }
      FStopped = true;
    });
  }
  ~TClickingThread() {
    FQuit = true;
    FThread.join();
  }
  bool Stopped() const { return FStopped; }
  long Clicks() const { return FClicks; }

 private:
  TX11InputSink& FSink;
  std::atomic<bool> FQuit{false};
  std::atomic<bool> FStopped{false};
  std::atomic<long> FClicks{0};
  std::thread FThread;
};

}  // namespace

// The runner's case: the only connection that sees the loss is on another
// thread. It goes quiet at once; the watch hears of it on its own thread.
TEST(TX11DisplayLoss, ASinkOnAnotherThreadStopsAndTheWatchHearsOnItsOwnThread) {
  EnsureQtApp();
  TXvfb Server;
  ASSERT_TRUE(Server.IsRunning()) << Server.Error();
  const QString Name = Server.DisplayName();
  TRecordingWatch Watch;
  QString Error;
  TX11InputSink Sink(Name, Error);
  ASSERT_TRUE(Sink.IsUsable()) << Error.toStdString();
  {
    TClickingThread Clicking(Sink);
    ASSERT_TRUE(PumpUntil([&] { return Clicking.Clicks() > 100; }));
    Server.Kill();
    // Without a turn of the event loop, so the report stays queued.
    for (int Waited = 0; Waited < TimeoutMs && !Clicking.Stopped(); Waited += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(Clicking.Stopped()) << "the sink kept sending";
  }
  EXPECT_FALSE(Sink.IsUsable());
  EXPECT_TRUE(Watch.Reported());
  // Queued to the watch's thread, not run inside Xlib on the sender's.
  EXPECT_TRUE(Watch.Calls().empty());
  ASSERT_TRUE(PumpUntil([&] { return !Watch.Calls().empty(); }));
  EXPECT_EQ(Watch.Calls().front().Server, TDisplayServer::dsX11);
  EXPECT_EQ(Watch.Calls().front().Name, Name);
  EXPECT_EQ(Watch.Calls().front().Thread, std::this_thread::get_id());
  // Calls after the loss return at once.
  Sink.BeginBatch();
  Sink.Press(TMouseButton::mbLeft);
  Sink.EndBatch();
  Sink.Sync();
}

// Every kind of connection the program opens, all at once: the sink on a
// thread, hotkeys and the mouse hook read from the event loop, the queries'
// connection. Whichever notices first, one call reaches the watch; the
// process lives on, no socket notifier spins on the closed sockets, and
// every object goes without a hang.
TEST(TX11DisplayLoss, EveryConnectionReportsAndTheWatchHearsOnce) {
  EnsureQtApp();
  TXvfb Server;
  ASSERT_TRUE(Server.IsRunning()) << Server.Error();
  const QString Name = Server.DisplayName();
  TRecordingWatch Watch;
  QString Error;
  auto Sink = std::make_unique<TX11InputSink>(Name, Error);
  ASSERT_TRUE(Sink->IsUsable()) << Error.toStdString();
  auto Hotkeys = std::make_unique<TX11Hotkeys>(Name, Error);
  ASSERT_TRUE(Hotkeys->IsOpen()) << Error.toStdString();
  ASSERT_TRUE(Hotkeys->Register(1001, TKeyCombination{TKey::keyS, kmControl | kmShift}));
  TSteadyClock Clock;
  auto Hook = std::make_unique<TX11MouseHook>(Clock, Name);
  long Hooked = 0;
  ASSERT_TRUE(Hook->Install([&Hooked](const TMouseEvent&) { ++Hooked; }));
  auto Queries = TX11Connection::Open(Name, Error);
  ASSERT_TRUE(Queries);
  TX11Pointer Pointer(*Queries);
  {
    TClickingThread Clicking(*Sink);
    // The hook sees the sink's clicks: every connection is busy.
    ASSERT_TRUE(PumpUntil([&] { return Hooked > 100; }));
    Server.Kill();
    ASSERT_TRUE(PumpUntil([&] { return Clicking.Stopped() && !Watch.Calls().empty(); }));
  }
  TPoint Where;
  EXPECT_FALSE(Pointer.GetCursorPos(Where));
  EXPECT_TRUE(Queries->IsLost());
  // Long enough for a second call or a notifier that spins on a closed
  // socket to show (such a spin takes a third of a core; idle is far below
  // a millisecond).
  const auto CpuBefore = std::clock();
  PumpFor(300);
  const double CpuMs = 1000.0 * double(std::clock() - CpuBefore) / CLOCKS_PER_SEC;
  EXPECT_LT(CpuMs, 30.0) << "something spins on the closed sockets";
  ASSERT_EQ(Watch.Calls().size(), 1u);
  EXPECT_EQ(Watch.Calls().front().Name, Name);
  EXPECT_FALSE(Hotkeys->Register(1002, TKeyCombination{TKey::keyX, kmControl | kmShift}));
  Hook->Remove();
  EXPECT_FALSE(Hook->IsInstalled());
  Hook.reset();
  Hotkeys.reset();
  Sink.reset();
  Queries.reset();
}
