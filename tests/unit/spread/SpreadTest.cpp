// Clicks spread around their targets, with fixed seeds: every point within
// the radius, the whole disc reached evenly, the desktop's edges kept; and
// how the click session and macro playback use it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "engine/TClickSession.h"
#include "engine/TSpread.h"
#include "macros/TMacroPlayer.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

// Stays in squared units, so callers compare it with the squared radius (64 for 8 px) and no root
// or rounding is involved.
std::int64_t Distance2(TPoint A, TPoint B) {
  const std::int64_t Dx = A.X - B.X, Dy = A.Y - B.Y;
  return Dx * Dx + Dy * Dy;
}

const TRect Desktop{0, 0, 1920, 1080};

TEST(TSpread, EveryPixelOfTheDiscAndNothingOutside) {
  TSpread Spread(42);
  const std::int32_t Radius = 6;
  std::map<std::pair<int, int>, int> Hits;
  const int Draws = 40'000;
  for (int I = 0; I < Draws; ++I) {
    const TPoint P = Spread.Apply({500, 500}, Radius, Desktop);
    // Each point that gets past this check lies inside the disc, which the size comparison after
    // the loop relies on.
    ASSERT_LE(Distance2(P, {500, 500}), Radius * Radius);
    ++Hits[{P.X, P.Y}];
  }
  // The disc of radius 6 has 113 pixels; each is about equally likely.
  int Disc = 0;
  // Counts the disc's pixels with the same test the draws must pass, so the expected size follows
  // Radius.
  for (int Dx = -Radius; Dx <= Radius; ++Dx)
    for (int Dy = -Radius; Dy <= Radius; ++Dy) Disc += Dx * Dx + Dy * Dy <= Radius * Radius;
  // As no hit lies outside the disc, equal sizes mean that every one of its pixels was drawn at
  // least once.
  ASSERT_EQ(Hits.size(), std::size_t(Disc));
  // 40000 draws over 113 pixels give about 354 hits each, so the bounds below accept counts from
  // 213 to 495. The fixed seed makes the outcome repeatable.
  const double Expected = double(Draws) / Disc;
  for (const auto& [Pixel, Count] : Hits) {
    EXPECT_GT(Count, Expected * 0.6) << Pixel.first << "," << Pixel.second;
    EXPECT_LT(Count, Expected * 1.4) << Pixel.first << "," << Pixel.second;
  }
}

TEST(TSpread, TheDesktopsEdgesAreKept) {
  const struct {
    TPoint Target;
    TRect Desktop;
    bool CanMove;
  } Cases[] = {
      {{0, 0}, {0, 0, 100, 100}, true},
      {{99, 99}, {0, 0, 100, 100}, true},
      {{-50, 40}, {0, 0, 100, 100}, true},  // a target off the desktop comes onto it
      {{1925, 5}, {1920, 0, 3840, 1080}, true},
      // No wrap at the limits: the corner, every time.
      {{2147483647, -2147483647 - 1}, {0, 0, 100, 100}, false},
  };
  // One generator runs through all the cases, so adding or reordering cases changes the points
  // drawn for the later ones.
  TSpread Spread(7);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Target.X << "," << Case.Target.Y);
    bool Moved = false;
    for (int I = 0; I < 2000; ++I) {
      const TPoint P = Spread.Apply(Case.Target, 20, Case.Desktop);
      // Left and Top belong to the desktop while Right and Bottom do not: with a width of 100, the
      // last valid X is 99.
      ASSERT_GE(P.X, Case.Desktop.Left);
      ASSERT_LT(P.X, Case.Desktop.Right);
      ASSERT_GE(P.Y, Case.Desktop.Top);
      ASSERT_LT(P.Y, Case.Desktop.Bottom);
      // Compares with the clamped target because the raw one would prove nothing: {-50, 40}
      // differs from every point on the desktop, so it would count as moved on each draw.
      Moved = Moved || !(P == Spread.Clamp(Case.Target, Case.Desktop));
    }
    EXPECT_EQ(Moved, Case.CanMove);
  }
}

TEST(TSpread, NoRadiusNoChangeAndASeedRepeatsItsPoints) {
  TSpread Spread(1);
  // The target lies left of Desktop and must still come back as it is, so a radius of zero or less
  // skips the clamping as well as the spread.
  EXPECT_EQ(Spread.Apply({-5, 7}, 0, Desktop), (TPoint{-5, 7}));
  EXPECT_EQ(Spread.Apply({-5, 7}, -3, Desktop), (TPoint{-5, 7}));
  std::vector<TPoint> First, Second;
  Spread.Seed(99);
  for (int I = 0; I < 20; ++I) First.push_back(Spread.Apply({50, 50}, 30, Desktop));
  // Reseeding the same object has to restart its sequence, so nothing from the first 20 draws may
  // carry over.
  Spread.Seed(99);
  for (int I = 0; I < 20; ++I) Second.push_back(Spread.Apply({50, 50}, 30, Desktop));
  EXPECT_EQ(First, Second);
}

class TSpreadUseTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  // Keeps only the moves, in the order they were sent. Button events are dropped, so indexes into
  // the result count moves alone.
  std::vector<TPoint> Moves() const {
    std::vector<TPoint> Points;
    for (const TSentInput& Input : Fake.Input.Inputs())
      if (Input.Kind == TSentInput::siMove) Points.push_back(Input.Point);
    return Points;
  }
  TFakePlatform Fake;
};

