#pragma once
#include <functional>

class QApplication;
class TXvfb;

// One QApplication on Qt's X11 (xcb) platform, connected to a private Xvfb
// started for it, made on first use and kept for the life of the test
// executable (Qt cannot switch displays once it runs). Null when the server
// does not start (see XcbAppServer().Error()).
QApplication* EnsureXcbApp();
TXvfb& XcbAppServer();

// Runs the Qt event loop until ACondition holds or the time-out passes.
bool PumpUntil(const std::function<bool()>& ACondition, int ATimeoutMs = 5000);
void PumpFor(int AMs);
