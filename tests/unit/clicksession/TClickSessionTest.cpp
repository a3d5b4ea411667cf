// The click session on the virtual clock: rhythm, repeat limit, start delay,
// jitter, what each click sends, and held clicks that never block.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ClickTiming.h"
#include "engine/TClickSession.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

using TIn = TSentInput;
constexpr auto Left = TMouseButton::mbLeft;
constexpr auto Right = TMouseButton::mbRight;
constexpr auto Middle = TMouseButton::mbMiddle;

// Options() only edits the fixture's own set; the session learns of a change through Apply(),
// which Start() calls first. Time moves only when a test advances the fake clock, so every
// expected moment is exact.
class TClickSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }

  TClickOptions& Options() { return FOptions; }
  void Apply() { Session.SetOptions(FOptions); }
  // A failed ASSERT leaves only this helper, not the calling test, which carries on with the
  // failure recorded.
  void Start() {
    Apply();
    ASSERT_TRUE(Session.Start());
  }
  // Keeps presses only, leaving out moves and releases, and cuts microseconds down to whole
  // milliseconds. A double click would therefore show up as two entries.
  std::vector<std::int64_t> PressTimesMs() const {
    std::vector<std::int64_t> Times;
    for (const auto& Entry : Fake.Input.Log)
      if (Entry.Input.Kind == TIn::siPress) Times.push_back(Entry.AtUs / 1000);
    return Times;
  }

  // Must be declared before Session, which is built on its Runner and Pointer. Members are
  // destroyed in reverse order, so the fake is still there when a session that is holding a button
  // lets it go in its destructor.
  TFakePlatform Fake;
  TClickSession Session{Fake.Runner, Fake.Pointer};
  TClickOptions FOptions;
};

// The limit is noticed by the tick after the last click, not by the click itself: clicks at 100,
// 200 and 300 ms, the end at 400 ms. The handler therefore runs while the session still counts as
// running, and the session stops itself afterwards.
TEST_F(TClickSessionTest, RepeatThreeClicksThreeTimesOneIntervalApartThenFinishes) {
  Options().IntervalMs = 100;
  Options().RepeatLimited = true;
  Options().RepeatCount = 3;
  std::vector<std::uint64_t> Finished;
  Session.OnFinished = [&](TSessionEnd AEnd, std::uint64_t ACount) {
    EXPECT_EQ(AEnd, TSessionEnd::seRepeatCountDone);
    EXPECT_TRUE(Session.IsRunning()) << "still running while the handler runs";
    Finished.push_back(ACount);
  };
  Start();
  EXPECT_EQ(Session.State(), TSessionState::ssClicking);
  Fake.Clock.Advance(399);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{100, 200, 300}));
  EXPECT_TRUE(Session.IsRunning()) << "the fourth tick, one interval after the third, stops";
  Fake.Clock.Advance(1);
  EXPECT_EQ(Finished, (std::vector<std::uint64_t>{3}));
  EXPECT_FALSE(Session.IsRunning()) << "a handler that does not stop it still ends it";
  Fake.Clock.Advance(1000);
  // Three presses and three releases; another second on the clock adds nothing.
  EXPECT_EQ(Fake.Input.Log.size(), 6u);
}

// Delay and interval add up: 5 s of delay and then a full interval of 1 s put the first click at
// 6000 ms. The clock is stopped at 4999, 5000 and 5999 ms to catch either of them ending a
// millisecond off.
TEST_F(TClickSessionTest, AStartDelayComesBeforeTheFirstInterval) {
  Options().IntervalMs = 1000;
  Options().StartDelaySeconds = 5;
  int DelayOver = 0;
  Session.OnDelayOver = [&] { ++DelayOver; };
  Start();
  EXPECT_EQ(Session.State(), TSessionState::ssStartDelay);
  Fake.Clock.Advance(4999);
  EXPECT_EQ(DelayOver, 0);
  Fake.Clock.Advance(1);
  EXPECT_EQ(DelayOver, 1);
  EXPECT_EQ(Session.State(), TSessionState::ssClicking);
  Fake.Clock.Advance(999);
  EXPECT_TRUE(Fake.Input.Log.empty());
  Fake.Clock.Advance(2001);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{6000, 7000, 8000}));
}

