#pragma once
#include <windows.h>

#include <bitset>
#include <deque>
#include <memory>

#include "platform/TMouseHook.h"

class TWin32MessageWindow;

// WH_MOUSE_LL, and WH_KEYBOARD_LL beside it while keys are wanted, on the
// thread that installs them (the user-interface thread; its event loop runs
// the hooks). The hook procedures only queue each event and return, since
// Windows drops a low-level hook that keeps input waiting; the callback gets
// them from our own posted message. Input our sink injected (the injected
// flag with our tag) is skipped. The keyboard hook gets a held key's
// auto-repeat as further presses, so the presses of a key already down at
// the installation are left out until its release (which is handed over).
// One hook at a time per process: the system's callback carries no context.
class TWin32MouseHook : public TMouseHook {
 public:
  TWin32MouseHook();
  ~TWin32MouseHook() override;
  TWin32MouseHook(const TWin32MouseHook&) = delete;
  TWin32MouseHook& operator=(const TWin32MouseHook&) = delete;

  bool Install(THookProc AProc) override;
  void Remove() override;
  void SetKeysWanted(bool AWanted) override { FKeysWanted = AWanted; }

 private:
  static LRESULT CALLBACK MouseProc(int ACode, WPARAM AWParam, LPARAM ALParam);
  static LRESULT CALLBACK KeyboardProc(int ACode, WPARAM AWParam, LPARAM ALParam);
  void Queue(const TMouseEvent& AEvent);
  void Deliver();
  std::unique_ptr<TWin32MessageWindow> FWindow;
  HHOOK FMouseHook = nullptr;
  HHOOK FKeyboardHook = nullptr;
  bool FKeysWanted = false;
  // Virtual keys down when the keyboard hook went in, until their release.
  std::bitset<256> FHeldAtStart;
  TPoint FPointer;  // the last place the mouse hook saw
  THookProc FProc;
  std::deque<TMouseEvent> FPending;
  bool FDeliveryPosted = false;
};
