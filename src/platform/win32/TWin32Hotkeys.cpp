#include "platform/win32/TWin32Hotkeys.h"

#include <windows.h>

#include "platform/win32/TWin32MessageWindow.h"
#include "platform/win32/TWin32VirtualKeys.h"

namespace {
// RegisterHotKey takes application ids in 0x0000..0xBFFF; callers' ids may
// be anything, so they are mapped.
constexpr int KFirstNativeId = 1;
constexpr int KLastNativeId = 0xBFFF;
}  // namespace

TWin32Hotkeys::TWin32Hotkeys()
    : FWindow(std::make_unique<TWin32MessageWindow>([this](UINT AMsg, WPARAM AWParam, LPARAM) {
        return AMsg == WM_HOTKEY && HandleHotkey(static_cast<int>(AWParam));
      })) {}

TWin32Hotkeys::~TWin32Hotkeys() {
  for (const auto& [Id, NativeId] : FNativeIds) ::UnregisterHotKey(FWindow->Handle(), NativeId);
}

int TWin32Hotkeys::FreeNativeId() const {
  for (int Candidate = KFirstNativeId; Candidate <= KLastNativeId; ++Candidate) {
    bool Used = false;
    for (const auto& [Id, NativeId] : FNativeIds) Used = Used || NativeId == Candidate;
    if (!Used) return Candidate;
  }
  return 0;
}

bool TWin32Hotkeys::Register(int AId, const TKeyCombination& ACombination) {
  Unregister(AId);
  const unsigned VirtualKey = VirtualKeyOf(ACombination.Key);
  const int NativeId = FreeNativeId();
  if (!FWindow->Handle() || VirtualKey == 0 || NativeId == 0) {
    FLastError = ERROR_INVALID_PARAMETER;
    return false;
  }
  if (!::RegisterHotKey(FWindow->Handle(), NativeId,
                        HotkeyModifiersOf(ACombination.Modifiers) | MOD_NOREPEAT, VirtualKey)) {
    FLastError = ::GetLastError();
    return false;
  }
  FNativeIds[AId] = NativeId;
  return true;
}

bool TWin32Hotkeys::Unregister(int AId) {
  const auto It = FNativeIds.find(AId);
  if (It == FNativeIds.end()) return false;
  ::UnregisterHotKey(FWindow->Handle(), It->second);
  FNativeIds.erase(It);
  return true;
}

bool TWin32Hotkeys::HandleHotkey(int ANativeId) {
  for (const auto& [Id, NativeId] : FNativeIds) {
    if (NativeId != ANativeId) continue;
    // A copy: the handler may unregister or replace the very hotkey.
    const int Fired = Id;
    if (OnHotkey) OnHotkey(Fired);
    return true;
  }
  return false;
}
