#pragma once
#include <functional>

// Runs the Qt event loop until ACondition holds or ATimeoutMs has passed;
// returns whether it holds.
bool ProcessEventsUntil(const std::function<bool()>& ACondition, int ATimeoutMs = 5000);
// Runs the event loop for AMs, for checking that nothing more arrives.
void ProcessEventsFor(int AMs);
