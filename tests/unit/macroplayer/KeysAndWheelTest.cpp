// Key and wheel events in playback on the virtual clock: what each sends,
// that they keep the mouse events' timing, and that no key stays down
// however the playback ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "macros/TMacroPlayer.h"
#include "platform/TEventLoopRunner.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

using TSents = std::vector<TSentAt>;

constexpr TKeyCode Ctrl = 29;
constexpr TKeyCode Shift = 42;
constexpr TKeyCode A = 30;
constexpr TMouseButton Left = TMouseButton::mbLeft;

// The code travels in the last field, where a mouse event keeps its button. The position 7, 8 is
// there to be ignored: if a key or a wheel turn moved the pointer, a Move(7, 8) would turn up in
// the log and break the comparison.
TMacroMouseEvent KeyDown(std::uint32_t AMs, std::int32_t ACode) {
  return {AMs, mekKeyDown, 7, 8, ACode};
}
TMacroMouseEvent KeyUp(std::uint32_t AMs, std::int32_t ACode) {
  return {AMs, mekKeyUp, 7, 8, ACode};
}
TMacroMouseEvent Wheel(std::uint32_t AMs, std::int32_t AAmount) {
  return {AMs, mekWheel, 7, 8, AAmount};
}
TMacroMouseEvent HWheel(std::uint32_t AMs, std::int32_t AAmount) {
  return {AMs, mekHWheel, 7, 8, AAmount};
}
// Button 0 is the left one, so a press expected from this event is that of Left.
TMacroMouseEvent Down(std::uint32_t AMs) { return {AMs, mekDown, 5, 6, 0}; }
TMacroMouseEvent Move(std::uint32_t AMs) { return {AMs, mekMove, 5, 6, -1}; }

TSentAt PressKeyAt(std::int64_t AMs, TKeyCode ACode) {
  return {AMs, TSentInput::PressKey(ACode)};
}
TSentAt ReleaseKeyAt(std::int64_t AMs, TKeyCode ACode) {
  return {AMs, TSentInput::ReleaseKey(ACode)};
}
TSentAt ScrollAt(std::int64_t AMs, TScrollAxis AAxis, std::int32_t AAmount) {
  return {AMs, TSentInput::Scroll(AAxis, AAmount)};
}
// The position is the one that Down and Move carry above, so the two must be changed together.
TSentAt MoveAt(std::int64_t AMs) { return {AMs, TSentInput::Move(5, 6)}; }
TSentAt PressAt(std::int64_t AMs) { return {AMs, TSentInput::Press(Left)}; }
TSentAt ReleaseAt(std::int64_t AMs) { return {AMs, TSentInput::Release(Left)}; }

// A player of its own per case, on a fresh clock.
struct TPlayback {
  TPlayback() { EnsureQtApp(); }
  TFakeClock Clock;
  TFakeInputSink Input{Clock};
  TEventLoopRunner Runner{Clock, Input};
  // Held by pointer so that a case can destroy the player in the middle of a playback, while the
  // clock and the sink live on to record what it releases.
  std::unique_ptr<TMacroPlayer> Player = std::make_unique<TMacroPlayer>(Runner);
  TRecordedMacro Macro;
  TRecordedMacro Other;
  TSents Sent() const { return Input.SentSince(0); }
};

