#pragma once
#include <QString>

#include "platform/TKey.h"

// The keyboard layout's name of a key; empty when the layout has none (no
// such key on this keyboard).
class TKeyNames {
 public:
  virtual ~TKeyNames() = default;
  virtual QString KeyName(TKey AKey) = 0;
};
