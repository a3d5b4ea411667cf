// Real-time checks of the production clock. Bounds are loose on purpose:
// they tell a working timer from a broken one, not a precise one from a
// sloppy one (bench/ measures that).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/TSteadyClock.h"
#include "support/QtApp.h"

namespace {

std::int64_t CpuTimeUs() {
  timespec Now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
  return std::int64_t(Now.tv_sec) * 1'000'000 + Now.tv_nsec / 1000;
}

// Keeps the thread busy without handling any event, as a long handler would.
void BlockFor(int AMs) {
  const std::int64_t NsNow = [] {
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return std::int64_t(Now.tv_sec) * 1'000'000'000 + Now.tv_nsec;
  }();
  const std::int64_t Until = NsNow + std::int64_t(AMs) * 1'000'000;
  const timespec Deadline{static_cast<time_t>(Until / 1'000'000'000),
                          static_cast<long>(Until % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &Deadline, nullptr) != 0) {
  }
}

// Handles events, sleeping between them, until ADone holds or ATimeoutMs
// pass; a guard timer wakes the wait, so this never spins.
bool RunEventsUntil(const std::function<bool()>& ADone, int ATimeoutMs) {
  bool TimedOut = false;
  QTimer Guard;
  Guard.setSingleShot(true);
  QObject::connect(&Guard, &QTimer::timeout, [&] { TimedOut = true; });
  Guard.start(ATimeoutMs);
  for (;;) {
    if (ADone && ADone()) return true;
    if (TimedOut) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void RunEventsFor(int AMs) { RunEventsUntil(nullptr, AMs); }

class TSteadyClockTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  TSteadyClock Clock;
};

TEST_F(TSteadyClockTest, TimerTicksOnItsGridAndNeverEarly) {
  auto Timer = Clock.CreateTimer();
  std::vector<std::int64_t> Ticks;
  Timer->OnTimeout = [&] { Ticks.push_back(Clock.NowUs()); };
  const std::int64_t StartUs = Clock.NowUs();
  Timer->Start(5);
  EXPECT_TRUE(Timer->IsActive());
  RunEventsUntil([&] { return Ticks.size() >= 20; }, 5000);
  Timer->Stop();
  ASSERT_EQ(Ticks.size(), 20u);
  for (std::size_t I = 0; I < Ticks.size(); ++I)
    EXPECT_GE(Ticks[I] - StartUs, std::int64_t(I + 1) * 5000 - 100) << "tick " << I;
  EXPECT_LT(Ticks.back() - StartUs, 1'000'000);
}

TEST_F(TSteadyClockTest, MissedTicksComeOutAsOne) {
  auto Timer = Clock.CreateTimer();
  int Count = 0;
  Timer->OnTimeout = [&] { ++Count; };
  Timer->Start(5);
  BlockFor(60);  // a blocked thread misses about twelve periods
  QCoreApplication::processEvents();
  EXPECT_EQ(Count, 1);
  Timer->Stop();
}

TEST_F(TSteadyClockTest, StopAndRestartDropPendingTicks) {
  auto Timer = Clock.CreateTimer();
  int Count = 0;
  Timer->OnTimeout = [&] { ++Count; };
  Timer->Start(5);
  BlockFor(20);
  Timer->Start(10'000);  // a new period from now; the expired ones are gone
  QCoreApplication::processEvents();
  EXPECT_EQ(Count, 0);
  Timer->Start(5);
  BlockFor(20);
  Timer->Stop();
  EXPECT_FALSE(Timer->IsActive());
  RunEventsFor(30);
  EXPECT_EQ(Count, 0);
}

TEST_F(TSteadyClockTest, DeadlineTimerFiresAsArmedLast) {
  // Each case arms one timer at the start (time 0 of the case) and then
  // watches it for 150 ms.
  struct TCase {
    const char* Name;
    std::function<void(TTimerSource&, std::int64_t ANowUs)> Arm;
    std::size_t Fires;
    std::int64_t EarliestUs;  // of the first firing, from the case's start
    std::int64_t LatestUs;
  };
  const TCase Cases[] = {
      {"fires once at its deadline", [](TTimerSource& T, std::int64_t N) { T.StartAt(N + 20'000); },
       1, 20'000, 120'000},
      {"a past deadline fires at once",
       [](TTimerSource& T, std::int64_t N) { T.StartAt(N - 1000); }, 1, 0, 50'000},
      // Zero on a timerfd would mean disarmed.
      {"the clock's origin is a past deadline", [](TTimerSource& T, std::int64_t) { T.StartAt(0); },
       1, 0, 50'000},
      {"re-arming later replaces the deadline",
       [](TTimerSource& T, std::int64_t N) {
         T.StartAt(N + 10'000);
         T.StartAt(N + 60'000);
       },
       1, 60'000, 140'000},
      {"re-arming earlier replaces the deadline",
       [](TTimerSource& T, std::int64_t N) {
         T.StartAt(N + 10'000'000);
         T.StartAt(N + 20'000);
       },
       1, 20'000, 120'000},
      {"a deadline ends a periodic timer",
       [](TTimerSource& T, std::int64_t N) {
         T.Start(5);
         T.StartAt(N + 30'000);
       },
       1, 30'000, 130'000},
      {"a period replaces a deadline",
       [](TTimerSource& T, std::int64_t N) {
         T.StartAt(N + 10'000);
         T.Start(10'000);
       },
       0, 0, 0},
      {"Stop cancels a pending deadline",
       [](TTimerSource& T, std::int64_t N) {
         T.StartAt(N + 20'000);
         T.Stop();
       },
       0, 0, 0},
      {"Stop cancels a deadline already expired but not yet handled",
       [](TTimerSource& T, std::int64_t N) {
         T.StartAt(N - 1000);
         BlockFor(5);
         T.Stop();
       },
       0, 0, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Timer = Clock.CreateTimer();
    std::vector<std::int64_t> Fired;
    Timer->OnTimeout = [&] { Fired.push_back(Clock.NowUs()); };
    const std::int64_t StartUs = Clock.NowUs();
    C.Arm(*Timer, StartUs);
    // Never from inside the call that arms it.
    EXPECT_TRUE(Fired.empty());
    RunEventsFor(150);
    Timer->Stop();
    ASSERT_EQ(Fired.size(), C.Fires);
    if (C.Fires == 0) continue;
    EXPECT_GE(Fired[0] - StartUs, C.EarliestUs);
    EXPECT_LT(Fired[0] - StartUs, C.LatestUs);
  }
}

TEST_F(TSteadyClockTest, DeadlineTimerIsInactiveOnceFiredAndCanBeArmedFromItsHandler) {
  // The way playback runs: each step armed from the handler of the one
  // before, at the previous due time plus a wait, so steps never drift.
  auto Timer = Clock.CreateTimer();
  std::vector<std::int64_t> Fired;
  std::vector<bool> ActiveInHandler;
  const std::int64_t StartUs = Clock.NowUs();
  std::int64_t DueUs = StartUs + 5000;
  Timer->OnTimeout = [&] {
    Fired.push_back(Clock.NowUs());
    ActiveInHandler.push_back(Timer->IsActive());
    if (Fired.size() < 20) {
      DueUs += 5000;
      Timer->StartAt(DueUs);
    }
  };
  Timer->StartAt(DueUs);
  EXPECT_TRUE(Timer->IsActive());
  RunEventsUntil([&] { return Fired.size() >= 20; }, 5000);
  ASSERT_EQ(Fired.size(), 20u);
  EXPECT_FALSE(Timer->IsActive());
  for (std::size_t I = 0; I < Fired.size(); ++I) {
    EXPECT_GE(Fired[I] - StartUs, std::int64_t(I + 1) * 5000) << "step " << I;
    EXPECT_FALSE(ActiveInHandler[I]) << "step " << I;
  }
  EXPECT_LT(Fired.back() - StartUs, 1'000'000);
  RunEventsFor(30);
  EXPECT_EQ(Fired.size(), 20u);
}

TEST_F(TSteadyClockTest, DeadlineIsReachedWithoutSpinning) {
  auto Timer = Clock.CreateTimer();
  std::int64_t FiredUs = 0;
  Timer->OnTimeout = [&] { FiredUs = Clock.NowUs(); };
  const std::int64_t StartUs = Clock.NowUs();
  const std::int64_t CpuBefore = CpuTimeUs();
  Timer->StartAt(StartUs + 100'000);
  EXPECT_TRUE(RunEventsUntil([&] { return FiredUs != 0; }, 5000));
  const std::int64_t Elapsed = FiredUs - StartUs;
  EXPECT_GE(Elapsed, 100'000);
  EXPECT_LT(Elapsed, 2'000'000);
  // A busy loop would burn about the whole 100 ms.
  EXPECT_LT(CpuTimeUs() - CpuBefore, 50'000);
}

TEST_F(TSteadyClockTest, EventsAreHandledWhileADeadlineIsPending) {
  auto Timer = Clock.CreateTimer();
  std::vector<std::string> Order;
  Timer->OnTimeout = [&] { Order.push_back("deadline"); };
  Timer->StartAt(Clock.NowUs() + 200'000);
  QTimer::singleShot(5, [&] { Order.push_back("event"); });
  // A stop request that comes as an event ends the wait early.
  QTimer::singleShot(20, [&] { Timer->Stop(); });
  RunEventsFor(300);
  EXPECT_EQ(Order, (std::vector<std::string>{"event"}));
  EXPECT_FALSE(Timer->IsActive());
}

TEST_F(TSteadyClockTest, TickCountFollowsTheMonotonicClock) {
  const std::int64_t EarlierUs = Clock.NowUs();
  const std::uint32_t Before = Clock.GetTickCount();
  const std::int64_t LaterUs = Clock.NowUs();
  BlockFor(20);
  const std::uint32_t After = Clock.GetTickCount();
  EXPECT_GE(std::uint32_t(After - Before), 20u);
  EXPECT_LT(std::uint32_t(After - Before), 5000u);
  // One clock: ticks are NowUs in milliseconds, cut to 32 bits (the mouse
  // hook puts event times on this scale).
  EXPECT_LE(std::uint32_t(Before - static_cast<std::uint32_t>(EarlierUs / 1000)),
            std::uint32_t(LaterUs / 1000 - EarlierUs / 1000));
}

}  // namespace