TEST(MacroPlayerKeys, EachKindSendsItsInputWithoutMovingThePointer) {
  TPlayback Play;
  // Only codes from 1 to 767 reach the sink here: 0, 768, -1 and 70000 fall outside and are
  // dropped, for a press and a release alike. A wheel amount keeps its sign and size, whether 1 or
  // -240, and 0 is dropped.
  Play.Macro.Events() = {
      KeyDown(100, A), KeyUp(150, A),
      KeyDown(200, 0), KeyDown(210, 768), KeyDown(220, -1), KeyUp(230, 70000),  // no key
      KeyDown(240, 767), KeyUp(250, 767),  // the last place there is
      Wheel(300, 120), Wheel(310, -15), HWheel(320, -240), HWheel(330, 1),
      Wheel(340, 0), HWheel(350, 0),  // no turn
      {400, static_cast<TMacroEventKind>(7), 1, 1, A},  // unknown: waited for, nothing sent
  };
  Play.Player->Play(Play.Macro, false, 1);
  int Finished = 0;
  // Setting the handler after Play is early enough, because Play itself performs nothing and the
  // end is reported only once the clock advances.
  Play.Player->OnFinished = [&] { ++Finished; };
  Play.Clock.Advance(1000);
  EXPECT_EQ(Play.Sent(),
            (TSents{PressKeyAt(100, A), ReleaseKeyAt(150, A), PressKeyAt(240, 767),
                    ReleaseKeyAt(250, 767), ScrollAt(300, TScrollAxis::saVertical, 120),
                    ScrollAt(310, TScrollAxis::saVertical, -15),
                    ScrollAt(320, TScrollAxis::saHorizontal, -240),
                    ScrollAt(330, TScrollAxis::saHorizontal, 1)}));
  EXPECT_EQ(Finished, 1);
  EXPECT_EQ(Play.Clock.NowMs(), 1000);
}

