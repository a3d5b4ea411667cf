/*
 * Refuses each hook: Install returns false without keeping the procedure; Remove does nothing.
 */
#include "platform/wayland/TWaylandMouseHook.h"

bool TWaylandMouseHook::Install(THookProc) { return false; }

void TWaylandMouseHook::Remove() {}
