#pragma once
// The receiving end of the Win32 first-click benchmarks.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/TClock.h"
#include "platform/TGeometry.h"

// A window over an area of the screen on a thread of its own, stamping each
// left-button press (on AClock) and counting any other mouse or key message
// it gets.
class TPressReceiver {
 public:
  TPressReceiver(TClock& AClock, TRect AArea, std::size_t AEnough)
      : FClock(AClock), FEnough(AEnough) {
    FThread = std::thread([this, AArea] { Run(AArea); });
    while (!FReady) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TPressReceiver() {
    ::PostMessageW(FWindow, WM_CLOSE, 0, 0);
    FThread.join();
  }
  void Mark() {
    std::lock_guard Lock(FMutex);
    FPresses.clear();
    FOthers = 0;
    FActivationUs = 0;
  }
  // When the first press since the mark asked the window to activate; 0
  // when it did not (the window was active already).
  std::int64_t ActivationUs() {
    std::lock_guard Lock(FMutex);
    return FActivationUs;
  }
  std::vector<std::int64_t> Presses() {
    std::lock_guard Lock(FMutex);
    return FPresses;
  }
  std::size_t Others() {
    std::lock_guard Lock(FMutex);
    return FOthers;
  }
  HWND Window() const { return FWindow; }
  // Called on the receiver's thread when the press count reaches it.
  std::function<void()> OnEnough;

 private:
  static LRESULT CALLBACK Proc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    auto* Self = reinterpret_cast<TPressReceiver*>(::GetWindowLongPtrW(AWindow, GWLP_USERDATA));
    if (Self) {
      if (AMsg == WM_LBUTTONDOWN) {
        const std::int64_t Now = Self->FClock.NowUs();
        bool Enough = false;
        {
          std::lock_guard Lock(Self->FMutex);
          Self->FPresses.push_back(Now);
          Enough = Self->FPresses.size() == Self->FEnough;
        }
        if (Enough && Self->OnEnough) Self->OnEnough();
        return 0;
      }
      if (AMsg == WM_MOUSEACTIVATE) {
        std::lock_guard Lock(Self->FMutex);
        if (Self->FActivationUs == 0) Self->FActivationUs = Self->FClock.NowUs();
        return MA_ACTIVATE;
      }
      if ((AMsg >= WM_MOUSEFIRST && AMsg <= WM_MOUSELAST && AMsg != WM_LBUTTONUP) ||
          (AMsg >= WM_KEYFIRST && AMsg <= WM_KEYLAST)) {
        std::lock_guard Lock(Self->FMutex);
        ++Self->FOthers;
        return 0;
      }
    }
    if (AMsg == WM_DESTROY) {
      ::PostQuitMessage(0);
      return 0;
    }
    return ::DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
  }

  void Run(TRect AArea) {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = Proc;
    Class.hInstance = ::GetModuleHandleW(nullptr);
    Class.lpszClassName = L"KivoFirstClickReceiver";
    ::RegisterClassExW(&Class);
    FWindow = ::CreateWindowExW(WS_EX_TOPMOST, Class.lpszClassName, L"receiver", WS_POPUP,
                                AArea.Left, AArea.Top, AArea.Right - AArea.Left,
                                AArea.Bottom - AArea.Top, nullptr, nullptr, Class.hInstance, nullptr);
    ::SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::ShowWindow(FWindow, SW_SHOWNORMAL);
    ::UpdateWindow(FWindow);
    FReady = true;
    MSG Msg;
    while (::GetMessageW(&Msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&Msg);
      ::DispatchMessageW(&Msg);
    }
  }

  TClock& FClock;
  std::size_t FEnough;
  std::thread FThread;
  HWND FWindow = nullptr;
  std::atomic<bool> FReady{false};
  std::mutex FMutex;
  std::vector<std::int64_t> FPresses;
  std::size_t FOthers = 0;
  std::int64_t FActivationUs = 0;
};