// An event is due at its offset times 100 divided by the speed: the wheel at 1500 ms comes at 750
// ms for 200 percent and at 3000 ms for 50. The amount of 120 is not scaled.
TEST(MacroPlayerKeys, KeysAndTheWheelKeepTheDeadlinesAndTheSpeed) {
  const struct {
    std::int32_t Speed;
    TSents Expected;
  } Cases[] = {
      {100, {PressKeyAt(1000, A), ScrollAt(1500, TScrollAxis::saVertical, 120),
             ReleaseKeyAt(3000, A)}},
      {200, {PressKeyAt(500, A), ScrollAt(750, TScrollAxis::saVertical, 120),
             ReleaseKeyAt(1500, A)}},
      {50, {PressKeyAt(2000, A), ScrollAt(3000, TScrollAxis::saVertical, 120),
            ReleaseKeyAt(6000, A)}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Speed);
    TPlayback Play;
    // The speed has to be set before Play, as a playback keeps the one it started with.
    Play.Player->SetSpeedPercent(Case.Speed);
    Play.Macro.Events() = {KeyDown(1000, A), Wheel(1500, 120), KeyUp(3000, A)};
    Play.Player->Play(Play.Macro, false, 1);
    // Long enough for the slowest case, whose last release comes at 6000 ms.
    Play.Clock.Advance(10'000);
    EXPECT_EQ(Play.Sent(), Case.Expected);
  }
}

TEST(MacroPlayerKeys, TheSpreadLeavesKeysAndTheWheelAlone) {
  TPlayback Play;
  // With a spread set, the expected times, codes and amounts are still exactly the recorded ones.
  Play.Player->SetSpread(40, true, {0, 0, 1920, 1080});
  Play.Macro.Events() = {KeyDown(100, A), Wheel(200, 120), KeyUp(300, A), HWheel(400, -120)};
  Play.Player->Play(Play.Macro, false, 1);
  Play.Clock.Advance(1000);
  EXPECT_EQ(Play.Sent(), (TSents{PressKeyAt(100, A), ScrollAt(200, TScrollAxis::saVertical, 120),
                                 ReleaseKeyAt(300, A),
                                 ScrollAt(400, TScrollAxis::saHorizontal, -120)}));
}

// Ctrl, Shift and A go down and the left button with them; whichever way
// the playback ends, the button goes up first, then the keys, latest first.
TEST(MacroPlayerKeys, EveryKeyLeftDownIsReleasedOnEveryEnd) {
  // Nothing here lets a key or the button go, so each release in the log comes from the player.
  // The last move at 1000 ms keeps the playback waiting after 130 ms, which leaves room to end it
  // at 500 ms with everything held.
  const std::vector<TMacroMouseEvent> Holding = {KeyDown(100, Ctrl), KeyDown(110, Shift),
                                                 KeyDown(120, A), Down(130), Move(1000)};
  // The button press accounts for two entries, the move and the press, while a key has one.
  const TSents Pressed = {PressKeyAt(100, Ctrl), PressKeyAt(110, Shift), PressKeyAt(120, A),
                          MoveAt(130), PressAt(130)};
  // All four releases carry the same time, that of the end itself.
  const auto LetGo = [](std::int64_t AMs) {
    return TSents{ReleaseAt(AMs), ReleaseKeyAt(AMs, A), ReleaseKeyAt(AMs, Shift),
                  ReleaseKeyAt(AMs, Ctrl)};
  };
  // The first list is taken by value, so Pressed stays whole for the other cases.
  const auto Join = [](TSents AFirst, const TSents& ASecond) {
    AFirst.insert(AFirst.end(), ASecond.begin(), ASecond.end());
    return AFirst;
  };
  const struct {
    const char* How;
    std::int32_t Runs;
    std::function<void(TPlayback&)> End;  // at 500 ms, while A is down
    TSents Expected;
  } Cases[] = {
      {"the macro ends", 1, nullptr, Join(Join(Pressed, {MoveAt(1000)}), LetGo(1000))},
      {"stop", 1, [](TPlayback& APlay) { APlay.Player->Stop(); }, Join(Pressed, LetGo(500))},
      {"destruction", 1, [](TPlayback& APlay) { APlay.Player.reset(); },
       Join(Pressed, LetGo(500))},
      {"played again", 1,
       [](TPlayback& APlay) {
         // The new playback counts from 500 ms, so its key goes down at 600 ms. That is also its
         // last event, so the key is released in the same millisecond.
         APlay.Other.Events() = {KeyDown(100, Ctrl)};
         APlay.Player->Play(APlay.Other, false, 1);
       },
       Join(Join(Pressed, LetGo(500)),
            {PressKeyAt(600, Ctrl), ReleaseKeyAt(600, Ctrl)})},
      // Between runs only the keys go, before the next run's first event;
      // the button is pressed again as it always was.
      {"a run ends", 2, nullptr,
       Join(Join(Join(Join(Pressed, {MoveAt(1000), ReleaseKeyAt(1000, A),
                                     ReleaseKeyAt(1000, Shift), ReleaseKeyAt(1000, Ctrl)}),
                      {PressKeyAt(1100, Ctrl), PressKeyAt(1110, Shift), PressKeyAt(1120, A),
                       MoveAt(1130), PressAt(1130)}),
                 {MoveAt(2000)}),
            LetGo(2000))},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.How);
    TPlayback Play;
    Play.Macro.Events() = Holding;
    Play.Player->Play(Play.Macro, false, Case.Runs);
    // The cases without an End run out by themselves. The others are cut short by the clock at 500
    // ms, between the press at 130 ms and the move at 1000 ms.
    if (Case.End) Play.Clock.At(500, [&] { Case.End(Play); });
    // Runs well past the last expected entry at 2000 ms, so anything sent after the end would show
    // up too.
    Play.Clock.Advance(5000);
    EXPECT_EQ(Play.Sent(), Case.Expected);
  }
}

TEST(MacroPlayerKeys, AKeyReleasedInTheMacroIsNotReleasedAgain) {
  TPlayback Play;
  // A repeated press is one key held; its release lets it go for good.
  Play.Macro.Events() = {KeyDown(100, A), KeyDown(130, A), KeyUp(200, A), KeyDown(300, Ctrl),
                         KeyUp(400, Ctrl)};
  // Two runs, so that a key wrongly remembered as held would show as an extra release at 400 ms,
  // between the runs, or at 800 ms, at the end.
  Play.Player->Play(Play.Macro, false, 2);
  Play.Clock.Advance(5000);
  const TSents Run = {PressKeyAt(100, A), PressKeyAt(130, A), ReleaseKeyAt(200, A),
                      PressKeyAt(300, Ctrl), ReleaseKeyAt(400, Ctrl)};
  TSents Expected = Run;
  // A run lasts as long as its last offset, 400 ms, so the second press of A at 130 ms comes again
  // at 530 ms.
  for (const TSentAt& Sent : Run) Expected.push_back({Sent.Ms + 400, Sent.Input});
  EXPECT_EQ(Play.Sent(), Expected);
}

}  // namespace
