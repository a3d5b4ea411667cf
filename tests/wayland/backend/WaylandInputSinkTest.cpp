// The virtual pointer against a private headless sway, checked by an
// independent client whose surfaces cover every output.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TSwaySession.h"
#include "platform/wayland/TWaylandScreenMetrics.h"

namespace {

struct TMoveCase {
  TPoint Target;
  TPoint Expected;  // where the pointer must land
};

struct TLayoutCase {
  const char* Name;
  std::vector<TSwayOutput> Outputs;
  std::vector<TMoveCase> Moves;
};

void PrintTo(const TLayoutCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

const TSwayOutput Main{1280, 720, 0, 0};

const std::vector<TLayoutCase> Layouts = {
    {"OneOutput",
     {Main},
     {{{0, 0}, {0, 0}},
      {{1279, 0}, {1279, 0}},
      {{0, 719}, {0, 719}},
      {{1279, 719}, {1279, 719}},
      {{641, 359}, {641, 359}},
      // Outside: the nearest edge.
      {{-50, 300}, {0, 300}},
      {{1280, 720}, {1279, 719}},
      {{5000, -5000}, {1279, 0}},
      {{300, 9999}, {300, 719}}}},
    // Sizes where x / width * width falls just short of the seam in
    // floating point: a plain mapping would put the seam pixel on the left
    // output.
    {"SideBySide",
     {Main, {1044, 768, 1280, 0}},
     {// The seam: the last pixel of one output and the first of the next.
      {{1279, 100}, {1279, 100}},
      {{1280, 100}, {1280, 100}},
      {{2323, 767}, {2323, 767}},
      {{1280, 0}, {1280, 0}},
      // Below the shorter output, inside the bounding box: on no output.
      {{600, 740}, {600, 719}},
      {{3000, 740}, {2323, 740}},
      {{-1, -1}, {0, 0}}}},
    {"NegativeOrigin",
     {Main, {904, 600, -904, 100}},
     {{{-904, 100}, {-904, 100}},
      {{-1, 699}, {-1, 699}},
      {{0, 699}, {0, 699}},
      {{0, 100}, {0, 100}},
      {{-400, 400}, {-400, 400}},
      {{-1, 100}, {-1, 100}},
      // The corner gap above the left output: nearest pixel of either.
      {{-400, 50}, {-400, 100}},
      {{-5, 10}, {0, 10}},
      {{-1000, 0}, {-904, 100}},
      {{-1000, 800}, {-904, 699}}}},
};

class TWaylandMoveTest : public ::testing::TestWithParam<TLayoutCase> {};

}  // namespace

TEST_P(TWaylandMoveTest, MovesLandOnTheExactPixelOfTheRightOutput) {
  TSwaySession S(GetParam().Outputs);
  ASSERT_NO_FATAL_FAILURE(S.Start());
  for (const TMoveCase& Case : GetParam().Moves) {
    SCOPED_TRACE("move to " + std::to_string(Case.Target.X) + "," + std::to_string(Case.Target.Y));
    // From elsewhere first: a move to where the pointer already is shows
    // nothing.
    const TPoint Away = Case.Expected == TPoint{640, 360} ? TPoint{641, 361} : TPoint{640, 360};
    S.MoveAndSee(Away);
    const TWlPointerEvent Seen = S.MoveAndSee(Case.Target);
    EXPECT_EQ(Seen.X, Case.Expected.X);
    EXPECT_EQ(Seen.Y, Case.Expected.Y);
    EXPECT_EQ(Seen.Output, S.OutputAt(Case.Expected)) << "on another output's surface";
  }
  EXPECT_TRUE(S.Sway.IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Layouts, TWaylandMoveTest, ::testing::ValuesIn(Layouts),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(WaylandInputSink, FollowsTheLayoutWhenAnOutputMoves) {
  TSwaySession S({Main});
  ASSERT_NO_FATAL_FAILURE(S.Start());
  TWaylandScreenMetrics Metrics(*S.Connection);
  ASSERT_TRUE(S.Sway.Command("output HEADLESS-1 position 500 300"));
  const TRect Moved{500, 300, 1780, 1020};
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Metrics.VirtualScreen() != Moved && std::chrono::steady_clock::now() < Deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(Metrics.VirtualScreen(), Moved);
  // Sway itself puts the pointer back inside the moved output, at a time of
  // its own; so wait for our point rather than take the next event. With
  // the old layout in mind, 600,400 would land at 1100,700.
  const auto LandsAt = [&](TPoint ATarget, TPoint AExpected) {
    const std::size_t From = S.Watcher->Count();
    S.Sink->MoveTo(ATarget);
    return S.Watcher->WaitFor(From, [&](const TWlPointerEvent& AEvent) {
      return AEvent.IsPosition() && AEvent.X == AExpected.X && AEvent.Y == AExpected.Y;
    });
  };
  EXPECT_TRUE(LandsAt({600, 400}, {600, 400}));
  EXPECT_TRUE(LandsAt({0, 0}, {500, 300}));
  EXPECT_TRUE(LandsAt({1779, 1019}, {1779, 1019}));
}

namespace {

struct TButtonCase {
  TMouseButton Button;
  std::uint32_t Code;
};

class TWaylandButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FSession.Start());
    FSession.MoveAndSee(At);
  }

  // Button events from AFrom on, once ACount have come; fails the test
  // when anything but buttons arrived (the pointer must not move).
  std::vector<TWlPointerEvent> Buttons(std::size_t AFrom, std::size_t ACount) {
    EXPECT_TRUE(FSession.Watcher->WaitFor(
        AFrom,
        [&, Seen = std::size_t(0)](const TWlPointerEvent& AEvent) mutable {
          return AEvent.Kind == TWlEventKind::wekButton && ++Seen == ACount;
        },
        10000))
        << "fewer than " << ACount << " button events arrived: " << FSession.Watcher->Error();
    std::vector<TWlPointerEvent> Result;
    for (const TWlPointerEvent& E : FSession.Watcher->EventsFrom(AFrom)) {
      EXPECT_EQ(E.Kind, TWlEventKind::wekButton) << "a pointer event other than a button";
      if (E.Kind == TWlEventKind::wekButton) Result.push_back(E);
    }
    return Result;
  }

  const TPoint At{333, 222};
  TSwaySession FSession{{Main}};
};

}  // namespace

