// Playback on the virtual clock: timing from the offsets, runs, stops, the
// buttons it holds and what a busy or late event loop does to it.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/TEventLoopRunner.h"
#include "TLoopClock.h"
#include "macros/TMacroPlayer.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

using TTimes = std::vector<std::int64_t>;

using TSent = TSentAt;

// AX tells one move from another in the log; the height is 20 throughout.
TMacroMouseEvent Move(std::uint32_t AMs, std::int32_t AX = 10) {
  return {AMs, mekMove, AX, 20, -1};
}
TMacroMouseEvent Down(std::uint32_t AMs, std::int32_t AButton = 0) {
  return {AMs, mekDown, 5, 6, AButton};
}
TMacroMouseEvent Up(std::uint32_t AMs, std::int32_t AButton = 0) {
  return {AMs, mekUp, 5, 6, AButton};
}

// The default position is that of Down and Up. A move made by Move lands at 10, 20 unless told
// otherwise, so its position has to be given here.
TSent MoveAt(std::int64_t AMs, std::int32_t AX = 5, std::int32_t AY = 6) {
  return {AMs, TSentInput::Move(AX, AY)};
}
TSent PressAt(std::int64_t AMs, TMouseButton AButton) { return {AMs, TSentInput::Press(AButton)}; }
TSent ReleaseAt(std::int64_t AMs, TMouseButton AButton) {
  return {AMs, TSentInput::Release(AButton)};
}

constexpr TMouseButton Left = TMouseButton::mbLeft;
constexpr TMouseButton Right = TMouseButton::mbRight;
constexpr TMouseButton Middle = TMouseButton::mbMiddle;

// The player takes its time and timers from Loop, while the sink stamps its entries from Clock
// underneath. A timer made late by Loop therefore shows as a later time in the log.
class TMacroPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    // The default handlers only note the time. Tests that stop or restart the playback from a
    // report put their own in place.
    Player.OnRunDone = [this] { RunsDone.push_back(Clock.NowMs()); };
    Player.OnFinished = [this] { FinishedAt.push_back(Clock.NowMs()); };
  }
  // Plays AEvents and lets the clock run until everything is over.
  void PlayAll(const std::vector<TMacroMouseEvent>& AEvents, std::int32_t ARuns,
               bool AUntilStopped = false) {
    Macro.Events() = AEvents;
    Player.Play(Macro, AUntilStopped, ARuns);
    Clock.Advance(100'000);
  }
  std::vector<TSent> Sent() const { return Input.SentSince(0); }
  TTimes SentTimes() const {
    TTimes Result;
    // Dividing drops the part below a millisecond, so a test that looks for smaller delays has to
    // read AtUs itself.
    for (const auto& Entry : Input.Log) Result.push_back(Entry.AtUs / 1000);
    return Result;
  }

  TFakeClock Clock;
  TLoopClock Loop{Clock};
  TFakeInputSink Input{Clock};
  TEventLoopRunner Runner{Loop, Input};
  TMacroPlayer Player{Runner};
  TRecordedMacro Macro;
  TTimes RunsDone;
  TTimes FinishedAt;
};

TEST_F(TMacroPlayerTest, WaitsFollowTheOffsetsAndEveryRunStartsAfresh) {
  // The second event shares the offset of the first and goes out with it. A run ends at its last
  // event, so the second starts at 800 ms and its first event is due at 800 + 500 = 1300 ms.
  PlayAll({Move(500, 1), Move(500, 2), Move(800, 3)}, 3);
  EXPECT_EQ(SentTimes(), (TTimes{500, 500, 800, 1300, 1300, 1600, 2100, 2100, 2400}));
  EXPECT_EQ(Sent()[0], MoveAt(500, 1, 20));
  EXPECT_EQ(RunsDone, (TTimes{800, 1600, 2400}));
  EXPECT_EQ(FinishedAt, TTimes{2400});
  EXPECT_FALSE(Player.IsPlaying());
  EXPECT_EQ(Player.Macro(), nullptr);
}

