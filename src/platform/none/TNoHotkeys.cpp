/*
 * Refuses every request with a constant answer and keeps no state.
 */
#include "platform/none/TNoHotkeys.h"

bool TNoHotkeys::Register(int, const TKeyCombination&) { return false; }

bool TNoHotkeys::Unregister(int) { return false; }

QString TNoHotkeys::AssignedTrigger(int) const { return QString(); }
