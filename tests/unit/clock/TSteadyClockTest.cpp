// Real-time checks of the production clock. Bounds are loose on purpose:
// they tell a working timer from a broken one, not a precise one from a
// sloppy one (bench/ measures that).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <ctime>
#include <vector>

#include "platform/qt/TSteadyClock.h"
#include "support/QtApp.h"

namespace {

std::int64_t CpuTimeUs() {
  timespec Now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
  return std::int64_t(Now.tv_sec) * 1'000'000 + Now.tv_nsec / 1000;
}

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
  Clock.WaitUntil(StartUs + 5'000'000, [&] { return Ticks.size() >= 20; });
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
  Clock.Sleep(60);  // a blocked thread misses about twelve periods
  Clock.ProcessMessages();
  EXPECT_EQ(Count, 1);
  Timer->Stop();
}

TEST_F(TSteadyClockTest, StopAndRestartDropPendingTicks) {
  auto Timer = Clock.CreateTimer();
  int Count = 0;
  Timer->OnTimeout = [&] { ++Count; };
  Timer->Start(5);
  Clock.Sleep(20);
  Timer->Start(10'000);  // a new period from now; the expired ones are gone
  Clock.ProcessMessages();
  EXPECT_EQ(Count, 0);
  Timer->Start(5);
  Clock.Sleep(20);
  Timer->Stop();
  EXPECT_FALSE(Timer->IsActive());
  Clock.WaitUntil(Clock.NowUs() + 30'000, nullptr);
  EXPECT_EQ(Count, 0);
}

TEST_F(TSteadyClockTest, WaitUntilReachesItsDeadlineWithoutSpinning) {
  const std::int64_t StartUs = Clock.NowUs();
  const std::int64_t CpuBefore = CpuTimeUs();
  EXPECT_FALSE(Clock.WaitUntil(StartUs + 100'000, [] { return false; }));
  const std::int64_t Elapsed = Clock.NowUs() - StartUs;
  EXPECT_GE(Elapsed, 100'000);
  EXPECT_LT(Elapsed, 2'000'000);
  // A busy loop would burn about the whole 100 ms.
  EXPECT_LT(CpuTimeUs() - CpuBefore, 50'000);
}

TEST_F(TSteadyClockTest, WaitUntilReturnsWhenStopTurnsTrue) {
  bool Stop = false;
  QTimer::singleShot(20, [&] { Stop = true; });
  const std::int64_t StartUs = Clock.NowUs();
  EXPECT_TRUE(Clock.WaitUntil(StartUs + 30'000'000, [&] { return Stop; }));
  EXPECT_LT(Clock.NowUs() - StartUs, 10'000'000);
}

TEST_F(TSteadyClockTest, WaitUntilHandlesEventsWhileWaiting) {
  int Fired = 0;
  QTimer::singleShot(5, [&] { ++Fired; });
  Clock.WaitUntil(Clock.NowUs() + 200'000, nullptr);
  EXPECT_EQ(Fired, 1);
}

TEST_F(TSteadyClockTest, WaitUntilAPastDeadlineStillHandlesPendingEvents) {
  int Fired = 0;
  QTimer::singleShot(0, [&] { ++Fired; });
  EXPECT_FALSE(Clock.WaitUntil(Clock.NowUs() - 1000, nullptr));
  EXPECT_EQ(Fired, 1);
}

TEST_F(TSteadyClockTest, SleepBlocksWithoutHandlingEvents) {
  int Fired = 0;
  QTimer::singleShot(0, [&] { ++Fired; });
  const std::int64_t StartUs = Clock.NowUs();
  Clock.Sleep(30);
  EXPECT_GE(Clock.NowUs() - StartUs, 30'000);
  EXPECT_EQ(Fired, 0);
  Clock.ProcessMessages();
  EXPECT_EQ(Fired, 1);
}

TEST_F(TSteadyClockTest, TickCountFollowsTheMonotonicClock) {
  const std::uint32_t Before = Clock.GetTickCount();
  Clock.Sleep(20);
  const std::uint32_t After = Clock.GetTickCount();
  EXPECT_GE(std::uint32_t(After - Before), 20u);
  EXPECT_LT(std::uint32_t(After - Before), 5000u);
}

}  // namespace
