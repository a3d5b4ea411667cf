#pragma once
#include "platform/TKeyNames.h"

// MapVirtualKeyW to the layout's scan code, then GetKeyNameTextW.
class TWin32KeyNames : public TKeyNames {
 public:
  QString KeyName(TKey AKey) override;
  // The layout's scan code for the typing keys (letters, digits and the
  // punctuation keys), whose places layouts move; 0 for the rest.
  TKeyCode KeyCodeOf(TKey AKey) override;
};
