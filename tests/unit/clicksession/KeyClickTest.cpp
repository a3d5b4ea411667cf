// A key combination as the thing clicked, on the virtual clock: what a
// click sends for each kind, and that a held combination is let go however
// the session ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/TClickSession.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

using TIn = TSentInput;
using TSents = std::vector<TSentAt>;

constexpr TKeyCode CtrlCode = 29;
constexpr TKeyCode ShiftCode = 42;
constexpr TKeyCode ACode = 30;
constexpr TKeyCode F5Code = 63;

const TKeyCombination CtrlShiftA{TKey::keyA, kmShift | kmControl};

std::vector<TSentInput> Down(const TKeyCombination& ACombination) {
  return ACombination == CtrlShiftA
             ? std::vector{TIn::PressKey(CtrlCode), TIn::PressKey(ShiftCode), TIn::PressKey(ACode)}
             : std::vector{TIn::PressKey(F5Code)};
}
std::vector<TSentInput> Up(const TKeyCombination& ACombination) {
  return ACombination == CtrlShiftA
             ? std::vector{TIn::ReleaseKey(ACode), TIn::ReleaseKey(ShiftCode),
                           TIn::ReleaseKey(CtrlCode)}
             : std::vector{TIn::ReleaseKey(F5Code)};
}
TSents At(std::int64_t AMs, const std::vector<TSentInput>& AInputs) {
  TSents Result;
  for (const TSentInput& Input : AInputs) Result.push_back({AMs, Input});
  return Result;
}
template <class T>
T Join(T AFirst, const T& ASecond) {
  AFirst.insert(AFirst.end(), ASecond.begin(), ASecond.end());
  return AFirst;
}

struct TKeySession {
  TKeySession() { EnsureQtApp(); }
  TFakePlatform Fake;
  std::unique_ptr<TClickSession> Session =
      std::make_unique<TClickSession>(Fake.Runner, Fake.Pointer);
  void Start(const TClickOptions& AOptions) {
    Session->SetOptions(AOptions);
    ASSERT_TRUE(Session->Start());
  }
  TSents Sent() const { return Fake.Input.SentSince(0); }
};

TClickOptions KeyOptions(const TKeyCombination& ACombination, TClickKind AKind,
                         std::int32_t AHoldMs = 0) {
  TClickOptions Options;
  Options.IntervalMs = 100;
  Options.Button = TMouseButton::mbRight;  // never pressed while a key is chosen
  Options.Key = ACombination;
  Options.Kind = AKind;
  Options.HoldMs = AHoldMs;
  return Options;
}

