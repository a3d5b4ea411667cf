/*
 * Checks the conversion between screen pixels and the absolute scale 0 to 65535, in both
 * directions. One table fixes exact results of NormalizeCoordinate, with its rounding, its
 * clamping and its answer for sizes below 2. A table of axes then drives the round trip from pixel
 * to absolute value and back, and a sweep over absolute values that checks range and order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/NormalizeCoordinate.h"

namespace {

struct TNormalizeCase {
  const char* Name;
  std::int32_t Position;
  std::int32_t Origin;
  std::int32_t Size;
  std::int32_t Expected;
};

// The expected values follow (Position - Origin) * 65535 / (Size - 1), rounded half to even and
// clamped to 0..65535: 1920 * 65535 / 3839 = 32776.03 gives 32776. Size 1 would divide by zero,
// hence its fixed answer 0. For the two far positions the product does not fit in 32 bits.
const TNormalizeCase NormalizeCases[] = {
    {"centre x of 1920 rounds up from 32784.58", 960, 0, 1920, 32785},
    {"centre y of 1080 rounds up from 32797.87", 540, 0, 1080, 32798},
    {"last column maps to the top of the scale", 1919, 0, 1920, 65535},
    {"last row maps to the top of the scale", 1079, 0, 1080, 65535},
    {"first pixel", 0, 0, 1920, 0},
    {"left of the desktop clamps to 0", -1, 0, 1920, 0},
    {"far left clamps to 0", std::numeric_limits<std::int32_t>::min() / 2, 0, 1920, 0},
    {"right of the desktop clamps to 65535", 1920, 0, 1920, 65535},
    {"far right clamps to 65535", std::numeric_limits<std::int32_t>::max() / 2, 0, 1920, 65535},
    {"negative origin, left edge", -1920, -1920, 3840, 0},
    {"negative origin, right edge", 1919, -1920, 3840, 65535},
    {"negative origin, primary's left edge", 0, -1920, 3840, 32776},
    {"left of a negative origin", -1921, -1920, 3840, 0},
    {"tie 32767.5 goes to the even 32768", 1, 0, 3, 32768},
    {"tie 32768.5 goes to the even 32768", 65537, 0, 131071, 32768},
    {"tie 32766.5 goes to the even 32766", 65533, 0, 131071, 32766},
    {"tie 0.5 goes to 0", 1, 0, 131071, 0},
    {"size 1 gives 0", 5, 0, 1, 0},
    {"size 0 gives 0", 5, 0, 0, 0},
    {"negative size gives 0", 5, 0, -100, 0},
    {"size 2, second pixel", 1, 0, 2, 65535},
};

TEST(NormalizeCoordinate, MapsScreenPixelsOntoTheAbsoluteScale) {
  for (const auto& Case : NormalizeCases)
    EXPECT_EQ(NormalizeCoordinate(Case.Position, Case.Origin, Case.Size), Case.Expected)
        << Case.Name;
}

struct TScreenAxis {
  std::int32_t Origin;
  std::int32_t Size;
};

// No size here exceeds 65536, the number of values on the scale; with more pixels, two would share
// a value and no exact inverse could exist.
const TScreenAxis RoundTripAxes[] = {
    {0, 1920}, {0, 1080}, {0, 3840}, {-1920, 3840}, {-1080, 2160}, {100, 1366}, {0, 1},     {-7, 1},
    {0, 2},    {-1, 2},   {0, 3},    {0, 65536},    {-3000, 7680}, {0, 65535},  {33, 4321},
};

TEST(DenormalizeCoordinate, IsTheExactInverseForEveryPixel) {
  for (const auto& Axis : RoundTripAxes) {
    for (std::int32_t Pixel = Axis.Origin; Pixel < Axis.Origin + Axis.Size; ++Pixel) {
      const std::int32_t Absolute = NormalizeCoordinate(Pixel, Axis.Origin, Axis.Size);
      const std::int32_t Back = DenormalizeCoordinate(Absolute, Axis.Origin, Axis.Size);
      if (Back != Pixel) {
        ADD_FAILURE() << "origin " << Axis.Origin << " size " << Axis.Size << ": pixel " << Pixel
                      << " -> " << Absolute << " -> " << Back;
        // One report per axis is enough; the outer loop goes on with the next axis.
        break;
      }
    }
  }
}

TEST(DenormalizeCoordinate, StaysOnTheScreenAndInOrderForAnyAbsoluteValue) {
  for (const auto& Axis : RoundTripAxes) {
    std::int32_t Previous = Axis.Origin;
    // Runs two values past each end of the scale, so clamping is covered too.
    for (std::int32_t Absolute = -2; Absolute <= 65537; ++Absolute) {
      const std::int32_t Pixel = DenormalizeCoordinate(Absolute, Axis.Origin, Axis.Size);
      ASSERT_GE(Pixel, Axis.Origin) << Absolute;
      ASSERT_LE(Pixel, Axis.Origin + std::max(Axis.Size, 1) - 1) << Absolute;
      ASSERT_GE(Pixel, Previous) << "origin " << Axis.Origin << " size " << Axis.Size
                                 << " absolute " << Absolute;
      Previous = Pixel;
    }
  }
}

TEST(DenormalizeCoordinate, EdgesOfTheScaleAreTheEdgePixels) {
  EXPECT_EQ(DenormalizeCoordinate(0, -1920, 3840), -1920);
  EXPECT_EQ(DenormalizeCoordinate(65535, -1920, 3840), 1919);
  EXPECT_EQ(DenormalizeCoordinate(-5, 0, 1920), 0);
  EXPECT_EQ(DenormalizeCoordinate(70000, 0, 1920), 1919);
  EXPECT_EQ(DenormalizeCoordinate(32768, 50, 1), 50);
}

}  // namespace
