// A plain Win32 window over a given screen area that writes every mouse,
// wheel and key message it gets to a log, one line each, flushed at once:
//   move|down|up|dblclk <L|R|M|-> <screen x> <screen y> <GetTickCount>
//   wheel <V|H> <screen x> <screen y> <GetTickCount> <signed amount>
//   keydown|keyup|syskeydown|syskeyup <vk> <scan code> <extended 0|1> <repeat 0|1> <GetTickCount>
//   char <UTF-16 code>
// It takes the keyboard focus once shown.
// It shares nothing with the backend under test. Optionally it holds a
// hotkey of its own, so that the test can see a registration refused
// because another program has the combination.
//   kivo-mouse-watcher <log> <left> <top> <width> <height> [<mod> <vk>]
// It writes "ready <hwnd>" once its window is shown and ends on WM_CLOSE.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

FILE* GLog = nullptr;

void Write(const char* AKind, char AButton, HWND AWindow, LPARAM ALParam) {
  POINT Point{static_cast<short>(LOWORD(ALParam)), static_cast<short>(HIWORD(ALParam))};
  ClientToScreen(AWindow, &Point);
  std::fprintf(GLog, "%s %c %ld %ld %lu\n", AKind, AButton, Point.x, Point.y, GetTickCount());
  std::fflush(GLog);
}

void WriteWheel(char AAxis, WPARAM AWParam, LPARAM ALParam) {
  // The wheel messages carry screen positions already.
  std::fprintf(GLog, "wheel %c %d %d %lu %d\n", AAxis, static_cast<short>(LOWORD(ALParam)),
               static_cast<short>(HIWORD(ALParam)), GetTickCount(), GET_WHEEL_DELTA_WPARAM(AWParam));
  std::fflush(GLog);
}

void WriteKey(const char* AKind, WPARAM AWParam, LPARAM ALParam) {
  const unsigned long Bits = static_cast<unsigned long>(ALParam);
  std::fprintf(GLog, "%s %u %lu %lu %lu %lu\n", AKind, static_cast<unsigned>(AWParam),
               (Bits >> 16) & 0xFF, (Bits >> 24) & 1, (Bits >> 30) & 1, GetTickCount());
  std::fflush(GLog);
}

LRESULT CALLBACK WindowProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_MOUSEMOVE: Write("move", '-', AWindow, ALParam); return 0;
    case WM_LBUTTONDOWN: Write("down", 'L', AWindow, ALParam); return 0;
    case WM_LBUTTONUP: Write("up", 'L', AWindow, ALParam); return 0;
    case WM_LBUTTONDBLCLK: Write("dblclk", 'L', AWindow, ALParam); return 0;
    case WM_RBUTTONDOWN: Write("down", 'R', AWindow, ALParam); return 0;
    case WM_RBUTTONUP: Write("up", 'R', AWindow, ALParam); return 0;
    case WM_RBUTTONDBLCLK: Write("dblclk", 'R', AWindow, ALParam); return 0;
    case WM_MBUTTONDOWN: Write("down", 'M', AWindow, ALParam); return 0;
    case WM_MBUTTONUP: Write("up", 'M', AWindow, ALParam); return 0;
    case WM_MBUTTONDBLCLK: Write("dblclk", 'M', AWindow, ALParam); return 0;
    case WM_MOUSEWHEEL: WriteWheel('V', AWParam, ALParam); return 0;
    case WM_MOUSEHWHEEL: WriteWheel('H', AWParam, ALParam); return 0;
    // Handled here, so that Alt and F10 start no menu mode.
    case WM_KEYDOWN: WriteKey("keydown", AWParam, ALParam); return 0;
    case WM_KEYUP: WriteKey("keyup", AWParam, ALParam); return 0;
    case WM_SYSKEYDOWN: WriteKey("syskeydown", AWParam, ALParam); return 0;
    case WM_SYSKEYUP: WriteKey("syskeyup", AWParam, ALParam); return 0;
    case WM_CHAR:
      std::fprintf(GLog, "char %u\n", static_cast<unsigned>(AWParam));
      std::fflush(GLog);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
  }
}

}  // namespace

int wmain(int AArgc, wchar_t** AArgv) {
  if (AArgc != 6 && AArgc != 8) {
    std::fprintf(stderr, "usage: kivo-mouse-watcher <log> <left> <top> <width> <height> [<mod> <vk>]\n");
    return 2;
  }
  GLog = _wfopen(AArgv[1], L"w");
  if (!GLog) return 1;
  // Device pixels, as the backend under test sees them.
  SetProcessDPIAware();
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof(Class);
  Class.style = CS_DBLCLKS;
  Class.lpfnWndProc = WindowProc;
  Class.hInstance = GetModuleHandleW(nullptr);
  Class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  Class.lpszClassName = L"KivoMouseWatcher";
  if (!RegisterClassExW(&Class)) return 1;
  // A popup has no frame: its client area is exactly the rectangle asked for.
  HWND Window = CreateWindowExW(WS_EX_TOPMOST, Class.lpszClassName, L"Kivo mouse watcher",
                                WS_POPUP, _wtoi(AArgv[2]), _wtoi(AArgv[3]), _wtoi(AArgv[4]),
                                _wtoi(AArgv[5]), nullptr, nullptr, Class.hInstance, nullptr);
  if (!Window) return 1;
  if (AArgc == 8 && !RegisterHotKey(Window, 1, _wtoi(AArgv[6]), _wtoi(AArgv[7]))) {
    std::fprintf(GLog, "hotkey-refused %lu\n", GetLastError());
    std::fflush(GLog);
  }
  ShowWindow(Window, SW_SHOWNORMAL);
  UpdateWindow(Window);
  SetForegroundWindow(Window);
  SetFocus(Window);
  std::fprintf(GLog, "ready %llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(Window)));
  std::fflush(GLog);
  MSG Msg;
  while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
  }
  std::fclose(GLog);
  return 0;
}
