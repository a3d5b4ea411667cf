#pragma once
#include <cstdint>

// Maps a screen coordinate onto the 0..65535 scale of absolute mouse input:
// (p - o) * 65535 / (s - 1), rounded half to even, clamped; 0 when s <= 1.
std::int32_t NormalizeCoordinate(std::int32_t APosition, std::int32_t AOrigin, std::int32_t ASize);

// The inverse a backend needs: the pixel an absolute position stands for.
// For every pixel p, DenormalizeCoordinate(NormalizeCoordinate(p, o, s), o, s) == p.
std::int32_t DenormalizeCoordinate(std::int32_t AAbsolute, std::int32_t AOrigin, std::int32_t ASize);
