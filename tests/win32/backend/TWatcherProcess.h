#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/TGeometry.h"

// One line of the watcher's log.
struct TWatcherRecord {
  // move, down, up, dblclk, wheel; keydown, keyup, syskeydown, syskeyup;
  // char; ready, hotkey-refused
  std::string Kind;
  char Button = '-';  // the wheel: V or H
  TPoint Point;
  unsigned long TimeMs = 0;
  unsigned long long Value = 0;  // ready: the window; hotkey-refused: the error; char: the code
  int Amount = 0;                // the wheel
  unsigned Vk = 0;               // keys: the virtual key, and the scan code as lParam has it
  unsigned Scan = 0;
  bool Extended = false;
  bool Repeat = false;           // the key was down already
  bool IsKey() const;
  bool IsMouse() const;          // buttons, moves and the wheels
};

// The mouse watcher (tests/win32/watcher) as a process of its own, over
// AArea; its log is read back whole on each look.
class TWatcherProcess {
 public:
  // AHotkeyMods/AHotkeyVk non-zero: the watcher holds that hotkey too.
  TWatcherProcess(const TRect& AArea, unsigned AHotkeyMods = 0, unsigned AHotkeyVk = 0);
  ~TWatcherProcess();
  TWatcherProcess(const TWatcherProcess&) = delete;
  TWatcherProcess& operator=(const TWatcherProcess&) = delete;

  bool IsReady() const { return FWindow != nullptr; }
  std::vector<TWatcherRecord> Records() const;
  // Mouse records (see IsMouse) from index AFrom on.
  std::vector<TWatcherRecord> MouseRecordsFrom(size_t AFrom) const;
  // Key records (see IsKey) from index AFrom on.
  std::vector<TWatcherRecord> KeyRecordsFrom(size_t AFrom) const;
  size_t KeyRecordCount() const { return KeyRecordsFrom(0).size(); }
  bool WaitForKeyRecords(size_t ACount, unsigned ATimeoutMs = 3000) const;
  // The characters the window got, in order.
  std::wstring Typed() const;
  // Waits (handling this thread's messages) until the log holds at least
  // ACount records of mouse input; false on time-out.
  bool WaitForMouseRecords(size_t ACount, unsigned ATimeoutMs = 3000) const;
  size_t MouseRecordCount() const { return MouseRecordsFrom(0).size(); }

 private:
  std::wstring FLogPath;
  PROCESS_INFORMATION FProcess{};
  HWND FWindow = nullptr;
};
