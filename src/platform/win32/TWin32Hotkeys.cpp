/*
 * Turns key combinations and mouse buttons into press and release callbacks by two paths that
 * share one map of registrations. Keys go through RegisterHotKey and arrive as WM_HOTKEY, with a
 * timer polling for the release; buttons are caught by a low-level mouse hook, which posts both
 * edges to the same window. The callbacks therefore run from the window's messages, and the thread
 * that creates the object has to pump them. When our own input changes its modifiers, a posted
 * message makes the key path swap its extra registrations, while the button path compares with the
 * new bits.
 */
#include "platform/win32/TWin32Hotkeys.h"

#include <windows.h>

#include <vector>

#include "platform/keycodes/VirtualKeyCodes.h"
#include "platform/win32/TWin32MessageWindow.h"
#include "platform/win32/TWin32OwnModifiers.h"

namespace {
// RegisterHotKey takes application ids in 0x0000..0xBFFF; callers' ids may
// be anything, so they are mapped.
constexpr int KFirstNativeId = 1;
constexpr int KLastNativeId = 0xBFFF;
constexpr UINT_PTR KPollTimer = 1;
constexpr UINT KPollMs = 10;
constexpr UINT KButtonMessage = WM_APP + 2;  // wParam: id, lParam: 1 down, 0 up
constexpr UINT KOwnModifiersMessage = WM_APP + 3;

// The one instance whose mouse-button hotkeys the process's hook serves.
TWin32Hotkeys* GButtonHotkeys = nullptr;

unsigned HeldModifiers() {
  const auto Down = [](int AKey) { return (::GetAsyncKeyState(AKey) & 0x8000) != 0; };
  unsigned Modifiers = 0;
  if (Down(VK_MENU)) Modifiers |= MOD_ALT;
  if (Down(VK_CONTROL)) Modifiers |= MOD_CONTROL;
  if (Down(VK_SHIFT)) Modifiers |= MOD_SHIFT;
  // VK_MENU, VK_CONTROL and VK_SHIFT cover both sides of the keyboard; the Windows keys have no
  // such common code.
  if (Down(VK_LWIN) || Down(VK_RWIN)) Modifiers |= MOD_WIN;
  return Modifiers;
}
}  // namespace

TWin32Hotkeys::TWin32Hotkeys(TWin32OwnModifiers* AOwn)
    : FWindow(std::make_unique<TWin32MessageWindow>([this](UINT AMsg, WPARAM AWParam,
                                                           LPARAM ALParam) {
        if (AMsg == WM_HOTKEY) return HandleHotkey(static_cast<int>(AWParam));
        if (AMsg == KButtonMessage) {
          // A copy: the handler may unregister or replace the very hotkey.
          const int Id = static_cast<int>(AWParam);
          if (ALParam && OnHotkey) OnHotkey(Id);
          if (!ALParam && OnHotkeyReleased) OnHotkeyReleased(Id);
          return true;
        }
        if (AMsg == WM_TIMER && AWParam == KPollTimer) {
          PollHeldKeys();
          return true;
        }
        if (AMsg == KOwnModifiersMessage) {
          FollowOwnModifiers();
          return true;
        }
        // Also the answer to the messages sent while the window is being created, when the members
        // declared after FWindow do not exist yet: the tests above touch none of them.
        return false;
      })),
      FOwn(AOwn) {
  if (FOwn && FWindow->Handle())
    // From the sending thread: RegisterHotKey belongs to this window's.
    FOwn->SetOnChanged([Window = FWindow->Handle()] {
      ::PostMessageW(Window, KOwnModifiersMessage, 0, 0);
    });
  // Read after subscribing: a change in between still posts a message, and FollowOwnModifiers then
  // reads the state again.
  FOwnHeld = FOwn ? FOwn->Held() : 0;
}

TWin32Hotkeys::~TWin32Hotkeys() {
  // First, so that no further change posts to a window about to go.
  if (FOwn) FOwn->SetOnChanged(nullptr);
  for (auto& [Id, Registration] : FRegistrations) {
    DropExtra(Registration);
    if (!Registration.Button) ::UnregisterHotKey(FWindow->Handle(), Registration.NativeId);
  }
  // With the map empty, UpdateButtonHook finds no button left and removes the hook.
  FRegistrations.clear();
  UpdateButtonHook();
}