// A delay typed beyond the field's range is used before the field clamps
// it; it must stay long, not wrap round to a few seconds or to none at all.
TEST_F(TClickSessionTest, AHugeTypedDelayDoesNotWrapRound) {
  // 4294968 x 1000 is 4294968000, which is 704 more than 2^32. A product kept in 32 bits would end
  // the delay after 704 ms, far inside the minute advanced below.
  Options().StartDelaySeconds = 4294968;  // x 1000 wraps 32 bits to 32
  Start();
  Fake.Clock.Advance(60'000);
  EXPECT_EQ(Session.State(), TSessionState::ssStartDelay);
  EXPECT_TRUE(Fake.Input.Log.empty());
}

// The target is read when the delay runs out, not at Start, so a change made during the delay
// counts in both directions. A fresh session for each row keeps the states and the playback count
// apart.
TEST_F(TClickSessionTest, TheTargetAtTheEndOfTheDelayDecidesBetweenClicksAndPlayback) {
  struct TCase {
    TClickTarget AtStart, AtDelayEnd;
    TSessionState Expected;
  };
  const TCase Cases[] = {
      {TClickTarget::ctCursor, TClickTarget::ctCursor, TSessionState::ssClicking},
      {TClickTarget::ctCursor, TClickTarget::ctMacro, TSessionState::ssPlayback},
      {TClickTarget::ctMacro, TClickTarget::ctCoordinates, TSessionState::ssClicking},
      {TClickTarget::ctMacro, TClickTarget::ctMacro, TSessionState::ssPlayback},
  };
  for (const auto& Case : Cases) {
    TClickSession Local(Fake.Runner, Fake.Pointer);
    int PlaybackDue = 0;
    Local.OnPlaybackDue = [&] { ++PlaybackDue; };
    TClickOptions Start;
    Start.Target = Case.AtStart;
    Start.StartDelaySeconds = 1;
    Local.SetOptions(Start);
    Local.Start();
    Start.Target = Case.AtDelayEnd;
    Local.SetOptions(Start);
    Fake.Clock.Advance(1000);
    EXPECT_EQ(Local.State(), Case.Expected);
    // Playback is asked for exactly once when the macro target wins, and not at all when clicking
    // begins.
    EXPECT_EQ(PlaybackDue, Case.Expected == TSessionState::ssPlayback ? 1 : 0);
  }
}

// The request arrives inside Start, since the clock has not moved when the count is checked, and
// the state is already ssPlayback by then. A handler may rely on that state.
TEST_F(TClickSessionTest, WithoutADelayTheMacroTargetAsksForPlaybackAtOnce) {
  Options().Target = TClickTarget::ctMacro;
  int PlaybackDue = 0;
  Session.OnPlaybackDue = [&] {
    EXPECT_EQ(Session.State(), TSessionState::ssPlayback);
    ++PlaybackDue;
  };
  Start();
  EXPECT_EQ(PlaybackDue, 1);
  // The session does not play the macro itself: whoever does reports each finished run here, and
  // ClicksDone then counts runs instead of clicks.
  Session.CountRun();
  Session.CountRun();
  EXPECT_EQ(Session.ClicksDone(), 2u);
  Fake.Clock.Advance(1000);
  EXPECT_TRUE(Fake.Input.Log.empty()) << "a macro session sends nothing of its own";
}

// Stops 2 s into a delay of 5 s and then runs well past its end, so a delay timer left armed would
// show up as clicks.
TEST_F(TClickSessionTest, AStopDuringTheDelayClicksNothing) {
  Options().StartDelaySeconds = 5;
  Start();
  Fake.Clock.Advance(2000);
  Session.Stop();
  EXPECT_FALSE(Session.IsRunning());
  EXPECT_EQ(Session.ClicksDone(), 0u);
  Fake.Clock.Advance(10000);
  EXPECT_TRUE(Fake.Input.Log.empty());
}

// At 575 ms the ticks from 10 to 570 have made 57 clicks. Lowering the limit to 10 does not stop
// the session at once: it is still running at 579 ms and ends at the 580 ms tick, reporting the 57
// clicks really made and not the limit.
TEST_F(TClickSessionTest, LoweringTheLimitBelowTheClicksDoneStopsAtTheNextTick) {
  Options().IntervalMs = 10;
  Start();
  Fake.Clock.Advance(575);
  ASSERT_EQ(Session.ClicksDone(), 57u);
  std::uint64_t Reported = 0;
  Session.OnFinished = [&](TSessionEnd, std::uint64_t ACount) { Reported = ACount; };
  Options().RepeatLimited = true;
  Options().RepeatCount = 10;
  Apply();
  Fake.Clock.Advance(4);
  EXPECT_TRUE(Session.IsRunning());
  Fake.Clock.Advance(1);
  EXPECT_FALSE(Session.IsRunning());
  EXPECT_EQ(Reported, 57u);
  EXPECT_EQ(PressTimesMs().size(), 57u);
}

// Three clicks are done at 35 ms, so a limit of 5 leaves two more, at 40 and 50 ms. Counting from
// the moment of the change would give eight.
TEST_F(TClickSessionTest, SwitchingToALimitCountsTheClicksSinceTheStart) {
  Options().IntervalMs = 10;
  Start();
  Fake.Clock.Advance(35);
  Options().RepeatLimited = true;
  Options().RepeatCount = 5;
  Apply();
  Fake.Clock.Advance(100);
  EXPECT_FALSE(Session.IsRunning());
  EXPECT_EQ(Session.ClicksDone(), 5u);
}

// Applying an interval does not re-arm the tick already pending. Re-arming at 150 ms would have
// put the next click at 190 instead of 200.
TEST_F(TClickSessionTest, AnIntervalChangedWhileClickingAppliesFromTheNextTick) {
  Options().IntervalMs = 100;
  Start();
  Fake.Clock.Advance(150);
  Options().IntervalMs = 40;
  Apply();
  Fake.Clock.Advance(150);
  // The tick at 200 re-arms with 40 ms from then.
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{100, 200, 240, 280}));
}

