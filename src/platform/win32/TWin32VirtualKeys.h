#pragma once

// Whether a virtual key's scan code carries the extended-key prefix (E0),
// which GetKeyNameTextW needs to tell, say, Insert from numeric-pad 0.
// The codes of our keys are in platform/keycodes/.
bool IsExtendedVirtualKey(unsigned AVirtualKey);
