#pragma once
#include "platform/TMouseHook.h"

// The mouse hook where no backend has one (a Wayland session without XWayland): a compositor shows
// a client the pointer only over that client's own surfaces, so the hook can never be had and
// nothing is recorded.
class TNoMouseHook : public TMouseHook {
 public:
  bool Install(THookProc AProc) override;
  void Remove() override;
};
