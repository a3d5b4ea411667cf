// Regions as the compositor announces them: unsigned, and not to be trusted.
#include <gtest/gtest.h>

#include <limits>

#include "platform/eis/TEisRegions.h"

namespace {

TEST(EisRegions, AnnouncedRegionsBecomeRectanglesOnlyWhenTheyFit) {
  // The largest right or bottom edge a signed rectangle can hold: Max - 10 plus a width of 10
  // lands exactly on it and must pass, while a width of 11 goes one past and must be refused.
  constexpr std::uint32_t Max = std::numeric_limits<std::int32_t>::max();
  struct TCase {
    std::uint32_t X, Y, W, H;
    std::optional<TRect> Expected;
  } const Cases[] = {
      {0, 0, 1920, 1080, TRect{0, 0, 1920, 1080}},
      {1920, 0, 1280, 1024, TRect{1920, 0, 3200, 1024}},
      {0, 0, 0, 1080, std::nullopt},
      {0, 0, 1920, 0, std::nullopt},
      {Max - 10, 0, 10, 10, TRect{std::int32_t(Max - 10), 0, std::int32_t(Max), 10}},
      {Max - 10, 0, 11, 10, std::nullopt},
      {0, 0xffffffffu, 10, 10, std::nullopt},
      {0, 0, 0xffffffffu, 10, std::nullopt},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.X) + "," + std::to_string(C.Y) + " " + std::to_string(C.W) + "x" +
                 std::to_string(C.H));
    EXPECT_EQ(EisRegionRect(C.X, C.Y, C.W, C.H), C.Expected);
  }
}

TEST(EisRegions, BoundsSpanRegionsWithAGap) {
  // The first screen starts 100 lower, so the expected box takes its top, 0, from the second
  // screen and its bottom, 1180, from the first.
  const std::vector<TRect> Regions{{0, 100, 1920, 1180}, {1920, 0, 3200, 1024}};
  EXPECT_EQ(EisRegionBounds(Regions), (TRect{0, 0, 3200, 1180}));
  EXPECT_EQ(EisRegionAt(Regions, {1000, 50}), nullptr);  // inside the bounds, on no screen
  EXPECT_EQ(EisRegionBounds({}), TRect{});
}

}  // namespace
