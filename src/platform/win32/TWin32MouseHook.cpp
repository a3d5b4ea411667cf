#include "platform/win32/TWin32MouseHook.h"

#include <optional>

#include "platform/win32/TWin32InjectionTag.h"
#include "platform/win32/TWin32MessageWindow.h"

namespace {

constexpr UINT KDeliverMessage = WM_APP + 1;

TWin32MouseHook* GInstalled = nullptr;

std::optional<TMouseEvent> EventOf(WPARAM AMessage, const MSLLHOOKSTRUCT& AInfo) {
  TMouseEvent Event;
  Event.Point = {AInfo.pt.x, AInfo.pt.y};
  Event.TimeMs = AInfo.time;
  switch (AMessage) {
    case WM_MOUSEMOVE: Event.Kind = TMouseEventKind::mkMove; return Event;
    case WM_LBUTTONDOWN: Event.Kind = TMouseEventKind::mkPress; Event.Button = TMouseButton::mbLeft; return Event;
    case WM_LBUTTONUP: Event.Kind = TMouseEventKind::mkRelease; Event.Button = TMouseButton::mbLeft; return Event;
    case WM_RBUTTONDOWN: Event.Kind = TMouseEventKind::mkPress; Event.Button = TMouseButton::mbRight; return Event;
    case WM_RBUTTONUP: Event.Kind = TMouseEventKind::mkRelease; Event.Button = TMouseButton::mbRight; return Event;
    case WM_MBUTTONDOWN: Event.Kind = TMouseEventKind::mkPress; Event.Button = TMouseButton::mbMiddle; return Event;
    case WM_MBUTTONUP: Event.Kind = TMouseEventKind::mkRelease; Event.Button = TMouseButton::mbMiddle; return Event;
    default: return std::nullopt;  // wheels, X buttons
  }
}

}  // namespace

TWin32MouseHook::TWin32MouseHook()
    : FWindow(std::make_unique<TWin32MessageWindow>([this](UINT AMsg, WPARAM, LPARAM) {
        if (AMsg != KDeliverMessage) return false;
        Deliver();
        return true;
      })) {}

TWin32MouseHook::~TWin32MouseHook() { Remove(); }

bool TWin32MouseHook::Install(THookProc AProc) {
  Remove();
  if (GInstalled) return false;  // another instance holds the process's hook
  FHook = ::SetWindowsHookExW(WH_MOUSE_LL, &HookProc, ::GetModuleHandleW(nullptr), 0);
  if (!FHook) return false;
  GInstalled = this;
  FProc = std::move(AProc);
  return true;
}

void TWin32MouseHook::Remove() {
  if (!FHook) return;
  ::UnhookWindowsHookEx(FHook);
  FHook = nullptr;
  if (GInstalled == this) GInstalled = nullptr;
  FProc = nullptr;
  FPending.clear();
}

LRESULT CALLBACK TWin32MouseHook::HookProc(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode == HC_ACTION && GInstalled) {
    const auto& Info = *reinterpret_cast<const MSLLHOOKSTRUCT*>(ALParam);
    const bool Ours = (Info.flags & LLMHF_INJECTED) && Info.dwExtraInfo == KKivoInjectionTag;
    if (!Ours)
      if (const auto Event = EventOf(AWParam, Info)) GInstalled->Queue(*Event);
  }
  return ::CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

void TWin32MouseHook::Queue(const TMouseEvent& AEvent) {
  FPending.push_back(AEvent);
  if (!FDeliveryPosted && FWindow->Handle())
    FDeliveryPosted = ::PostMessageW(FWindow->Handle(), KDeliverMessage, 0, 0) != 0;
}

void TWin32MouseHook::Deliver() {
  FDeliveryPosted = false;
  // One at a time from the front: the callback may remove the hook (which
  // empties the queue) or install it again.
  while (!FPending.empty() && FProc) {
    const TMouseEvent Event = FPending.front();
    FPending.pop_front();
    const THookProc Proc = FProc;
    Proc(Event);
  }
}
