/*
 * Refuses every hook without keeping the callback, so removal does nothing.
 */
#include "platform/none/TNoMouseHook.h"

bool TNoMouseHook::Install(THookProc) { return false; }

void TNoMouseHook::Remove() {}
