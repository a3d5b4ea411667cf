#pragma once
#include "platform/TKeyNames.h"

// Key names without an X server: a Wayland client learns the keymap only
// with the keyboard focus, and no hotkey can be had anyway, so keys outside
// the fixed table go without a name.
class TNoKeyNames : public TKeyNames {
 public:
  QString KeyName(TKey AKey) override;
};
