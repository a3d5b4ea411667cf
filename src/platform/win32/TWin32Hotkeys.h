#pragma once
#include <map>
#include <memory>

#include "platform/THotkeys.h"

class TWin32MessageWindow;

// RegisterHotKey on a message-only window of our own, with MOD_NOREPEAT so
// that a held combination gives one WM_HOTKEY per press.
class TWin32Hotkeys : public THotkeys {
 public:
  TWin32Hotkeys();
  ~TWin32Hotkeys() override;
  TWin32Hotkeys(const TWin32Hotkeys&) = delete;
  TWin32Hotkeys& operator=(const TWin32Hotkeys&) = delete;

  bool Register(int AId, const TKeyCombination& ACombination) override;
  bool Unregister(int AId) override;
  // GetLastError of the last refused registration (0: none refused yet).
  unsigned long LastError() const { return FLastError; }

 private:
  bool HandleHotkey(int ANativeId);
  int FreeNativeId() const;
  std::unique_ptr<TWin32MessageWindow> FWindow;
  std::map<int, int> FNativeIds;  // our id -> RegisterHotKey's id
  unsigned long FLastError = 0;
};