TEST_F(TMacroPlayerTest, AnEarlierOffsetRunsAtOnceAndTheNextWaitsFromIt) {
  // The offset 400 lies before 1000, so that event has no wait and goes out at 1000 ms. The next
  // waits the difference between the two offsets, 600 - 400 = 200 ms, and comes at 1200 ms.
  PlayAll({Move(1000), Move(400), Move(600)}, 1);
  EXPECT_EQ(SentTimes(), (TTimes{1000, 1000, 1200}));
}

TEST_F(TMacroPlayerTest, PressesAndReleasesMoveFirst) {
  // Buttons 0, 1 and 2 are left, right and middle. A release is preceded by a move as well, even
  // where the pointer is already in place.
  PlayAll({Down(100, 0),
           Up(200, 0),
           Down(300, 1),
           Up(300, 1),
           Down(400, 2),
           Up(400, 2),
           Down(500, 7),  // no such button: the move alone
           Up(550, -1),
           {600, static_cast<TMacroEventKind>(9), 1, 1, 0}},
          1);
  EXPECT_EQ(Sent(),
            (std::vector<TSent>{MoveAt(100), PressAt(100, Left), MoveAt(200), ReleaseAt(200, Left),
                                MoveAt(300), PressAt(300, Right), MoveAt(300),
                                ReleaseAt(300, Right), MoveAt(400), PressAt(400, Middle),
                                MoveAt(400), ReleaseAt(400, Middle), MoveAt(500), MoveAt(550)}));
  // The unknown kind was waited for all the same.
  EXPECT_EQ(FinishedAt, TTimes{600});
}

