#pragma once
#include <cstdint>

// What the remote control asks of the running program: the actions of the
// three hotkeys, start-or-stop in one, and bringing the window to the front
// (a second plain start).
enum class TRemoteCommand : std::uint8_t { rcStart, rcStop, rcToggle, rcRecord, rcActivate };
