/*
 * Hands out pointers to its own members, so it must outlive their users.
 */
#include "platform/none/TStandIns.h"

TBackendServices TStandIns::Services() {
  TBackendServices S;
  S.Pointer = &FPointer;
  S.Hotkeys = &FHotkeys;
  S.HotkeyStatus = &FHotkeys;  // unavailable
  S.KeyNames = &FKeyNames;
  S.Placement = &FPlacement;
  S.MouseHook = &FMouseHook;
  return S;
}