// Zero in every field still has to give a positive interval, or the ticks would not advance with
// the clock. Five clicks fall at 1 to 5 ms, and the tick at 6 ms ends the session.
TEST_F(TClickSessionTest, AllIntervalFieldsZeroClickEveryMillisecond) {
  Options().IntervalMs = ComputeIntervalMs(0, 0, 0, 0);
  Options().RepeatLimited = true;
  Options().RepeatCount = 5;
  Start();
  Fake.Clock.Advance(10);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(Session.IsRunning());
}

// Jitter is all or nothing: a gap is the interval less the jitter, the plain interval, or the
// interval plus the jitter, with no values between. As 100 - 100 is 0, the shortest gap shows the
// floor of 1 ms.
TEST_F(TClickSessionTest, JitterAsLargeAsTheIntervalGivesOneTwoOrNothingShortened) {
  Options().IntervalMs = 100;
  Options().JitterMs = 100;
  Start();
  Fake.Clock.Advance(20000);
  const auto Presses = PressTimesMs();
  // All three gaps must turn up for the sets to match, so the run has to be long enough to contain
  // each of them.
  ASSERT_GT(Presses.size(), 150u);
  std::set<std::int64_t> Gaps;
  for (std::size_t I = 1; I < Presses.size(); ++I) Gaps.insert(Presses[I] - Presses[I - 1]);
  // Shortened by the full jitter hits the 1 ms floor; the others are 100 and 200.
  EXPECT_EQ(Gaps, (std::set<std::int64_t>{1, 100, 200}));
}

// The refused Start neither resets the count nor re-arms the timer: the next click still comes at
// 300 ms, not at 350.
TEST_F(TClickSessionTest, AStartWhileRunningChangesNothing) {
  Options().IntervalMs = 100;
  Start();
  Fake.Clock.Advance(250);
  EXPECT_FALSE(Session.Start());
  EXPECT_EQ(Session.ClicksDone(), 2u);
  Fake.Clock.Advance(50);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{100, 200, 300}));
}

