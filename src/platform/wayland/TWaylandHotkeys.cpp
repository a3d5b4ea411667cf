/*
 * Refuses every hotkey: nothing is registered, and no trigger is ever reported.
 */
#include "platform/wayland/TWaylandHotkeys.h"

bool TWaylandHotkeys::Register(int, const TKeyCombination&) { return false; }

bool TWaylandHotkeys::Unregister(int) { return false; }

QString TWaylandHotkeys::AssignedTrigger(int) const { return QString(); }
