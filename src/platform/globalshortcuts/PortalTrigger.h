#pragma once
// A key combination in the shortcut syntax the portals take for a
// preferred trigger: modifiers in capitals, then the key's keysym name,
// joined by '+', e.g. "CTRL+SHIFT+s".
#include <QString>

#include "platform/TKey.h"

// Empty when the key has no keysym name (none, or a modifier key alone).
QString PortalTriggerOf(const TKeyCombination& ACombination);
QString KeysymNameOf(TKey AKey);