// Each row gets its own session on the shared fake and compares everything sent by one click, in
// order. The log is cleared per row because it would otherwise still hold the previous row's
// input.
TEST_F(TClickSessionTest, OneTickSendsTheInputOfItsClick) {
  struct TCase {
    const char* Name;
    TClickTarget Target;
    TPoint Coordinates;
    TMouseButton Button;
    TClickKind Kind;
    std::int32_t HoldMs;
    std::vector<TSentInput> Expected;
  };
  const auto Click = [](TMouseButton AButton) {
    return std::vector<TSentInput>{TIn::Press(AButton), TIn::Release(AButton)};
  };
  const auto Join = [](std::vector<TSentInput> A, const std::vector<TSentInput>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
  };
  const auto Cursor = TClickTarget::ctCursor;
  const auto Coordinates = TClickTarget::ctCoordinates;
  const TCase Cases[] = {
      {"single left at the cursor", Cursor, {}, Left, TClickKind::ckSingle, 0, Click(Left)},
      {"double right at the cursor", Cursor, {}, Right, TClickKind::ckDouble, 0,
       Join(Click(Right), Click(Right))},
      {"held middle", Cursor, {}, Middle, TClickKind::ckHold, 50, Click(Middle)},
      {"hold 0 is a plain press and release", Cursor, {}, Left, TClickKind::ckHold, 0,
       Click(Left)},
      {"coordinates move first", Coordinates, {960, 540}, Left, TClickKind::ckSingle, 0,
       Join({TIn::Move(960, 540)}, Click(Left))},
      {"typed values beyond the desktop go as typed", Coordinates, {250000, -40}, Right,
       TClickKind::ckSingle, 0, Join({TIn::Move(250000, -40)}, Click(Right))},
      {"double at coordinates moves once", Coordinates, {0, 1079}, Left, TClickKind::ckDouble,
       0, Join({TIn::Move(0, 1079)}, Join(Click(Left), Click(Left)))},
      {"the macro target clicks at the cursor", TClickTarget::ctMacro, {5, 5}, Left,
       TClickKind::ckSingle, 0, Click(Left)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TClickSession Local(Fake.Runner, Fake.Pointer);
    TClickOptions One;
    One.IntervalMs = 100;
    One.Target = Case.Target;
    One.Coordinates = Case.Coordinates;
    One.Button = Case.Button;
    One.Kind = Case.Kind;
    One.HoldMs = Case.HoldMs;
    // Started in a non-macro mode: the target is switched after the start.
    const TClickTarget Target = One.Target;
    // Starting with the macro target and no delay would go straight to playback, and no tick would
    // ever come. The real target is put back right after the start; for the other rows that second
    // SetOptions changes nothing.
    if (Target == TClickTarget::ctMacro) One.Target = TClickTarget::ctCursor;
    Local.SetOptions(One);
    Fake.Input.Clear();
    Local.Start();
    One.Target = Target;
    Local.SetOptions(One);
    Fake.Clock.Advance(99);
    EXPECT_TRUE(Fake.Input.Log.empty());
    // Brings the clock to 159 ms after the start: past the release of the 50 ms hold at 150, and
    // before the second tick at 200.
    Fake.Clock.Advance(60);
    EXPECT_EQ(Local.ClicksDone(), 1u);
    EXPECT_EQ(Fake.Input.Inputs(), Case.Expected);
    Local.Stop();
  }
}

// Asks the synthesis directly, without starting the session. A pointer that cannot be read gives
// {0, 0} rather than the last known position. Fails stays set for the rest of the test, so typed
// coordinates are also shown not to depend on reading the pointer.
TEST_F(TClickSessionTest, TheTargetPointIsTheCursorTheTypedCoordinatesOrNothing) {
  TClickSynthesis& Synthesis = Session.Synthesis();
  Fake.Pointer.Position = {321, 654};
  Options().Target = TClickTarget::ctCursor;
  EXPECT_EQ(Synthesis.GetTargetPoint(Options()), (TPoint{321, 654}));
  Fake.Pointer.Fails = true;
  EXPECT_EQ(Synthesis.GetTargetPoint(Options()), (TPoint{0, 0}));
  Options().Target = TClickTarget::ctCoordinates;
  Options().Coordinates = {12, -7};
  EXPECT_EQ(Synthesis.GetTargetPoint(Options()), (TPoint{12, -7}));
  Options().Target = TClickTarget::ctMacro;
  EXPECT_EQ(Synthesis.GetTargetPoint(Options()), (TPoint{0, 0}));
}

// A held click presses at the tick and releases at press time + hold on a
// timer of its own: the thread is free meanwhile.
TEST_F(TClickSessionTest, AHeldClickReleasesOnTimeWithoutBlocking) {
  Options().IntervalMs = 1000;
  Options().Kind = TClickKind::ckHold;
  Options().HoldMs = 250;
  Start();
  bool RanDuringHold = false;
  Fake.Clock.At(1100, [&] {
    RanDuringHold = true;
    EXPECT_TRUE(Session.IsHolding());
  });
  Fake.Clock.Advance(1500);
  EXPECT_TRUE(RanDuringHold);
  ASSERT_EQ(Fake.Input.Log.size(), 2u);
  EXPECT_EQ(Fake.Input.Log[0].AtUs, 1'000'000);
  EXPECT_EQ(Fake.Input.Log[1].AtUs, 1'250'000);
  EXPECT_EQ(Fake.Input.Inputs(), (std::vector<TSentInput>{TIn::Press(Left), TIn::Release(Left)}));
  EXPECT_EQ(Session.ClicksDone(), 1u);
}

// The next tick is counted from the press and not from the release: holds end at 130, 230 and 330
// ms, while presses stay at 100, 200 and 300.
TEST_F(TClickSessionTest, AHeldClickLiesInsideTheIntervalAndKeepsTheRhythm) {
  Options().IntervalMs = 100;
  Options().Kind = TClickKind::ckHold;
  Options().HoldMs = 30;
  Start();
  Fake.Clock.Advance(350);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{100, 200, 300}));
  EXPECT_EQ(Session.ClicksDone(), 3u);
}

