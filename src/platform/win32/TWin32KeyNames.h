#pragma once
#include "platform/TKeyNames.h"

// MapVirtualKeyW to the layout's scan code, then GetKeyNameTextW.
class TWin32KeyNames : public TKeyNames {
 public:
  QString KeyName(TKey AKey) override;
};
