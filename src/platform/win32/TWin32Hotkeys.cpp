#include "platform/win32/TWin32Hotkeys.h"

#include <windows.h>

#include <vector>

#include "platform/keycodes/VirtualKeyCodes.h"
#include "platform/win32/TWin32MessageWindow.h"

namespace {
// RegisterHotKey takes application ids in 0x0000..0xBFFF; callers' ids may
// be anything, so they are mapped.
constexpr int KFirstNativeId = 1;
constexpr int KLastNativeId = 0xBFFF;
constexpr UINT_PTR KPollTimer = 1;
constexpr UINT KPollMs = 10;
}  // namespace

TWin32Hotkeys::TWin32Hotkeys()
    : FWindow(std::make_unique<TWin32MessageWindow>([this](UINT AMsg, WPARAM AWParam, LPARAM) {
        if (AMsg == WM_HOTKEY) return HandleHotkey(static_cast<int>(AWParam));
        if (AMsg == WM_TIMER && AWParam == KPollTimer) {
          PollHeldKeys();
          return true;
        }
        return false;
      })) {}

TWin32Hotkeys::~TWin32Hotkeys() {
  for (const auto& [Id, Registration] : FRegistrations)
    ::UnregisterHotKey(FWindow->Handle(), Registration.NativeId);
}

int TWin32Hotkeys::FreeNativeId() const {
  for (int Candidate = KFirstNativeId; Candidate <= KLastNativeId; ++Candidate) {
    bool Used = false;
    for (const auto& [Id, Registration] : FRegistrations)
      Used = Used || Registration.NativeId == Candidate;
    if (!Used) return Candidate;
  }
  return 0;
}

bool TWin32Hotkeys::Register(int AId, const TKeyCombination& ACombination) {
  Unregister(AId);
  // RegisterHotKey takes the mouse-button key codes but never fires them.
  const unsigned VirtualKey = IsMouseButton(ACombination.Key) ? 0 : VkFromKey(ACombination.Key);
  const int NativeId = FreeNativeId();
  if (!FWindow->Handle() || VirtualKey == 0 || NativeId == 0) {
    FLastError = ERROR_INVALID_PARAMETER;
    return false;
  }
  if (!::RegisterHotKey(FWindow->Handle(), NativeId,
                        HotkeyFlagsFromModifiers(ACombination.Modifiers) | MOD_NOREPEAT, VirtualKey)) {
    FLastError = ::GetLastError();
    return false;
  }
  FRegistrations[AId] = {NativeId, VirtualKey, false};
  return true;
}

bool TWin32Hotkeys::Unregister(int AId) {
  const auto It = FRegistrations.find(AId);
  if (It == FRegistrations.end()) return false;
  ::UnregisterHotKey(FWindow->Handle(), It->second.NativeId);
  FRegistrations.erase(It);
  return true;
}

bool TWin32Hotkeys::HandleHotkey(int ANativeId) {
  for (auto& [Id, Registration] : FRegistrations) {
    if (Registration.NativeId != ANativeId) continue;
    if (Registration.Held) return true;  // an auto-repeat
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
    if (!Registration.Held) continue;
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