// A hold longer than the interval: the tick that falls into the hold waits
// for the release and comes at once after it, as it did when the hold
// blocked the thread.
TEST_F(TClickSessionTest, AHoldLongerThanTheIntervalClicksAgainRightAfterTheRelease) {
  Options().IntervalMs = 50;
  Options().Kind = TClickKind::ckHold;
  Options().HoldMs = 80;
  Start();
  Fake.Clock.Advance(300);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{50, 130, 210, 290}));
  // The clock stops at 300 ms, inside the fourth hold, so the last press has no release yet. The
  // condition I + 1 < size leaves it out of the pairs.
  for (std::size_t I = 0; I + 1 < Fake.Input.Log.size(); I += 2) {
    EXPECT_EQ(Fake.Input.Log[I].Input.Kind, TIn::siPress);
    EXPECT_EQ(Fake.Input.Log[I + 1].Input.Kind, TIn::siRelease);
  }
}

// A stop that comes during a hold lets the button go at once and clicks
// nothing more; the held click counts.
TEST_F(TClickSessionTest, AStopDuringAHoldReleasesAtOnceAndClicksNothingMore) {
  for (const std::int32_t HoldMs : {1000, 3000, 10000}) {
    SCOPED_TRACE(HoldMs);
    Fake.Input.Clear();
    TClickSession Local(Fake.Runner, Fake.Pointer);
    TClickOptions Hold;
    Hold.IntervalMs = 100;
    Hold.Kind = TClickKind::ckHold;
    Hold.HoldMs = HoldMs;
    Hold.Button = Right;
    Local.SetOptions(Hold);
    Local.Start();
    const std::int64_t PressAtMs = Fake.Clock.NowMs() + 100;
    Fake.Clock.Advance(100 + HoldMs / 2);
    ASSERT_TRUE(Local.IsHolding());
    const std::int64_t StopAtUs = Fake.Clock.NowUs();
    Local.Stop();
    EXPECT_EQ(Local.ClicksDone(), 1u);
    EXPECT_FALSE(Local.IsHolding());
    // Goes past the moment the release was due, so a hold timer still armed would add a third
    // entry.
    Fake.Clock.Advance(2 * HoldMs);
    ASSERT_EQ(Fake.Input.Log.size(), 2u);
    EXPECT_EQ(Fake.Input.Log[0].AtUs, PressAtMs * 1000);
    EXPECT_EQ(Fake.Input.Log[1].AtUs, StopAtUs) << "released at the stop, not at its due time";
    EXPECT_EQ(Fake.Input.Inputs(),
              (std::vector<TSentInput>{TIn::Press(Right), TIn::Release(Right)}));
  }
}

