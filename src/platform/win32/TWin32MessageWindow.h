#pragma once
#include <windows.h>

#include <functional>

// A message-only window of our own on the creating thread: it gets
// WM_HOTKEY and our posted messages without depending on any Qt window (an
// offscreen or not yet shown one has no real handle). The Qt event loop
// dispatches its messages like any other.
class TWin32MessageWindow {
 public:
  // Returns true when it handled the message.
  using THandler = std::function<bool(UINT AMsg, WPARAM AWParam, LPARAM ALParam)>;
  explicit TWin32MessageWindow(THandler AHandler);
  ~TWin32MessageWindow();
  TWin32MessageWindow(const TWin32MessageWindow&) = delete;
  TWin32MessageWindow& operator=(const TWin32MessageWindow&) = delete;

  HWND Handle() const { return FHandle; }

 private:
  static LRESULT CALLBACK WindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  THandler FHandler;
  HWND FHandle = nullptr;
};
