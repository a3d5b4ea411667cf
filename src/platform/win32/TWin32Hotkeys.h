#pragma once
#include <map>
#include <memory>

#include "platform/THotkeys.h"

class TWin32MessageWindow;
class TWin32OwnModifiers;

// RegisterHotKey on a message-only window of our own. MOD_NOREPEAT asks
// Windows for one WM_HOTKEY per press; Wine ignores it and sends one per
// auto-repeat, so a hotkey also stays quiet from its first WM_HOTKEY until
// its key is seen released (polled while any is held), which is also when
// OnHotkeyReleased is called. While our own input holds modifiers down (a
// macro holding Alt), each combination is registered with them added as
// well, so that the user's combination still works; once they are up, that
// combination is free for other programs again.
class TWin32Hotkeys : public THotkeys {
 public:
  // AOwn: what our input sinks hold down, when given; it must outlive this
  // object.
  explicit TWin32Hotkeys(TWin32OwnModifiers* AOwn = nullptr);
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
    unsigned Modifiers = 0;  // MOD_* bits
    bool Button = false;     // VirtualKey is VK_MBUTTON, VK_XBUTTON1 or VK_XBUTTON2
    // The modifiers of our own input it is registered with as well (0:
    // none), and that registration's id (0: refused, another program has it).
    unsigned ExtraModifiers = 0;
    int ExtraNativeId = 0;
  };
  // From the mouse hook: a button went down or up; true when it is one of
  // our hotkeys (the desktop then does not see it).
  bool HandleButton(unsigned AVirtualKey, bool ADown);
  void UpdateButtonHook();
  static long long __stdcall ButtonHookProc(int ACode, unsigned long long AWParam,
                                            long long ALParam);
  void* FButtonHook = nullptr;
  bool HandleHotkey(int ANativeId);
  // Registers every key combination with the modifiers our input holds now.
  void FollowOwnModifiers();
  void DropExtra(TRegistration& ARegistration);
  void PollHeldKeys();
  int FreeNativeId() const;
  std::unique_ptr<TWin32MessageWindow> FWindow;
  std::map<int, TRegistration> FRegistrations;  // by our id
  bool FPolling = false;
  TWin32OwnModifiers* FOwn = nullptr;
  unsigned FOwnHeld = 0;  // MOD_* bits, as of the last news
  unsigned long FLastError = 0;
};
