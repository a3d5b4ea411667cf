#pragma once
#include "platform/TGeometry.h"

struct _XDisplay;

// Where the monitors lie inside the root window, asked of the server each
// time (monitors come and go at run time).

// The whole root window: X puts every monitor inside it, from (0, 0).
TRect X11RootRect(_XDisplay* ADisplay);
// The primary monitor: RandR's primary monitor (else its first), else the
// first Xinerama screen, else the root window.
TRect X11PrimaryMonitor(_XDisplay* ADisplay);
