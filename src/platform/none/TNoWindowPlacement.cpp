#include "platform/none/TNoWindowPlacement.h"

// Not being on top is what every window gets.
bool TNoWindowPlacement::SetTopMost(QWidget*, bool ATopMost) { return !ATopMost; }

void TNoWindowPlacement::BringToFront(QWidget*) {}