TEST_F(TMacroPlayerTest, TheNumberOfRuns) {
  const struct {
    std::vector<TMacroMouseEvent> Events;
    std::int32_t Runs;
    std::size_t Sent;
    TTimes RunsDone;
  } Cases[] = {
      {{Move(100), Move(200, 11)}, 3, 6, {200, 400, 600}},
      {{Move(100)}, 0, 1, {100}},  // below 1: one run
      {{Move(100)}, -5, 1, {100}},
      // Without events all runs complete at once.
      {{}, 5, 0, {0, 0, 0, 0, 0}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Runs << " runs of " << Case.Events.size());
    // Each case has a clock of its own, so the expected times count from zero.
    TFakeClock CaseClock;
    TFakeInputSink CaseInput(CaseClock);
    TEventLoopRunner CaseRunner(CaseClock, CaseInput);
    TMacroPlayer CasePlayer(CaseRunner);
    TTimes Runs;
    int Finished = 0;
    CasePlayer.OnRunDone = [&] { Runs.push_back(CaseClock.NowMs()); };
    CasePlayer.OnFinished = [&] { ++Finished; };
    TRecordedMacro CaseMacro;
    CaseMacro.Events() = Case.Events;
    CasePlayer.Play(CaseMacro, false, Case.Runs);
    CaseClock.Advance(10'000);
    EXPECT_EQ(CaseInput.Log.size(), Case.Sent);
    EXPECT_EQ(Runs, Case.RunsDone);
    EXPECT_EQ(Finished, 1);
  }
}

TEST_F(TMacroPlayerTest, PlayReturnsAtOnceAndALeadInDelaysTheFirstWait) {
  Macro.Events() = {Move(0), Move(100)};
  // The lead-in of 250 ms comes before the first offset, so the events at 0 and 100 are due at 250
  // and 350 ms.
  Player.Play(Macro, false, 1, 250);
  // Nothing happens inside Play itself, not even an event due at once.
  EXPECT_TRUE(Input.Log.empty());
  EXPECT_TRUE(Player.IsPlaying());
  EXPECT_EQ(Player.Macro(), &Macro);
  Clock.Advance(1000);
  EXPECT_EQ(SentTimes(), (TTimes{250, 350}));
}

TEST_F(TMacroPlayerTest, AStopDuringAWaitPerformsNothingMoreAndCallsNothing) {
  const struct {
    std::int64_t StopAt;
    TTimes Performed;
    std::size_t RunsDone;
  } Cases[] = {
      {600, {100}, 0},
      // In the second run, the event due at 2000 is not performed.
      {1600, {100, 1000, 1100}, 1},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.StopAt);
    Input.Clear();
    RunsDone.clear();
    // The clock is shared and never goes back: the second case begins at 10,000 ms, so times are
    // measured from the start of the case.
    const std::int64_t Start = Clock.NowMs();
    Macro.Events() = {Move(100, 1), Move(1000, 2)};
    // With the flag set the count of 0 does not matter; the macro repeats until it is stopped. The
    // second run begins at 1000 ms, which puts its events at 1100 and 2000 ms, either side of the
    // stop at 1600.
    Player.Play(Macro, true, 0);
    // Like the stop hotkey: it arrives while the player waits.
    bool PlayingAtStop = false;
    Clock.At(Start + Case.StopAt, [&] {
      PlayingAtStop = Player.IsPlaying();
      Player.Stop();
    });
    // Goes on long after the stop, so that a timer left running would be noticed by what it sends.
    Clock.Advance(10'000);
    EXPECT_TRUE(PlayingAtStop);
    EXPECT_FALSE(Player.IsPlaying());
    TTimes Performed;
    for (std::int64_t Ms : SentTimes()) Performed.push_back(Ms - Start);
    EXPECT_EQ(Performed, Case.Performed);
    EXPECT_EQ(RunsDone.size(), Case.RunsDone);
    EXPECT_TRUE(FinishedAt.empty());
  }
}

TEST_F(TMacroPlayerTest, AHugeOffsetIsWaitedForButStopsPromptly) {
  // The largest offset that 32 bits hold, nearly 50 days. The stop after one second has to cut the
  // wait short.
  Macro.Events() = {Move(4294967295u)};
  Player.Play(Macro, false, 1);
  Clock.At(1000, [&] { Player.Stop(); });
  Clock.Advance(5000);
  EXPECT_TRUE(Input.Log.empty());
  EXPECT_FALSE(Player.IsPlaying());
}

TEST_F(TMacroPlayerTest, ButtonsLeftPressedAreReleasedWhenPlaybackEnds) {
  // Completed: the macro presses left and middle and never releases them.
  PlayAll({Down(100, 0), Down(100, 2), Move(200)}, 1);
  // What is still held goes up at the time of the last event, without another move before it.
  EXPECT_EQ(Sent(), (std::vector<TSent>{MoveAt(100), PressAt(100, Left), MoveAt(100),
                                        PressAt(100, Middle), MoveAt(200, 10, 20),
                                        ReleaseAt(200, Left), ReleaseAt(200, Middle)}));
}

TEST_F(TMacroPlayerTest, AButtonHeldAtAStopIsReleasedThere) {
  const struct {
    const char* How;
    std::function<void(TMacroPlayer&, const TRecordedMacro&)> End;
    std::vector<TSent> Expected;
  } Cases[] = {
      {"stop",
       [](TMacroPlayer& APlayer, const TRecordedMacro&) { APlayer.Stop(); },
       {MoveAt(100), PressAt(100, Right), ReleaseAt(500, Right)}},
      // Playing again replaces the playback, but releases first.
      {"play again",
       [](TMacroPlayer& APlayer, const TRecordedMacro& AMacro) { APlayer.Play(AMacro, false, 1); },
       {MoveAt(100), PressAt(100, Right), ReleaseAt(500, Right), MoveAt(600), PressAt(600, Right),
        MoveAt(1500), ReleaseAt(1500, Right)}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.How);
    TFakeClock CaseClock;
    TFakeInputSink CaseInput(CaseClock);
    TEventLoopRunner CaseRunner(CaseClock, CaseInput);
    TMacroPlayer CasePlayer(CaseRunner);
    TRecordedMacro CaseMacro;
    CaseMacro.Events() = {Down(100, 1), Up(1000, 1)};
    // Played until stopped, so the playback is sure to be in progress at 500 ms, between the press
    // at 100 and the release at 1000.
    CasePlayer.Play(CaseMacro, true, 0);
    // Playing again at 500 ms restarts the offsets from there: the press comes at 600 ms and the
    // macro's own release at 1500.
    CaseClock.At(500, [&] { Case.End(CasePlayer, CaseMacro); });
    CaseClock.Advance(1600);
    // By now the player is idle in both cases, and a stop then must add nothing to the log.
    CasePlayer.Stop();
    std::vector<TSent> Got;
    for (const auto& Entry : CaseInput.Log) Got.push_back({Entry.AtUs / 1000, Entry.Input});
    EXPECT_EQ(Got, Case.Expected);
  }
}

TEST_F(TMacroPlayerTest, APlayerDestroyedWhilePlayingReleasesWhatItHolds) {
  {
    // A runner and a player of their own, but on the fixture's clock and sink, so the log is still
    // there to read after both are gone.
    TEventLoopRunner DoomedRunner(Clock, Input);
    TMacroPlayer Doomed(DoomedRunner);
    Macro.Events() = {Down(100, 0), Up(1000, 0)};
    Doomed.Play(Macro, false, 1);
    // Leaves the block between the press at 100 ms and the release due at 1000, with the left
    // button held.
    Clock.Advance(500);
  }
  EXPECT_EQ(Sent(), (std::vector<TSent>{MoveAt(100), PressAt(100, Left), ReleaseAt(500, Left)}));
}

TEST_F(TMacroPlayerTest, ABalancedMacroSendsNoExtraRelease) {
  PlayAll({Down(100), Up(200)}, 2);
  // Each run sends four inputs: move, press, move and release. A release too many at the end of
  // either run would make it more than eight.
  EXPECT_EQ(Sent().size(), 8u);
}

TEST_F(TMacroPlayerTest, ACallbackMayStopOrRestartThePlayback) {
  // A stop from the last run's report: nothing is finished any more.
  Player.OnRunDone = [&] {
    RunsDone.push_back(Clock.NowMs());
    // The stop comes from within the report of the second and last run, after its events but
    // before the playback counts as finished. The button still has to be released.
    if (RunsDone.size() == 2) Player.Stop();
  };
  PlayAll({Down(100), Move(200)}, 2);
  EXPECT_EQ(RunsDone, (TTimes{200, 400}));
  EXPECT_TRUE(FinishedAt.empty());
  EXPECT_FALSE(Player.IsPlaying());
  EXPECT_EQ(Sent().back(), ReleaseAt(400, Left));
  // Two runs of move, press and move make six, and the release at the end is the seventh. The
  // button is therefore not released between the runs.
  EXPECT_EQ(Sent().size(), 7u);

  // A new playback from a run's report replaces the old one for good.
  Input.Clear();
  RunsDone.clear();
  TRecordedMacro Other;
  Other.Events() = {Move(50, 99)};
  Player.OnRunDone = [&] {
    RunsDone.push_back(Clock.NowMs());
    // The report of the new playback arrives here too. Without the check on the size it would
    // start Other again every 50 ms.
    if (RunsDone.size() == 1) Player.Play(Other, false, 1);
  };
  const std::int64_t Start = Clock.NowMs();
  // Macro still holds the press at 100 ms and the move at 200 from the first half. Its first run
  // ends at 200 ms, where the restart releases the button and Other's event becomes due 50 ms
  // later.
  Player.Play(Macro, true, 0);
  Clock.Advance(5000);
  EXPECT_EQ(Sent(), (std::vector<TSent>{MoveAt(Start + 100), PressAt(Start + 100, Left),
                                        MoveAt(Start + 200, 10, 20), ReleaseAt(Start + 200, Left),
                                        MoveAt(Start + 250, 99, 20)}));
  // The one end reported is that of Other; the replaced playback, which had no end of its own,
  // reports none.
  EXPECT_EQ(FinishedAt, TTimes{Start + 250});
}

TEST_F(TMacroPlayerTest, TheEndReportFindsThePlayerIdleAndMayPlayOnceMore) {
  bool IdleAtTheEnd = false;
  Player.OnFinished = [&] {
    FinishedAt.push_back(Clock.NowMs());
    // Read before Play is called below, which makes the player busy again.
    IdleAtTheEnd = !Player.IsPlaying() && Player.Macro() == nullptr;
    // Plays again only after the first end, or the test would go round until the clock stops
    // advancing. The second playback starts at 100 ms, so its event comes at 200.
    if (FinishedAt.size() == 1) Player.Play(Macro, false, 1);
  };
  PlayAll({Move(100)}, 1);
  EXPECT_TRUE(IdleAtTheEnd);
  EXPECT_EQ(FinishedAt, (TTimes{100, 200}));
  EXPECT_EQ(SentTimes(), (TTimes{100, 200}));
}

// Blocked from 150 to 230 ms, the event due at 200 goes out at 230, yet the next still comes at
// 300 and not 330. Blocked until 2150 ms, the three remaining events do not go out together: the
// first goes at once and the others keep their distance of 100 ms from it.
TEST_F(TMacroPlayerTest, DelaysDoNotAddUpAndALongBlockDoesNotCauseABurst) {
  const struct {
    std::int64_t BlockMs;
    TTimes Expected;
  } Cases[] = {
      // A handler that blocks past one due time: that event is late, the
      // next one keeps its own time.
      {80, {100, 230, 300, 400}},
      // Far behind, the schedule starts again from now.
      {2000, {100, 2150, 2250, 2350}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.BlockMs);
    TFakeClock CaseClock;
    TLoopClock CaseLoop(CaseClock);
    TFakeInputSink CaseInput(CaseClock);
    TEventLoopRunner CaseRunner(CaseLoop, CaseInput);
    TMacroPlayer CasePlayer(CaseRunner);
    TRecordedMacro CaseMacro;
    CaseMacro.Events() = {Move(100, 1), Move(200, 2), Move(300, 3), Move(400, 4)};
    CasePlayer.Play(CaseMacro, false, 1);
    // The block begins while the player waits for the event at 200 ms.
    CaseClock.At(150, [&] { CaseLoop.BlockUntil(150 + Case.BlockMs); });
    CaseClock.Advance(5000);
    TTimes Got;
    for (const auto& Entry : CaseInput.Log) Got.push_back(Entry.AtUs / 1000);
    EXPECT_EQ(Got, Case.Expected);
  }
}

TEST_F(TMacroPlayerTest, TimersThatFireLateDoNotMakeALongMacroDrift) {
  // Short against the 10 ms between events, so a late timer never reaches the next event's time.
  Loop.LatencyUs = 700;
  std::vector<TMacroMouseEvent> Events;
  for (std::uint32_t I = 1; I <= 1000; ++I) Events.push_back(Move(I * 10, std::int32_t(I)));
  PlayAll(Events, 2);
  ASSERT_EQ(Input.Log.size(), 2000u);
  // Each event is as late as one timer, never later: 20 s of events later
  // the last still lands 0.7 ms after its time.
  for (std::size_t I = 0; I < Input.Log.size(); ++I)
    ASSERT_EQ(Input.Log[I].AtUs, std::int64_t(I + 1) * 10'000 + 700) << I;
}

TEST_F(TMacroPlayerTest, EventsWithoutWaitsLetTheLoopTurnNowAndThen) {
  std::vector<TMacroMouseEvent> Events(2000, Move(0));
  std::vector<std::size_t> SentPerTurn;
  // OnTurn is called before the timer's handler, so each entry holds what the turns before it have
  // sent, and the first is 0.
  Loop.OnTurn = [&] { SentPerTurn.push_back(Input.Log.size()); };
  PlayAll(Events, 1);
  EXPECT_EQ(Input.Log.size(), 2000u);
  EXPECT_EQ(FinishedAt, TTimes{0});
  // Several turns, none of them performing everything.
  ASSERT_GT(SentPerTurn.size(), 2u);
  // The second entry is what the first turn sent, which must be less than the whole macro.
  EXPECT_LT(SentPerTurn[1], 2000u);
}

TEST_F(TMacroPlayerTest, AMacroWhoseRunsTakeNoTimeGivesEachRunATurnOfItsOwn) {
  for (const auto& Events : {std::vector<TMacroMouseEvent>{}, std::vector{Move(0)}}) {
    SCOPED_TRACE(Events.size());
    RunsDone.clear();
    // No turn has this number, so the first run always passes the comparison.
    int TurnsAtRun = -1;
    bool OneRunPerTurn = true;
    Player.OnRunDone = [&] {
      RunsDone.push_back(Clock.NowMs());
      // Turns goes up once for each timer handler, so two runs reported from the same turn would
      // read the same number.
      OneRunPerTurn = OneRunPerTurn && Loop.Turns != TurnsAtRun;
      TurnsAtRun = Loop.Turns;
      // Ends a playback that would otherwise repeat forever at the same instant, in which case
      // Advance would not return.
      if (RunsDone.size() == 1000) Player.Stop();
    };
    Macro.Events() = Events;
    Player.Play(Macro, true, 0);
    EXPECT_TRUE(RunsDone.empty());
    // No time passes, but whatever is due now still fires, and so does what those handlers set for
    // the same instant. All 1000 runs fit in.
    Clock.Advance(0);
    EXPECT_EQ(RunsDone.size(), 1000u);
    EXPECT_TRUE(OneRunPerTurn);
    EXPECT_FALSE(Player.IsPlaying());
  }
}

}  // namespace

// The sink is readied at Play, before the first event is due and with
// nothing sent; keys are asked for only when the macro holds some. Each
// Play readies it again: the runner may have sat idle in between.
TEST_F(TMacroPlayerTest, PlayWarmsTheSinkUpBeforeTheFirstEventAndSendsNothingThen) {
  struct TCase {
    const char* Name;
    std::vector<TMacroMouseEvent> Events;
    std::uint32_t LeadInMs;
    bool Keys;
  };
  const TCase Cases[] = {
      {"mouse only", {Move(40), Down(60), Up(70)}, 0, false},
      {"with keys", {Move(40), {50, mekKeyDown, 0, 0, 30}, {60, mekKeyUp, 0, 0, 30}}, 0, true},
      {"a first event due at once", {Move(0), Move(10)}, 0, false},
      {"after a lead-in", {Move(40)}, 3000, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The cases share one sink, so the entries and warm-ups of the case before have to go first.
    Input.Clear();
    Input.WarmUps.clear();
    Macro.Events() = Case.Events;
    // The clock has moved on with each case, so the warm-up is compared with the time just before
    // Play and not with zero.
    const std::int64_t StartUs = Clock.NowUs();
    Player.Play(Macro, false, 1);
    ASSERT_EQ(Input.WarmUps.size(), 1u);
    EXPECT_EQ(Input.WarmUps[0].AtUs, StartUs);
    EXPECT_EQ(Input.WarmUps[0].Keys, Case.Keys);
    EXPECT_TRUE(Input.Log.empty()) << "nothing goes out with the warm-up";
    Clock.Advance(100'000);
    // Shows that the macro did play, without which the single warm-up below would prove little.
    ASSERT_FALSE(Input.Log.empty());
    EXPECT_EQ(Input.WarmUps.size(), 1u) << "once a playback, not once an event";
  }
}
