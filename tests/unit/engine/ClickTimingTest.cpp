#include <gtest/gtest.h>

#include <array>

#include "engine/ClickTiming.h"

namespace {

struct TIntervalCase {
  std::int32_t Hours, Minutes, Seconds, Millis;
  std::int32_t Expected;
};

TEST(ComputeIntervalMs, AddsTheFieldsAndNeverGivesZero) {
  const TIntervalCase Cases[] = {
      {0, 0, 0, 0, 1},  // all zero -> 1 ms
      {0, 0, 0, 1, 1},
      {0, 0, 0, 10, 10},
      {0, 0, 1, 0, 1000},
      {0, 1, 0, 0, 60000},
      {1, 0, 0, 0, 3600000},
      {1, 2, 3, 4, 3723004},
      {23, 59, 59, 999, 86399999},  // the largest the controls allow
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ComputeIntervalMs(Case.Hours, Case.Minutes, Case.Seconds, Case.Millis), Case.Expected)
        << Case.Hours << ":" << Case.Minutes << ":" << Case.Seconds << "." << Case.Millis;
}

struct TJitterCase {
  std::int32_t Base, Jitter;
  std::array<std::int32_t, 3> ByDraw;  // results for draws 0, 1, 2
};

TEST(JitteredInterval, ShortensKeepsOrLengthensByTheFullJitter) {
  // clang-format off
  const TJitterCase Cases[] = {
      {100, 30, {70, 100, 130}},
      {100, 0, {100, 100, 100}},
      {100, 99, {1, 100, 199}},
      {100, 100, {1, 100, 200}},  // jitter equal to the interval
      {100, 250, {1, 100, 350}},  // jitter beyond the interval
      {1, 1, {1, 1, 2}},
      {86399999, 60000, {86339999, 86399999, 86459999}},
  };
  // clang-format on
  for (const auto& Case : Cases)
    for (int Draw = 0; Draw < 3; ++Draw)
      EXPECT_EQ(JitteredInterval(Case.Base, Case.Jitter, Draw), Case.ByDraw[Draw])
          << "base " << Case.Base << " jitter " << Case.Jitter << " draw " << Draw;
}

TEST(DrawJitter, DrawsZeroOneAndTwoEquallyOften) {
  constexpr int Draws = 30000;
  std::array<int, 3> Counts{};
  for (int I = 0; I < Draws; ++I) {
    const int Draw = DrawJitter();
    ASSERT_GE(Draw, 0);
    ASSERT_LE(Draw, 2);
    ++Counts[Draw];
  }
  // Expected 10000 each with a standard deviation of about 82.
  for (int Value = 0; Value < 3; ++Value) {
    EXPECT_GT(Counts[Value], 9400) << Value;
    EXPECT_LT(Counts[Value], 10600) << Value;
  }
}

TEST(DrawJitter, DoesNotRepeatAFixedPattern) {
  // A generator reseeded on every call would give long runs of one value.
  std::array<int, 60> Draws{};
  for (auto& Draw : Draws) Draw = DrawJitter();
  int Changes = 0;
  for (std::size_t I = 1; I < Draws.size(); ++I) Changes += Draws[I] != Draws[I - 1];
  EXPECT_GT(Changes, 15);
}

}  // namespace
