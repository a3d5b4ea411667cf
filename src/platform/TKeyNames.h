#pragma once
#include <QString>

#include "platform/TKey.h"
#include "platform/TKeyCode.h"

// The keyboard layout's view of our keys.
class TKeyNames {
 public:
  virtual ~TKeyNames() = default;
  // The layout's name of a key; empty when the layout has none (no such key
  // on this keyboard).
  virtual QString KeyName(TKey AKey) = 0;
  // The place of the key that types AKey on this layout (on AZERTY the A is
  // where a standard keyboard has its Q); 0 when the layout does not say,
  // and then the standard keyboard's place is pressed.
  virtual TKeyCode KeyCodeOf(TKey AKey) {
    (void)AKey;
    return 0;
  }
};
