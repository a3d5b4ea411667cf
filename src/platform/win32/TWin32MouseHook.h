#pragma once
#include <windows.h>

#include <deque>
#include <memory>

#include "platform/TMouseHook.h"

class TWin32MessageWindow;

// WH_MOUSE_LL on the thread that installs it (the user-interface thread;
// its event loop runs the hook). The hook procedure only queues each event
// and returns, since Windows drops a low-level hook that keeps input
// waiting; the callback gets them from our own posted message. Input our
// sink injected (LLMHF_INJECTED with our tag) is skipped. One hook at a time
// per process: the system's callback carries no context.
class TWin32MouseHook : public TMouseHook {
 public:
  TWin32MouseHook();
  ~TWin32MouseHook() override;
  TWin32MouseHook(const TWin32MouseHook&) = delete;
  TWin32MouseHook& operator=(const TWin32MouseHook&) = delete;

  bool Install(THookProc AProc) override;
  void Remove() override;

 private:
  static LRESULT CALLBACK HookProc(int ACode, WPARAM AWParam, LPARAM ALParam);
  void Queue(const TMouseEvent& AEvent);
  void Deliver();
  std::unique_ptr<TWin32MessageWindow> FWindow;
  HHOOK FHook = nullptr;
  THookProc FProc;
  std::deque<TMouseEvent> FPending;
  bool FDeliveryPosted = false;
};