TEST(KeyClick, EachKindPressesTheCombinationInsteadOfTheButton) {
  const TKeyCombination F5{TKey::keyF5, 0};
  const struct {
    const char* Name;
    TClickOptions Options;
    TSents Expected;  // the first click, at 100 ms
  } Cases[] = {
      {"single", KeyOptions(CtrlShiftA, TClickKind::ckSingle),
       At(100, Join(Down(CtrlShiftA), Up(CtrlShiftA)))},
      {"single, no modifiers", KeyOptions(F5, TClickKind::ckSingle),
       At(100, Join(Down(F5), Up(F5)))},
      {"double", KeyOptions(CtrlShiftA, TClickKind::ckDouble),
       At(100,
          Join(Join(Down(CtrlShiftA), Up(CtrlShiftA)), Join(Down(CtrlShiftA), Up(CtrlShiftA))))},
      {"held", KeyOptions(CtrlShiftA, TClickKind::ckHold, 40),
       Join(At(100, Down(CtrlShiftA)), At(140, Up(CtrlShiftA)))},
      {"held 0 ms", KeyOptions(F5, TClickKind::ckHold, 0), At(100, Join(Down(F5), Up(F5)))},
      {"a key without a place presses nothing",
       KeyOptions({TKey::keyBreak, kmControl}, TClickKind::ckSingle),
       {}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TKeySession Keys;
    Keys.Start(Case.Options);
    Keys.Fake.Clock.Advance(199);
    EXPECT_EQ(Keys.Sent(), Case.Expected);
    EXPECT_EQ(Keys.Session->ClicksDone(), 1u);
  }
}

TEST(KeyClick, CoordinatesMoveThePointerFirst) {
  TKeySession Keys;
  TClickOptions Options = KeyOptions({TKey::keyF5, 0}, TClickKind::ckSingle);
  Options.Target = TClickTarget::ctCoordinates;
  Options.Coordinates = {640, 480};
  Keys.Start(Options);
  Keys.Fake.Clock.Advance(150);
  EXPECT_EQ(Keys.Fake.Input.Inputs(),
            (std::vector<TSentInput>{TIn::Move(640, 480), TIn::PressKey(F5Code),
                                     TIn::ReleaseKey(F5Code)}));
}

// A combination held for 250 ms from 100 ms on; whichever way the session
// ends, it goes up then, key first, and nothing follows.
TEST(KeyClick, AHeldCombinationIsReleasedOnEveryEnd) {
  const struct {
    const char* How;
    bool Limited;
    std::function<void(TKeySession&)> End;  // at 200 ms, while held
    TSents Expected;
  } Cases[] = {
      {"stop", false, [](TKeySession& AKeys) { AKeys.Session->Stop(); },
       Join(At(100, Down(CtrlShiftA)), At(200, Up(CtrlShiftA)))},
      {"destruction", false, [](TKeySession& AKeys) { AKeys.Session.reset(); },
       Join(At(100, Down(CtrlShiftA)), At(200, Up(CtrlShiftA)))},
      // The tick due during the hold waits for its release, then finds the
      // limit of one click reached.
      {"limit reached", true, nullptr, Join(At(100, Down(CtrlShiftA)), At(350, Up(CtrlShiftA)))},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.How);
    TKeySession Keys;
    TClickOptions Options = KeyOptions(CtrlShiftA, TClickKind::ckHold, 250);
    Options.RepeatLimited = Case.Limited;
    Options.RepeatCount = 1;
    bool Finished = false;
    Keys.Session->OnFinished = [&](TSessionEnd, std::uint64_t) { Finished = true; };
    Keys.Start(Options);
    if (Case.End) Keys.Fake.Clock.At(200, [&] { Case.End(Keys); });
    Keys.Fake.Clock.Advance(2000);
    EXPECT_EQ(Keys.Sent(), Case.Expected);
    EXPECT_EQ(Finished, Case.Limited);
    if (Keys.Session) {
      EXPECT_FALSE(Keys.Session->IsRunning());
    }
  }
}

// The combination pressed is the one released, even when the options
// change during the hold; the tick that waited for the release takes the
// new ones.
TEST(KeyClick, AHoldReleasesTheCombinationItPressed) {
  TKeySession Keys;
  Keys.Start(KeyOptions(CtrlShiftA, TClickKind::ckHold, 500));
  Keys.Fake.Clock.Advance(300);
  EXPECT_TRUE(Keys.Session->IsHolding());
  TClickOptions Changed = KeyOptions({TKey::keyF5, 0}, TClickKind::ckSingle);
  Changed.IntervalMs = 10'000;
  Keys.Session->SetOptions(Changed);
  Keys.Fake.Clock.Advance(400);
  const TKeyCombination F5{TKey::keyF5, 0};
  EXPECT_EQ(Keys.Sent(), Join(Join(At(100, Down(CtrlShiftA)), At(600, Up(CtrlShiftA))),
                              At(600, Join(Down(F5), Up(F5)))));
}

// The key goes down where the user's layout has it (on AZERTY the A is at
// the Q's place, 16), the modifiers where every layout has them; a held key
// goes up where it went down, whatever place the options name by then.
TEST(KeyClick, TheKeyIsPressedWhereTheLayoutHasIt) {
  constexpr TKeyCode QPlace = 16;
  const std::vector<TSentInput> AzertyDown = {TIn::PressKey(CtrlCode), TIn::PressKey(ShiftCode),
                                              TIn::PressKey(QPlace)};
  const std::vector<TSentInput> AzertyUp = {TIn::ReleaseKey(QPlace), TIn::ReleaseKey(ShiftCode),
                                            TIn::ReleaseKey(CtrlCode)};
  TKeySession Single;
  TClickOptions Options = KeyOptions(CtrlShiftA, TClickKind::ckSingle);
  Options.KeyPlace = QPlace;
  Single.Start(Options);
  Single.Fake.Clock.Advance(150);
  EXPECT_EQ(Single.Sent(), At(100, Join(AzertyDown, AzertyUp)));

  TKeySession Held;
  Options = KeyOptions(CtrlShiftA, TClickKind::ckHold, 500);
  Options.KeyPlace = QPlace;
  Held.Start(Options);
  Held.Fake.Clock.Advance(300);
  Options.KeyPlace = 0;
  Held.Session->SetOptions(Options);
  Held.Session->Stop();
  EXPECT_EQ(Held.Sent(), Join(At(100, AzertyDown), At(300, AzertyUp)));
}

}  // namespace