void TWin32Hotkeys::UpdateButtonHook() {
  bool Wanted = false;
  for (const auto& [Id, Registration] : FRegistrations) Wanted = Wanted || Registration.Button;
  // The hook procedure finds its object through GButtonHotkeys, so one instance at a time can have
  // the hook; Register refuses buttons to another one meanwhile.
  if (Wanted && !FButtonHook && !GButtonHotkeys) {
    FButtonHook = ::SetWindowsHookExW(WH_MOUSE_LL, reinterpret_cast<HOOKPROC>(&ButtonHookProc),
                                      ::GetModuleHandleW(nullptr), 0);
    if (FButtonHook) GButtonHotkeys = this;
  } else if (!Wanted && FButtonHook) {
    ::UnhookWindowsHookEx(static_cast<HHOOK>(FButtonHook));
    FButtonHook = nullptr;
    if (GButtonHotkeys == this) GButtonHotkeys = nullptr;
  }
}

// Windows calls this on the thread that installed the hook and holds up mouse input until it
// returns, so HandleButton only posts a message and leaves the callbacks to the window.
long long __stdcall TWin32Hotkeys::ButtonHookProc(int ACode, unsigned long long AWParam,
                                                  long long ALParam) {
  if (ACode == HC_ACTION && GButtonHotkeys) {
    const auto& Info = *reinterpret_cast<const MSLLHOOKSTRUCT*>(ALParam);
    unsigned Key = 0;
    bool Down = false;
    switch (AWParam) {
      case WM_MBUTTONDOWN: case WM_MBUTTONUP:
        Key = VK_MBUTTON;
        Down = AWParam == WM_MBUTTONDOWN;
        break;
      case WM_XBUTTONDOWN: case WM_XBUTTONUP:
        Key = HIWORD(Info.mouseData) == XBUTTON1 ? VK_XBUTTON1 : VK_XBUTTON2;
        Down = AWParam == WM_XBUTTONDOWN;
        break;
      default:
        break;
    }
    // A nonzero result swallows the event; whatever is not ours goes on to the next hook.
    if (Key != 0 && GButtonHotkeys->HandleButton(Key, Down)) return 1;
  }
  return ::CallNextHookEx(nullptr, ACode, static_cast<WPARAM>(AWParam), static_cast<LPARAM>(ALParam));
}

// With MOD_CONTROL (2) registered and our own Alt (1) held, the user's Ctrl and button read as 3,
// which matches through 2 | 1.
bool TWin32Hotkeys::HandleButton(unsigned AVirtualKey, bool ADown) {
  const unsigned Modifiers = HeldModifiers();
  for (auto& [Id, Registration] : FRegistrations) {
    if (!Registration.Button || Registration.VirtualKey != AVirtualKey) continue;
    // With our own held modifiers added too, as for the keys.
    const bool Matches = Registration.Modifiers == Modifiers ||
                         (FOwnHeld != 0 && (Registration.Modifiers | FOwnHeld) == Modifiers);
    if (ADown && Matches && !Registration.Held) {
      Registration.Held = true;
      ::PostMessageW(FWindow->Handle(), KButtonMessage, WPARAM(Id), 1);
      return true;
    }
    if (!ADown && Registration.Held) {
      // The modifiers may be let go first; the button alone ends the press.
      Registration.Held = false;
      ::PostMessageW(FWindow->Handle(), KButtonMessage, WPARAM(Id), 0);
      return true;
    }
  }
  // A press with other modifiers does not set Held, so its release gets here too and the desktop
  // sees both.
  return false;
}

// Gives the lowest id in neither use: with 1 and 3 taken, 2. Buttons and absent extras store 0,
// which is no candidate, so they block nothing; 0 as the result means that all are taken.
int TWin32Hotkeys::FreeNativeId() const {
  for (int Candidate = KFirstNativeId; Candidate <= KLastNativeId; ++Candidate) {
    bool Used = false;
    for (const auto& [Id, Registration] : FRegistrations)
      Used = Used || Registration.NativeId == Candidate || Registration.ExtraNativeId == Candidate;
    if (!Used) return Candidate;
  }
  return 0;
}

bool TWin32Hotkeys::Register(int AId, const TKeyCombination& ACombination) {
  // The id is freed before the new combination is tried, so after a refusal it has no hotkey at
  // all, not its former one.
  Unregister(AId);
  if (IsMouseButton(ACombination.Key)) {
    // RegisterHotKey takes these codes but never fires them: the hook does.
    const unsigned Key = VkFromKey(ACombination.Key);
    const unsigned Modifiers = HotkeyFlagsFromModifiers(ACombination.Modifiers);
    // Windows does not check buttons for duplicates, so a second id with the same button and
    // modifiers is refused here, with the error RegisterHotKey would give.
    for (const auto& [Id, Registration] : FRegistrations)
      if (Registration.Button && Registration.VirtualKey == Key &&
          Registration.Modifiers == Modifiers) {
        FLastError = ERROR_HOTKEY_ALREADY_REGISTERED;
        return false;
      }
    // Entered before the hook exists, because UpdateButtonHook decides by what is in the map;
    // taken out again if there is no hook.
    FRegistrations[AId] = {0, Key, false, Modifiers, true};
    UpdateButtonHook();
    if (!FButtonHook) {
      FRegistrations.erase(AId);
      FLastError = ::GetLastError();
      return false;
    }
    return true;
  }
  const unsigned VirtualKey = VkFromKey(ACombination.Key);
  const int NativeId = FreeNativeId();
  if (!FWindow->Handle() || VirtualKey == 0 || NativeId == 0) {
    FLastError = ERROR_INVALID_PARAMETER;
    return false;
  }
  const unsigned Modifiers = HotkeyFlagsFromModifiers(ACombination.Modifiers);
  if (!::RegisterHotKey(FWindow->Handle(), NativeId, Modifiers | MOD_NOREPEAT, VirtualKey)) {
    FLastError = ::GetLastError();
    return false;
  }
  FRegistrations[AId] = {NativeId, VirtualKey, false, Modifiers, false};
  // If our input holds a modifier at this moment, the new hotkey gets its extra combination at
  // once; entries already up to date are skipped.
  FollowOwnModifiers();
  return true;
}

