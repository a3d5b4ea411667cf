#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/TGeometry.h"

// One line of the watcher's log.
struct TWatcherRecord {
  std::string Kind;  // move, down, up, dblclk, ready, hotkey-refused
  char Button = '-';
  TPoint Point;
  unsigned long TimeMs = 0;
  unsigned long long Value = 0;  // ready: the window; hotkey-refused: the error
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
  // Records other than "ready" from index AFrom on.
  std::vector<TWatcherRecord> MouseRecordsFrom(size_t AFrom) const;
  // Waits (handling this thread's messages) until the log holds at least
  // ACount records of mouse input; false on time-out.
  bool WaitForMouseRecords(size_t ACount, unsigned ATimeoutMs = 3000) const;
  size_t MouseRecordCount() const { return MouseRecordsFrom(0).size(); }

 private:
  std::wstring FLogPath;
  PROCESS_INFORMATION FProcess{};
  HWND FWindow = nullptr;
};