// The button that was pressed is the one released, even when the options
// change during the hold.
TEST_F(TClickSessionTest, AHoldReleasesTheButtonItPressed) {
  Options().IntervalMs = 1000;
  Options().Kind = TClickKind::ckHold;
  Options().HoldMs = 500;
  Start();
  Fake.Clock.Advance(1200);
  Options().Button = Middle;
  Options().Kind = TClickKind::ckSingle;
  Apply();
  Fake.Clock.Advance(400);
  EXPECT_EQ(Fake.Input.Inputs(), (std::vector<TSentInput>{TIn::Press(Left), TIn::Release(Left)}));
}

// The inner scope ends the session while it holds, and the log is read afterwards from the fake,
// which outlives it. The interval is left at its default, so the assertion on IsHolding needs that
// default to bring a tick within 200 ms.
TEST_F(TClickSessionTest, DestroyingASessionDuringAHoldReleasesTheButton) {
  {
    TClickSession Local(Fake.Runner, Fake.Pointer);
    TClickOptions Hold;
    Hold.Kind = TClickKind::ckHold;
    Hold.HoldMs = 5000;
    Local.SetOptions(Hold);
    Local.Start();
    Fake.Clock.Advance(200);
    ASSERT_TRUE(Local.IsHolding());
  }
  EXPECT_EQ(Fake.Input.Inputs(), (std::vector<TSentInput>{TIn::Press(Left), TIn::Release(Left)}));
}

}  // namespace

namespace {

// The sink is readied once a session, when the clicking begins (at Start,
// or when the start delay is over) and before the first click is due, with
// nothing sent then; keys are asked for when the click is a key's.
TEST_F(TClickSessionTest, TheSinkIsWarmedUpBeforeTheFirstClickAndNothingIsSentThen) {
  struct TCase {
    const char* Name;
    std::int32_t DelaySeconds;
    TKey Key;
    std::int64_t WarmUpMs;
    bool Keys;
  };
  const TCase Cases[] = {
      {"a button, at once", 0, TKey::keyNone, 0, false},
      {"a key, at once", 0, TKey::keyA, 0, true},
      {"a button after the start delay", 2, TKey::keyNone, 2000, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Fake.Input.Clear();
    Fake.Input.WarmUps.clear();
    const std::int64_t StartMs = Fake.Clock.NowMs();
    Options().IntervalMs = 100;
    Options().StartDelaySeconds = Case.DelaySeconds;
    Options().Key = TKeyCombination{Case.Key, {}};
    Start();
    // Advances by 0 for the rows without a delay, so there the warm-up must already have happened
    // inside Start.
    Fake.Clock.Advance(Case.WarmUpMs);
    ASSERT_EQ(Fake.Input.WarmUps.size(), 1u);
    EXPECT_EQ(Fake.Input.WarmUps[0].AtUs / 1000 - StartMs, Case.WarmUpMs);
    EXPECT_EQ(Fake.Input.WarmUps[0].Keys, Case.Keys);
    EXPECT_TRUE(Fake.Input.Log.empty()) << "nothing goes out with the warm-up";
    Fake.Clock.Advance(100);
    ASSERT_FALSE(Fake.Input.Log.empty());
    // One interval after the warm-up: 100 ms without a delay, 2100 ms with the delay of 2 s.
    EXPECT_EQ(Fake.Input.Log.front().AtUs / 1000 - StartMs, Case.WarmUpMs + 100);
    Fake.Clock.Advance(500);
    EXPECT_EQ(Fake.Input.WarmUps.size(), 1u) << "once a session, not once a click";
    Session.Stop();
  }
}

}  // namespace
