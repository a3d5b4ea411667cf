// Playback at another speed on the virtual clock: every wait divided by the
// factor, to the microsecond, without drift over a long macro; positions,
// buttons and the number of runs unchanged.
#include <gtest/gtest.h>

#include "platform/TEventLoopRunner.h"
#include "macros/TMacroPlayer.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

using TTimesUs = std::vector<std::int64_t>;

class TPlaybackSpeedTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  TTimesUs PlayAt(std::int32_t APercent, const std::vector<TMacroMouseEvent>& AEvents,
                  std::int32_t ARuns = 1) {
    Macro.Events() = AEvents;
    Player.SetSpeedPercent(APercent);
    Player.Play(Macro, false, ARuns);
    Clock.Advance(1'000'000);
    TTimesUs Times;
    for (const auto& Entry : Input.Log) Times.push_back(Entry.AtUs);
    return Times;
  }

  TFakeClock Clock;
  TFakeInputSink Input{Clock};
  TEventLoopRunner Runner{Clock, Input};
  TMacroPlayer Player{Runner};
  TRecordedMacro Macro;
};

TEST_F(TPlaybackSpeedTest, EveryWaitIsDividedByTheFactor) {
  const std::vector<TMacroMouseEvent> Events = {
      {100, mekMove, 1, 2, -1}, {300, mekMove, 3, 4, -1}, {1000, mekMove, 5, 6, -1}};
  const struct {
    std::int32_t Percent;
    TTimesUs Expected;
  } Cases[] = {
      {100, {100'000, 300'000, 1'000'000}},
      {25, {400'000, 1'200'000, 4'000'000}},
      {50, {200'000, 600'000, 2'000'000}},
      {200, {50'000, 150'000, 500'000}},
      {400, {25'000, 75'000, 250'000}},
      // Typed values: a third of a microsecond is carried, never lost.
      {300, {33'333, 100'000, 333'333}},
      {10, {1'000'000, 3'000'000, 10'000'000}},
      {1000, {10'000, 30'000, 100'000}},
      {137, {72'992, 218'978, 729'927}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Percent);
    Input.Clear();
    const std::int64_t Start = Clock.NowUs();
    TTimesUs Times;
    for (std::int64_t At : PlayAt(Case.Percent, Events)) Times.push_back(At - Start);
    EXPECT_EQ(Times, Case.Expected);
  }
}

TEST_F(TPlaybackSpeedTest, ALongMacroDoesNotDriftAtAnySpeed) {
  // 3000 events a millisecond apart: each scaled wait has a remainder.
  std::vector<TMacroMouseEvent> Events;
  for (std::uint32_t I = 1; I <= 3000; ++I) Events.push_back({I, mekMove, 1, 1, -1});
  for (std::int32_t Percent : {30, 70, 300, 700}) {
    SCOPED_TRACE(Percent);
    Input.Clear();
    const std::int64_t Start = Clock.NowUs();
    const TTimesUs Times = PlayAt(Percent, Events, 2);
    ASSERT_EQ(Times.size(), 6000u);
    // Each event is due at its offset divided by the factor, rounded down,
    // and the second run goes on from where the first one ended.
    const std::int64_t RunUs = 3000LL * 100'000 / Percent;
    EXPECT_EQ(Times[2999] - Start, RunUs);
    EXPECT_EQ(Times[1499] - Start, 1500LL * 100'000 / Percent);
    EXPECT_EQ(Times[5999] - Start, 6000LL * 100'000 / Percent);
  }
}

TEST_F(TPlaybackSpeedTest, PositionsAndButtonsStayAsRecorded) {
  PlayAt(400, {{100, mekDown, 7, 8, 1}, {200, mekUp, 9, 10, 1}});
  EXPECT_EQ(Input.Inputs(), (std::vector<TSentInput>{
                                TSentInput::Move(7, 8), TSentInput::Press(TMouseButton::mbRight),
                                TSentInput::Move(9, 10), TSentInput::Release(TMouseButton::mbRight)}));
}

TEST_F(TPlaybackSpeedTest, AnOddSpeedPlaysAtTheNormalOne) {
  for (std::int32_t Percent : {9, 0, -100, 1001, 2147483647}) {
    SCOPED_TRACE(Percent);
    Player.SetSpeedPercent(Percent);
    EXPECT_EQ(Player.SpeedPercent(), 100);
  }
  Player.SetSpeedPercent(10);
  EXPECT_EQ(Player.SpeedPercent(), 10);
  Input.Clear();
  const std::int64_t Start = Clock.NowUs();
  const TTimesUs Times = PlayAt(5000, {{250, mekMove, 1, 1, -1}});
  ASSERT_EQ(Times.size(), 1u);
  EXPECT_EQ(Times[0] - Start, 250'000);
}

TEST_F(TPlaybackSpeedTest, AChangeDuringPlaybackWaitsForTheNextPlay) {
  Macro.Events() = {{1000, mekMove, 1, 1, -1}};
  Player.SetSpeedPercent(200);
  Player.Play(Macro, false, 1);
  Player.SetSpeedPercent(25);
  Clock.Advance(10'000);
  ASSERT_EQ(Input.Log.size(), 1u);
  EXPECT_EQ(Input.Log[0].AtUs, 500'000);
}

}  // namespace
