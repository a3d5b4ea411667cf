/*
 * Checks when a TTimer ticks as it is enabled, disabled and given new intervals, all on a virtual
 * clock, so the expected times are exact. Handlers log the clock's time, the test moves the clock
 * with Advance, and the log is compared with a list. The scenario table acts on the timer from
 * outside its handler; two further tests act from inside it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/TTimer.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

// A timer on the virtual clock that logs the time of every tick.
class TTimerSemantics : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    Timer.OnTimer = [this] { Ticks.push_back(Clock.NowMs()); };
  }
  // Must stay above Timer, which is built on this clock and has to be destroyed before it.
  TFakeClock Clock;
  TTimer Timer{Clock, 100};
  std::vector<std::int64_t> Ticks;
};

struct TTimerStep {
  std::int64_t AtMs;
  std::function<void(TTimer&)> Action;
};

struct TTimerScenario {
  const char* Name;
  std::vector<TTimerStep> Steps;
  std::vector<std::int64_t> Expected;  // tick times within the first 500 ms
};

auto Enable() {
  return [](TTimer& ATimer) { ATimer.SetEnabled(true); };
}
auto Disable() {
  return [](TTimer& ATimer) { ATimer.SetEnabled(false); };
}
// AMs is captured by value because the step runs long after this call has returned.
auto Interval(std::uint32_t AMs) {
  return [AMs](TTimer& ATimer) { ATimer.SetInterval(AMs); };
}

TEST_F(TTimerSemantics, FollowsMessageLoopTimerRules) {
  // Steps with the same time must run in the order listed. In the last scenario 60 and then 100
  // restart the period at 150, giving 250; the other way round, 100 would change nothing and 60
  // would give 210.
  const TTimerScenario Scenarios[] = {
      {"periodic", {{0, Enable()}}, {100, 200, 300, 400, 500}},
      {"an equal interval keeps the period",
       {{0, Enable()}, {150, Interval(100)}},
       {100, 200, 300, 400, 500}},
      {"a different interval restarts from that moment",
       {{0, Enable()}, {150, Interval(50)}},
       {100, 200, 250, 300, 350, 400, 450, 500}},
      {"enabling an enabled timer changes nothing",
       {{0, Enable()}, {150, Enable()}},
       {100, 200, 300, 400, 500}},
      {"disabling stops, enabling starts a new period",
       {{0, Enable()}, {250, Disable()}, {330, Enable()}},
       {100, 200, 430}},
      {"an interval set while disabled starts nothing", {{0, Interval(30)}}, {}},
      {"the interval set while disabled is used on enabling",
       {{0, Interval(30)}, {400, Enable()}},
       {430, 460, 490}},
      {"interval 0 keeps an enabled timer silent",
       {{0, Interval(0)}, {0, Enable()}, {300, Interval(100)}},
       {400, 500}},
      {"a change and a change back restarts",
       {{0, Enable()}, {150, Interval(60)}, {150, Interval(100)}},
       {100, 250, 350, 450}},
  };
  for (const auto& Scenario : Scenarios) {
    TFakeClock ScenarioClock;
    TTimer ScenarioTimer(ScenarioClock, 100);
    std::vector<std::int64_t> Got;
    ScenarioTimer.OnTimer = [&] { Got.push_back(ScenarioClock.NowMs()); };
    // All steps are queued before the single Advance, which then plays steps and ticks together in
    // time order.
    for (const auto& Step : Scenario.Steps)
      ScenarioClock.At(Step.AtMs,
                       [&ScenarioTimer, Action = Step.Action] { Action(ScenarioTimer); });
    ScenarioClock.Advance(500);
    EXPECT_EQ(Got, Scenario.Expected) << Scenario.Name;
  }
}

TEST_F(TTimerSemantics, ReArmingInsideTheHandlerKeepsTheRhythm) {
  // What the click timer does on every tick: the same interval, enabled again.
  Timer.OnTimer = [this] {
    Ticks.push_back(Clock.NowMs());
    Timer.SetInterval(100);
    Timer.SetEnabled(true);
  };
  Timer.SetEnabled(true);
  Clock.Advance(350);
  EXPECT_EQ(Ticks, (std::vector<std::int64_t>{100, 200, 300}));
}

TEST_F(TTimerSemantics, ANewIntervalInsideTheHandlerCountsFromTheEndOfTheHandler) {
  // A handler that is busy for 30 ms (a held click), then draws another interval.
  Timer.OnTimer = [this] {
    // Logged before the block, so the list holds the start of each handler run.
    Ticks.push_back(Clock.NowMs());
    Clock.Block(30);
    // Switching between 100 and 120 makes each call a real change; an equal interval would not
    // restart the period.
    Timer.SetInterval(Timer.Interval() == 100 ? 120 : 100);
  };
  Timer.SetEnabled(true);
  Clock.Advance(400);
  // 100, then +30 +120 = 250, then +30 +100 = 380.
  EXPECT_EQ(Ticks, (std::vector<std::int64_t>{100, 250, 380}));
}

TEST_F(TTimerSemantics, ReportsItsState) {
  EXPECT_FALSE(Timer.Enabled());
  EXPECT_EQ(Timer.Interval(), 100u);
  Timer.SetEnabled(true);
  // A new interval must not switch the timer off.
  Timer.SetInterval(250);
  EXPECT_TRUE(Timer.Enabled());
  EXPECT_EQ(Timer.Interval(), 250u);
  Timer.SetEnabled(false);
  EXPECT_FALSE(Timer.Enabled());
}

}  // namespace
