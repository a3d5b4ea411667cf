#pragma once
#include <map>
#include <memory>

#include "platform/THotkeys.h"

class TWin32MessageWindow;

// RegisterHotKey on a message-only window of our own. MOD_NOREPEAT asks
// Windows for one WM_HOTKEY per press; Wine ignores it and sends one per
// auto-repeat, so a hotkey also stays quiet from its first WM_HOTKEY until
// its key is seen released (polled while any is held), which is also when
// OnHotkeyReleased is called.
class TWin32Hotkeys : public THotkeys {
 public:
  TWin32Hotkeys();
  ~TWin32Hotkeys() override;
  TWin32Hotkeys(const TWin32Hotkeys&) = delete;
  TWin32Hotkeys& operator=(const TWin32Hotkeys&) = delete;

  bool Register(int AId, const TKeyCombination& ACombination) override;
  bool Unregister(int AId) override;
  bool ReportsReleases() const override { return true; }
  // Through a low-level mouse hook while any button is registered.
  bool WatchesMouseButtons() const override { return true; }
  // GetLastError of the last refused registration (0: none refused yet).
  unsigned long LastError() const { return FLastError; }

 private:
  struct TRegistration {
    int NativeId = 0;
    unsigned VirtualKey = 0;
    bool Held = false;
    unsigned Modifiers = 0;  // MOD_* bits, for mouse buttons
    bool Button = false;     // VirtualKey is VK_MBUTTON, VK_XBUTTON1 or VK_XBUTTON2
  };
  // From the mouse hook: a button went down or up; true when it is one of
  // our hotkeys (the desktop then does not see it).
  bool HandleButton(unsigned AVirtualKey, bool ADown);
  void UpdateButtonHook();
  static long long __stdcall ButtonHookProc(int ACode, unsigned long long AWParam,
                                            long long ALParam);
  void* FButtonHook = nullptr;
  bool HandleHotkey(int ANativeId);
  void PollHeldKeys();
  int FreeNativeId() const;
  std::unique_ptr<TWin32MessageWindow> FWindow;
  std::map<int, TRegistration> FRegistrations;  // by our id
  bool FPolling = false;
  unsigned long FLastError = 0;
};