TEST_F(TSpreadUseTest, CoordinateClicksLandAroundTheirPoint) {
  TClickSession Session(Fake.Runner, Fake.Pointer);
  Session.Spread().Seed(5);
  TClickOptions Options;
  Options.IntervalMs = 10;
  Options.Target = TClickTarget::ctCoordinates;
  // With a radius of 8 the disc would reach X 1923, past the right edge at 1920, so this also
  // covers the clamping within a session.
  Options.Coordinates = {1915, 300};
  Options.SpreadPx = 8;
  Options.Desktop = Desktop;
  Session.SetOptions(Options);
  ASSERT_TRUE(Session.Start());
  Fake.Clock.Advance(2000);
  Session.Stop();
  const std::vector<TPoint> Points = Moves();
  // 2000 ms at one click per 10 ms makes 200 clicks, each with a single move.
  ASSERT_EQ(Points.size(), 200u);
  std::set<std::pair<int, int>> Distinct;
  for (const TPoint& P : Points) {
    EXPECT_LE(Distance2(P, Options.Coordinates), 64);
    EXPECT_LT(P.X, 1920);
    Distinct.insert({P.X, P.Y});
  }
  EXPECT_GT(Distinct.size(), 50u);
}

TEST_F(TSpreadUseTest, APressAndEverythingUntilItsReleaseShareOneOffset) {
  TMacroPlayer Player(Fake.Runner);
  Player.Spread().Seed(11);
  // The false leaves moves made with no button down unspread; the next test passes true.
  Player.SetSpread(10, false, Desktop);
  TRecordedMacro Macro;
  Macro.Events() = {{10, mekMove, 100, 100, -1},  {20, mekDown, 200, 200, 0},
                    {30, mekMove, 250, 210, -1},  {40, mekUp, 300, 220, 0},
                    {50, mekMove, 400, 400, -1},  {60, mekDown, 200, 200, 0},
                    {70, mekUp, 200, 200, 0}};
  Player.Play(Macro, false, 3);
  Fake.Clock.Advance(1000);
  const std::vector<TPoint> Points = Moves();
  // All seven events send a move, presses and releases included, so three runs give 21.
  ASSERT_EQ(Points.size(), 21u);
  std::set<std::pair<int, int>> Offsets;
  for (int Run = 0; Run < 3; ++Run) {
    // Seven moves per run, in event order: index 1 is the first press, 2 the drag, 3 its release,
    // 5 and 6 the second click.
    const TPoint* P = &Points[std::size_t(Run) * 7];
    // Moves with no button down keep their points.
    EXPECT_EQ(P[0], (TPoint{100, 100}));
    EXPECT_EQ(P[4], (TPoint{400, 400}));
    // The drag keeps its shape.
    const TPoint Offset{P[1].X - 200, P[1].Y - 200};
    EXPECT_LE(Distance2(P[1], {200, 200}), 100);
    // If the press lands on 203,196, the offset is 3,-4, so this move must be at 253,206 and the
    // release at 303,216.
    EXPECT_EQ(P[2], (TPoint{250 + Offset.X, 210 + Offset.Y}));
    EXPECT_EQ(P[3], (TPoint{300 + Offset.X, 220 + Offset.Y}));
    // A later click draws afresh; its press and release land together.
    EXPECT_EQ(P[5], P[6]);
    Offsets.insert({Offset.X, Offset.Y});
    Offsets.insert({P[5].X - 200, P[5].Y - 200});
  }
  // Up to six offsets are gathered, two per run; more than one distinct value shows that they are
  // redrawn rather than fixed once.
  EXPECT_GT(Offsets.size(), 1u);
}

TEST_F(TSpreadUseTest, MovesTooSpreadsTheFreeMovesAndNoSpreadChangesNothing) {
  TRecordedMacro Macro;
  for (std::uint32_t I = 1; I <= 50; ++I) Macro.Events().push_back({I, mekMove, 5, 5, -1});
  {
    // The inner block destroys this player before Plain starts on the same runner.
    TMacroPlayer Player(Fake.Runner);
    Player.Spread().Seed(3);
    Player.SetSpread(4, true, {0, 0, 100, 100});
    Player.Play(Macro, false, 1);
    Fake.Clock.Advance(1000);
  }
  std::set<std::pair<int, int>> Distinct;
  for (const TPoint& P : Moves()) {
    // 16 is the squared radius of 4. Around 5,5 the points stay within 1 to 9, so the desktop's
    // edges play no part here.
    EXPECT_LE(Distance2(P, {5, 5}), 16);
    EXPECT_GE(P.X, 0);
    EXPECT_GE(P.Y, 0);
    Distinct.insert({P.X, P.Y});
  }
  EXPECT_GT(Distinct.size(), 5u);
  // Without this, the spread moves of the first player would still be in Moves() and fail the last
  // loop.
  Fake.Input.Clear();
  TMacroPlayer Plain(Fake.Runner);
  Plain.Play(Macro, false, 1);
  Fake.Clock.Advance(1000);
  for (const TPoint& P : Moves()) EXPECT_EQ(P, (TPoint{5, 5}));
}

}  // namespace
