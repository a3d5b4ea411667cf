// The libei connection's own thread: its timers, and input sent from it and
// from the window's thread, as the test EIS server receives it.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QThread>
#include <atomic>

#include "eis/TEisHarness.h"
#include "platform/eis/TEisRunner.h"

namespace {

using TLines = std::vector<std::string>;

// The runner's timers alone, with no connection behind them.
struct TNoInput : TInputSink {
  void MoveTo(TPoint) override {}
  void Press(TMouseButton) override {}
  void Release(TMouseButton) override {}
};

TEST(EisRunner, TimersFireOnTheRunnersThreadWithItsLockHeld) {
  EnsureQtApp();
  TEisRunner Runner;
  TNoInput Input;
  Runner.SetInput(Input);
  std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
  std::atomic<int> Fired{0};
  std::atomic<bool> OnRunnerThread{false};
  Timer->OnTimeout = [&] {
    OnRunnerThread = Runner.OnThread();
    ++Fired;
  };
  {
    // A deadline long past, armed with the lock held: nothing fires until
    // the lock is let go.
    const auto Lock = Runner.Lock();
    Timer->StartAt(Runner.Clock().NowUs() - 1000000);
    EXPECT_TRUE(Timer->IsActive());
    SpinFor(50);
    EXPECT_EQ(Fired, 0);
  }
  ASSERT_TRUE(SpinUntil([&] { return Fired == 1; }));
  EXPECT_TRUE(OnRunnerThread);
  SpinFor(30);
  EXPECT_EQ(Fired, 1);  // once
  {
    const auto Lock = Runner.Lock();
    EXPECT_FALSE(Timer->IsActive());
    Timer->Start(5);
  }
  ASSERT_TRUE(SpinUntil([&] { return Fired >= 4; }));
  {
    const auto Lock = Runner.Lock();
    Timer->Stop();
  }
  const int Stopped = Fired;
  SpinFor(40);
  EXPECT_EQ(Fired, Stopped);
}

TEST(EisRunner, ATimerEndedBeforeItsDeadlineNeverFires) {
  EnsureQtApp();
  TEisRunner Runner;
  TNoInput Input;
  Runner.SetInput(Input);
  std::atomic<int> Fired{0};
  // The thread busy elsewhere while the timer comes and goes.
  std::atomic<bool> Busy{true}, Blocked{false};
  Runner.Post([&] {
    Blocked = true;
    while (Busy) QThread::msleep(1);
  });
  ASSERT_TRUE(SpinUntil([&] { return bool(Blocked); }));
  {
    std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
    Timer->OnTimeout = [&] { ++Fired; };
    const auto Lock = Runner.Lock();
    Timer->StartAt(0);  // due at once
  }
  Busy = false;
  SpinFor(50);
  EXPECT_EQ(Fired, 0);
}

TEST(EisRunner, ReportsRunOnTheThreadThatMadeTheRunner) {
  EnsureQtApp();
  TEisRunner Runner;
  QThread* Reported = nullptr;
  Runner.Post([&] { Runner.Report([&] { Reported = QThread::currentThread(); }); });
  ASSERT_TRUE(SpinUntil([&] { return Reported != nullptr; }));
  EXPECT_EQ(Reported, QThread::currentThread());
}

TEST(EisRunnerInput, ASessionOnTheRunnersThreadAndAStopFromTheWindowKeepTheirOrder) {
  TEisHarness H;
  ASSERT_TRUE(H.Prepare());
  ASSERT_EQ(H.EventsAfter(1), TLines{"start"});
  TEisRunner& Runner = H.Sink->Runner();
  TInputSink& Input = Runner.Input();
  std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
  std::atomic<int> Ticks{0};
  Timer->OnTimeout = [&] {
    // Sent on the spot, from the connection's own thread.
    Input.MoveTo({10 + Ticks, 20});
    Input.Press(TMouseButton::mbLeft);
    Input.Release(TMouseButton::mbLeft);
    Input.PressKey(KEY_LEFTSHIFT);
    ++Ticks;
  };
  {
    const auto Lock = Runner.Lock();
    Timer->Start(2);
  }
  ASSERT_TRUE(SpinUntil([&] { return Ticks >= 2; }));
  {
    // The window stops it: a release from its thread goes out after the
    // tick's events.
    const auto Lock = Runner.Lock();
    Timer->Stop();
    Input.ReleaseKey(KEY_LEFTSHIFT);
  }
  const int Done = Ticks;
  TLines Expected{"start"};
  for (int I = 0; I < Done; ++I)
    for (const std::string& Line : {"abs " + std::to_string(10 + I) + ",20", std::string("272 down"),
                                    std::string("272 up"), std::string("key 42 down")})
      Expected.push_back(Line);
  Expected.push_back("key 42 up");
  EXPECT_EQ(H.EventsAfter(Expected.size()), Expected);
  Timer.reset();
}

TEST(EisRunnerInput, AMoveRefusedOnTheRunnersThreadIsReportedOnTheSinksThread) {
  TEisHarness H;
  ASSERT_TRUE(H.Prepare());
  QThread* ReportedOn = nullptr;
  H.Sink->OnFailure = [&](TInputFailure AFailure, const QString&) {
    if (AFailure == TInputFailure::ifPositionRefused) ReportedOn = QThread::currentThread();
  };
  TEisRunner& Runner = H.Sink->Runner();
  Runner.Post([&] {
    Runner.Input().MoveTo({-5, -5});
    Runner.Input().Press(TMouseButton::mbLeft);  // would land elsewhere: not sent
    Runner.Input().PressKey(KEY_A);              // keys do not depend on the pointer
  });
  ASSERT_TRUE(SpinUntil([&] { return ReportedOn != nullptr; }));
  EXPECT_EQ(ReportedOn, QThread::currentThread());
  EXPECT_EQ(H.EventsAfter(2), (TLines{"start", "key 30 down"}));
  EXPECT_TRUE(H.Sink->IsReady());
}

}  // namespace
