// SendInput's 0..65535 scale: the sink's mapping, and whether each pixel
// comes back to itself through the documented inverse and through the
// running system's own (read back with GetCursorPos).
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "TTestRunner.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32AbsoluteCoordinate.h"
#include "platform/win32/TWin32InputSink.h"
#include "platform/win32/TWin32Pointer.h"

KIVO_TEST(coordinates, PixelCentresAndEnds) {
  struct TRow {
    std::int32_t Pixel, Origin, Size, Expected;
  };
  const TRow Rows[] = {
      {0, 0, 1024, 32},          {1023, 0, 1024, 65504},    // first and last pixel
      {-5, 0, 1024, 32},         {5000, 0, 1024, 65504},    // off the desktop: its end pixels
      {-1920, -1920, 3840, 8},   {1919, -1920, 3840, 65527},  // a monitor left of the primary
      {0, -1920, 3840, 32776},   {-1, -1920, 3840, 32759},
      {1, 0, 768, 128},          {767, 0, 768, 65493},
      {0, 0, 2, 16384},          {1, 0, 2, 49152},
      {0, 0, 1, 32768},          {7, 0, 0, 0},              // degenerate axes
  };
  for (const TRow& Row : Rows)
    KIVO_CHECK_EQ(NormalizeAbsolute(Row.Pixel, Row.Origin, Row.Size), Row.Expected,
                  "pixel " << Row.Pixel << " origin " << Row.Origin << " size " << Row.Size);
}

// The ways a system may map the scale back to pixels: the documentation's
// (0 on the first pixel, 65535 on the last, nearest pixel), Wine's
// floor(n * size / 65536), and floor(n * size / 65535) clamped.
KIVO_TEST(coordinates, EveryInverseGivesEveryPixelBack) {
  struct TInverse {
    const char* Name;
    std::int64_t (*Back)(std::int64_t AN, std::int64_t ASize);
  };
  const TInverse Inverses[] = {
      {"documented", [](std::int64_t AN, std::int64_t ASize) {
         return std::int64_t(std::llround(double(AN) * (ASize - 1) / 65535.0));
       }},
      {"floor 65536", [](std::int64_t AN, std::int64_t ASize) { return AN * ASize / 65536; }},
      {"floor 65535", [](std::int64_t AN, std::int64_t ASize) {
         return std::min(AN * ASize / 65535, ASize - 1);
       }},
  };
  const std::int32_t Sizes[] = {2, 3, 640, 768, 1024, 1080, 1366, 1920, 2560, 3840, 7680, 16384};
  const std::int32_t Origin = -1920;
  for (const TInverse& Inverse : Inverses)
    for (const std::int32_t Size : Sizes) {
      int Wrong = 0;
      for (std::int32_t Pixel = Origin; Pixel < Origin + Size; ++Pixel) {
        const std::int64_t N = NormalizeAbsolute(Pixel, Origin, Size);
        const std::int64_t Back = Origin + Inverse.Back(N, Size);
        if (Back != Pixel && Wrong++ < 3)
          KIVO_CHECK_EQ(Back, Pixel, Inverse.Name << " size " << Size << " n " << N);
      }
      KIVO_CHECK_EQ(Wrong, 0, Inverse.Name << " size " << Size);
    }
}

// Every pixel of both axes, moved to by the sink and read back.
KIVO_TEST(coordinates, SystemPutsThePointerOnEveryPixel) {
  TWin32InputSink Sink;
  TWin32Pointer Pointer;
  const TRect Screen = TestEnvironment().Screen;
  int Wrong = 0;
  auto Probe = [&](TPoint AAim) {
    Sink.MoveTo(AAim);
    TPoint At;
    KIVO_REQUIRE(Pointer.GetCursorPos(At));
    if (!(At == AAim) && Wrong++ < 5) KIVO_CHECK_EQ(At, AAim);
  };
  for (std::int32_t X = Screen.Left; X < Screen.Right; ++X) Probe({X, Screen.Height() / 2});
  for (std::int32_t Y = Screen.Top; Y < Screen.Bottom; ++Y) Probe({Screen.Width() / 2, Y});
  KIVO_CHECK_EQ(Wrong, 0, "pixels missed of " << Screen.Width() + Screen.Height());
}

KIVO_TEST(coordinates, PointsOffTheDesktopLandOnItsEdge) {
  TWin32InputSink Sink;
  TWin32Pointer Pointer;
  const TRect S = TestEnvironment().Screen;
  struct TRow {
    TPoint Aim, Expected;
  };
  const TRow Rows[] = {
      {{-50, -50}, {S.Left, S.Top}},
      {{S.Right + 100, S.Bottom + 100}, {S.Right - 1, S.Bottom - 1}},
      {{S.Right + 100, 10}, {S.Right - 1, 10}},
      {{10, -1}, {10, S.Top}},
  };
  for (const TRow& Row : Rows) {
    Sink.MoveTo(Row.Aim);
    TPoint At;
    KIVO_CHECK(Pointer.GetCursorPos(At));
    KIVO_CHECK_EQ(At, Row.Expected, "aimed at " << Row.Aim);
  }
}
