#pragma once
#include "platform/TKeyNames.h"

class TX11Connection;

// The key's name on X11: the name of the key symbol it stands for
// ("semicolon", "KP_Multiply"), when the keyboard has a key for it.
class TX11KeyNames : public TKeyNames {
 public:
  explicit TX11KeyNames(TX11Connection& AConnection) : FConnection(AConnection) {}
  QString KeyName(TKey AKey) override;
  // The key code the server gives the key symbol, as a place.
  TKeyCode KeyCodeOf(TKey AKey) override;

 private:
  TX11Connection& FConnection;
};
