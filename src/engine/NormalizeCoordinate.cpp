#include "engine/NormalizeCoordinate.h"

std::int32_t NormalizeCoordinate(std::int32_t, std::int32_t, std::int32_t) { return 0; }
std::int32_t DenormalizeCoordinate(std::int32_t, std::int32_t AOrigin, std::int32_t) {
  return AOrigin;
}