TEST_F(TWaylandButtonTest, EachButtonPressesAndReleasesWhereThePointerIs) {
  const std::vector<TButtonCase> Cases = {{TMouseButton::mbLeft, BTN_LEFT},
                                          {TMouseButton::mbRight, BTN_RIGHT},
                                          {TMouseButton::mbMiddle, BTN_MIDDLE}};
  for (const TButtonCase& Case : Cases) {
    SCOPED_TRACE("button " + std::to_string(Case.Code));
    const std::size_t From = FSession.Watcher->Count();
    FSession.Sink->Press(Case.Button);
    FSession.Sink->Release(Case.Button);
    const std::vector<TWlPointerEvent> Got = Buttons(From, 2);
    ASSERT_EQ(Got.size(), 2u);
    EXPECT_EQ(Got[0].Button, Case.Code);
    EXPECT_TRUE(Got[0].Pressed);
    EXPECT_EQ(Got[1].Button, Case.Code);
    EXPECT_FALSE(Got[1].Pressed);
    EXPECT_EQ(Got[0].Output, FSession.OutputAt(At));
  }
  // Still where it was put: a move there shows nothing new, one pixel off
  // shows exactly that pixel.
  const TWlPointerEvent Seen = FSession.MoveAndSee({At.X + 1, At.Y});
  EXPECT_EQ(Seen.X, At.X + 1);
  EXPECT_EQ(Seen.Y, At.Y);
}

