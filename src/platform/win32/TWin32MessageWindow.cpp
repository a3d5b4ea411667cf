/*
 * Wraps a message-only window whose messages go first to a handler function; those it answers with
 * false get the default treatment.
 */
#include "platform/win32/TWin32MessageWindow.h"

namespace {

constexpr wchar_t KClassName[] = L"KivoMessageWindow";

ATOM RegisterOnce(WNDPROC AProc) {
  // Registered on the first call only, since a second registration of the same class name would
  // fail.
  static const ATOM Atom = [AProc] {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = AProc;
    Class.hInstance = ::GetModuleHandleW(nullptr);
    Class.lpszClassName = KClassName;
    return ::RegisterClassExW(&Class);
  }();
  return Atom;
}

}  // namespace

TWin32MessageWindow::TWin32MessageWindow(THandler AHandler) : FHandler(std::move(AHandler)) {
  if (!RegisterOnce(&WindowProc)) return;
  FHandle = ::CreateWindowExW(0, KClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              ::GetModuleHandleW(nullptr), this);
}

TWin32MessageWindow::~TWin32MessageWindow() {
  // The pointer is cleared first, so the messages DestroyWindow sends no longer reach the handler.
  if (FHandle) {
    ::SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    ::DestroyWindow(FHandle);
  }
}

LRESULT CALLBACK TWin32MessageWindow::WindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam,
                                                 LPARAM ALParam) {
  if (AMsg == WM_NCCREATE) {
    auto* Create = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    ::SetWindowLongPtrW(AWnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
  }
  auto* Self = reinterpret_cast<TWin32MessageWindow*>(::GetWindowLongPtrW(AWnd, GWLP_USERDATA));
  // Self is still null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO.
  if (Self && Self->FHandler && Self->FHandler(AMsg, AWParam, ALParam)) return 0;
  return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}
