#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/TGeometry.h"

// A region as the compositor announces it (unsigned offsets and sizes), in
// our rectangle, or nothing when it is empty or does not fit our coordinates.
std::optional<TRect> EisRegionRect(std::uint32_t AX, std::uint32_t AY, std::uint32_t AWidth,
                                   std::uint32_t AHeight);

// The region holding APoint (right and bottom edges lie outside), or null.
const TRect* EisRegionAt(const std::vector<TRect>& ARegions, TPoint APoint);

// The smallest rectangle around every region; empty when there are none.
TRect EisRegionBounds(const std::vector<TRect>& ARegions);