// A session's warm-up shows nowhere: the first thing the watcher hears is
// the click after it. The keyboard joins only for a session with keys.
TEST_F(TWaylandButtonTest, AWarmUpSendsNothingAndMakesTheKeyboardOnlyForKeys) {
  const std::size_t From = FSession.Watcher->Count();
  FSession.Sink->WarmUp(false);
  EXPECT_EQ(FSession.Sink->Keyboard(), nullptr) << "a session of clicks has no keyboard";
  FSession.Sink->WarmUp(true);
  EXPECT_NE(FSession.Sink->Keyboard(), nullptr);
  FSession.Sink->Press(TMouseButton::mbLeft);
  FSession.Sink->Release(TMouseButton::mbLeft);
  EXPECT_EQ(Buttons(From, 2).size(), 2u);
}

TEST_F(TWaylandButtonTest, DoubleClickArrivesInOrderAndTogether) {
  const std::size_t From = FSession.Watcher->Count();
  for (int I = 0; I < 2; ++I) {
    FSession.Sink->Press(TMouseButton::mbLeft);
    FSession.Sink->Release(TMouseButton::mbLeft);
  }
  const std::vector<TWlPointerEvent> Got = Buttons(From, 4);
  ASSERT_EQ(Got.size(), 4u);
  for (std::size_t I = 0; I < Got.size(); ++I) {
    EXPECT_EQ(Got[I].Button, std::uint32_t(BTN_LEFT));
    EXPECT_EQ(Got[I].Pressed, I % 2 == 0) << "event " << I;
    if (I > 0) {
      EXPECT_GE(Got[I].TimeMs, Got[I - 1].TimeMs);
    }
  }
  // Close enough for any double-click interval (a client reads the times).
  EXPECT_LE(Got[3].TimeMs - Got[0].TimeMs, 50u);
}

TEST_F(TWaylandButtonTest, HoldKeepsItsLength) {
  constexpr int HoldMs = 250;
  const std::size_t From = FSession.Watcher->Count();
  FSession.Sink->Press(TMouseButton::mbRight);
  std::this_thread::sleep_for(std::chrono::milliseconds(HoldMs));
  FSession.Sink->Release(TMouseButton::mbRight);
  const std::vector<TWlPointerEvent> Got = Buttons(From, 2);
  ASSERT_EQ(Got.size(), 2u);
  EXPECT_TRUE(Got[0].Pressed);
  EXPECT_FALSE(Got[1].Pressed);
  // The compositor passes our event times on; the watcher read them apart.
  EXPECT_GE(Got[1].TimeMs - Got[0].TimeMs, std::uint32_t(HoldMs - 1));
  EXPECT_LE(Got[1].TimeMs - Got[0].TimeMs, std::uint32_t(HoldMs + 50));
  EXPECT_GE(Got[1].ReceivedUs - Got[0].ReceivedUs, (HoldMs - 5) * 1000);
}

TEST_F(TWaylandButtonTest, BurstOfClicksAllArriveInOrder) {
  // Far more than libwayland's 4 KiB buffer and the socket hold at once.
  constexpr int Clicks = 5000;
  const std::size_t From = FSession.Watcher->Count();
  for (int I = 0; I < Clicks; ++I) {
    FSession.Sink->Press(TMouseButton::mbLeft);
    FSession.Sink->Release(TMouseButton::mbLeft);
  }
  const std::vector<TWlPointerEvent> Got = Buttons(From, 2 * Clicks);
  ASSERT_EQ(Got.size(), std::size_t(2 * Clicks));
  std::size_t OutOfOrder = 0;
  for (std::size_t I = 0; I < Got.size(); ++I)
    if (Got[I].Pressed != (I % 2 == 0)) ++OutOfOrder;
  EXPECT_EQ(OutOfOrder, 0u);
  // And the connection is still good for more.
  const TWlPointerEvent Seen = FSession.MoveAndSee({700, 500});
  EXPECT_EQ(Seen.X, 700);
  EXPECT_EQ(Seen.Y, 500);
  EXPECT_TRUE(FSession.Connection->IsAlive());
  EXPECT_TRUE(FSession.Sway.IsAlive());
}
