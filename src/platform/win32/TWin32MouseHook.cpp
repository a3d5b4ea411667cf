#include "platform/win32/TWin32MouseHook.h"

#include <optional>

#include "platform/win32/ScanCodes.h"
#include "platform/win32/TWin32InjectionTag.h"
#include "platform/win32/TWin32MessageWindow.h"
#include "platform/win32/TWin32VirtualKeys.h"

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
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // The high word is the signed amount in 1/120 notches, positive away
      // from the user and to the right: our own sign.
      Event.Kind = TMouseEventKind::mkWheel;
      Event.Axis = AMessage == WM_MOUSEWHEEL ? TScrollAxis::saVertical : TScrollAxis::saHorizontal;
      Event.Amount = static_cast<short>(HIWORD(AInfo.mouseData));
      if (Event.Amount == 0) return std::nullopt;
      return Event;
    default: return std::nullopt;  // X buttons
  }
}

// The scan code of a key event. Input injected by virtual key alone comes
// with none; it gets the one the layout gives that key, the navigation keys
// their E0 (which Wine's layout leaves out). Codes above a byte are no key
// of their own (the Control that AltGr adds comes as 21D).
TScanCode ScanCodeOf(const KBDLLHOOKSTRUCT& AInfo) {
  if (AInfo.scanCode > 0xFF) return {};
  if (AInfo.scanCode != 0)
    return {static_cast<std::uint8_t>(AInfo.scanCode), (AInfo.flags & LLKHF_EXTENDED) != 0};
  const UINT Ex = ::MapVirtualKeyW(AInfo.vkCode, MAPVK_VK_TO_VSC_EX);
  // Pause is the only key with the E1 prefix; Windows reports it as 45.
  if ((Ex >> 8) == 0xE1 || AInfo.vkCode == VK_PAUSE) return {0x45, false};
  return {static_cast<std::uint8_t>(Ex & 0xFF),
          (Ex >> 8) == 0xE0 || IsExtendedVirtualKey(AInfo.vkCode)};
}

std::optional<TMouseEvent> KeyEventOf(WPARAM AMessage, const KBDLLHOOKSTRUCT& AInfo,
                                      TPoint APointer) {
  TMouseEvent Event;
  switch (AMessage) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: Event.Kind = TMouseEventKind::mkKeyDown; break;
    case WM_KEYUP: case WM_SYSKEYUP: Event.Kind = TMouseEventKind::mkKeyUp; break;
    default: return std::nullopt;
  }
  Event.Key = KeyCodeFromScanCode(ScanCodeOf(AInfo));
  if (Event.Key == 0) return std::nullopt;
  Event.Point = APointer;
  Event.TimeMs = AInfo.time;
  return Event;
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
  if (GInstalled) return false;  // another instance holds the process's hooks
  const HINSTANCE Module = ::GetModuleHandleW(nullptr);
  FMouseHook = ::SetWindowsHookExW(WH_MOUSE_LL, &MouseProc, Module, 0);
  if (!FMouseHook) return false;
  if (FKeysWanted) {
    FKeyboardHook = ::SetWindowsHookExW(WH_KEYBOARD_LL, &KeyboardProc, Module, 0);
    if (!FKeyboardHook) {
      ::UnhookWindowsHookEx(FMouseHook);
      FMouseHook = nullptr;
      return false;
    }
  }
  // The keys held now (the record hotkey held a little long) are no typing
  // of the recording's, however often they repeat.
  FHeldAtStart.reset();
  if (FKeyboardHook)
    for (int Vk = 1; Vk < 256; ++Vk)
      if (::GetAsyncKeyState(Vk) & 0x8000) FHeldAtStart.set(std::size_t(Vk));
  // Where the pointer is until the mouse hook says otherwise: key events
  // carry it. (Read inside a hook, Wine may answer with an older place.)
  POINT At{};
  FPointer = ::GetCursorPos(&At) ? TPoint{At.x, At.y} : TPoint{};
  GInstalled = this;
  FProc = std::move(AProc);
  return true;
}

void TWin32MouseHook::Remove() {
  if (!FMouseHook) return;
  ::UnhookWindowsHookEx(FMouseHook);
  FMouseHook = nullptr;
  if (FKeyboardHook) ::UnhookWindowsHookEx(FKeyboardHook);
  FKeyboardHook = nullptr;
  if (GInstalled == this) GInstalled = nullptr;
  FProc = nullptr;
  FPending.clear();
}

LRESULT CALLBACK TWin32MouseHook::MouseProc(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode == HC_ACTION && GInstalled) {
    const auto& Info = *reinterpret_cast<const MSLLHOOKSTRUCT*>(ALParam);
    // Our own moves move the pointer too.
    GInstalled->FPointer = {Info.pt.x, Info.pt.y};
    const bool Ours = (Info.flags & LLMHF_INJECTED) && Info.dwExtraInfo == KKivoInjectionTag;
    if (!Ours)
      if (const auto Event = EventOf(AWParam, Info)) GInstalled->Queue(*Event);
  }
  return ::CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

LRESULT CALLBACK TWin32MouseHook::KeyboardProc(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode == HC_ACTION && GInstalled) {
    const auto& Info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(ALParam);
    const bool Ours = (Info.flags & LLKHF_INJECTED) && Info.dwExtraInfo == KKivoInjectionTag;
    std::bitset<256>& HeldAtStart = GInstalled->FHeldAtStart;
    bool Repeat = false;
    if (Info.vkCode < HeldAtStart.size() && HeldAtStart.test(Info.vkCode)) {
      // Any release ends it, ours too: the user's next press is a press.
      const bool Up = AWParam == WM_KEYUP || AWParam == WM_SYSKEYUP;
      if (Up) HeldAtStart.reset(Info.vkCode);
      Repeat = !Up;
    }
    if (!Ours && !Repeat)
      if (const auto Event = KeyEventOf(AWParam, Info, GInstalled->FPointer))
        GInstalled->Queue(*Event);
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