bool TWin32Hotkeys::Unregister(int AId) {
  const auto It = FRegistrations.find(AId);
  if (It == FRegistrations.end()) return false;
  // Copied, since the entry is gone by the time the hook is updated, and the update must come
  // after the erase to see the button missing.
  const bool Button = It->second.Button;
  DropExtra(It->second);
  if (!Button) ::UnregisterHotKey(FWindow->Handle(), It->second.NativeId);
  FRegistrations.erase(It);
  if (Button) UpdateButtonHook();
  return true;
}

bool TWin32Hotkeys::HandleHotkey(int ANativeId) {
  for (auto& [Id, Registration] : FRegistrations) {
    if (Registration.Button) continue;
    if (Registration.NativeId != ANativeId && Registration.ExtraNativeId != ANativeId) continue;
    if (Registration.Held) return true;  // an auto-repeat
    // One flag serves both native ids, so a press counts once whether it came by the plain or the
    // extended combination.
    Registration.Held = true;
    if (!FPolling) FPolling = ::SetTimer(FWindow->Handle(), KPollTimer, KPollMs, nullptr) != 0;
    // A copy: the handler may unregister or replace the very hotkey.
    const int Fired = Id;
    if (OnHotkey) OnHotkey(Fired);
    return true;
  }
  return false;
}

void TWin32Hotkeys::PollHeldKeys() {
  bool AnyHeld = false;
  std::vector<int> Released;
  for (auto& [Id, Registration] : FRegistrations) {
    if (!Registration.Held || Registration.Button) continue;
    // Only the main key ends the press; the modifiers may go up before or after it.
    if ((::GetAsyncKeyState(int(Registration.VirtualKey)) & 0x8000) == 0) {
      Registration.Held = false;
      Released.push_back(Id);
    }
    AnyHeld = AnyHeld || Registration.Held;
  }
  if (!AnyHeld && FPolling) {
    ::KillTimer(FWindow->Handle(), KPollTimer);
    FPolling = false;
  }
  // After the loop: a handler may unregister or replace hotkeys.
  for (const int Id : Released)
    if (OnHotkeyReleased) OnHotkeyReleased(Id);
}

void TWin32Hotkeys::FollowOwnModifiers() {
  FOwnHeld = FOwn ? FOwn->Held() : 0;
  for (auto& [Id, Registration] : FRegistrations) {
    // Buttons are matched by the hook, with FOwnHeld.
    if (Registration.Button) continue;
    // Only what the combination lacks: with Alt and Ctrl held by us (3) and Ctrl registered (2),
    // Extra is 1.
    const unsigned Extra = FOwnHeld & ~Registration.Modifiers;
    // A refused extra keeps its ExtraModifiers, so it is not tried again until the missing
    // modifiers change.
    if (Extra == Registration.ExtraModifiers) continue;
    DropExtra(Registration);
    // After DropExtra, which sets it to 0 and also frees the old id for FreeNativeId below.
    Registration.ExtraModifiers = Extra;
    if (Extra == 0) continue;
    const int NativeId = FreeNativeId();
    // Refused when another program has that combination: ours works again
    // once our keys are up.
    if (NativeId != 0 && ::RegisterHotKey(FWindow->Handle(), NativeId,
                                          Registration.Modifiers | Extra | MOD_NOREPEAT,
                                          Registration.VirtualKey))
      Registration.ExtraNativeId = NativeId;
  }
}

void TWin32Hotkeys::DropExtra(TRegistration& ARegistration) {
  if (ARegistration.ExtraNativeId != 0)
    ::UnregisterHotKey(FWindow->Handle(), ARegistration.ExtraNativeId);
  ARegistration.ExtraNativeId = 0;
  ARegistration.ExtraModifiers = 0;
}
