#include "platform/wayland/TWaylandWindowPlacement.h"

// Not being on top is what every window gets.
bool TWaylandWindowPlacement::SetTopMost(QWidget*, bool ATopMost) { return !ATopMost; }

void TWaylandWindowPlacement::BringToFront(QWidget*) {}
