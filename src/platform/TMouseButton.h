#pragma once
#include <cstdint>

// The buttons the program presses, records and replays.
enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
