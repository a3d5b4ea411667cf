/*
 * Turns the compositor's unsigned regions into signed rectangles with exclusive right and bottom
 * edges, then searches them for a point or joins them into one box.
 */
#include "platform/eis/TEisRegions.h"

#include <algorithm>
#include <limits>

std::optional<TRect> EisRegionRect(std::uint32_t AX, std::uint32_t AY, std::uint32_t AWidth,
                                   std::uint32_t AHeight) {
  constexpr std::uint64_t Max = std::numeric_limits<std::int32_t>::max();
  if (AWidth == 0 || AHeight == 0) return std::nullopt;
  // Summed in 64 bits because 32 would wrap: offset 4294967295 with width 2 would give 1 and pass.
  if (std::uint64_t{AX} + AWidth > Max || std::uint64_t{AY} + AHeight > Max) return std::nullopt;
  const auto X = static_cast<std::int32_t>(AX), Y = static_cast<std::int32_t>(AY);
  return TRect{X, Y, X + static_cast<std::int32_t>(AWidth), Y + static_cast<std::int32_t>(AHeight)};
}

const TRect* EisRegionAt(const std::vector<TRect>& ARegions, TPoint APoint) {
  for (const TRect& R : ARegions)
    if (APoint.X >= R.Left && APoint.X < R.Right && APoint.Y >= R.Top && APoint.Y < R.Bottom)
      return &R;
  return nullptr;
}

TRect EisRegionBounds(const std::vector<TRect>& ARegions) {
  if (ARegions.empty()) return TRect{};
  // Seeded from a real region: starting at zero would stretch bounds that begin at 100 back to the
  // origin.
  TRect B = ARegions.front();
  for (const TRect& R : ARegions) {
    B.Left = std::min(B.Left, R.Left);
    B.Top = std::min(B.Top, R.Top);
    B.Right = std::max(B.Right, R.Right);
    B.Bottom = std::max(B.Bottom, R.Bottom);
  }
  return B;
}
