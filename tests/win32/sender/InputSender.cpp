// Sends input as another program does, from a process of its own, and ends:
//   kivo-input-sender <item>...
//   key <scan code> <extended 0|1> <down|up>   by scan code
//   vk <virtual key> <down|up>                  by virtual key alone, no scan code
//   wheel <amount> | hwheel <amount>            the wheels, in 1/120 notches
//   move <x> <y>                                the pointer to a desktop pixel
// Exits 0 when every item was sent. It shares nothing with the backend
// under test.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

int wmain(int AArgc, wchar_t** AArgv) {
  // Device pixels, as the backend under test sees them.
  SetProcessDPIAware();
  const int Left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int Top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int Width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int Height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  std::vector<INPUT> Inputs;
  for (int I = 1; I < AArgc; ++I) {
    INPUT Input{};
    const wchar_t* Item = AArgv[I];
    auto Next = [&]() -> const wchar_t* { return I + 1 < AArgc ? AArgv[++I] : L""; };
    if (std::wcscmp(Item, L"key") == 0) {
      Input.type = INPUT_KEYBOARD;
      Input.ki.wScan = WORD(_wtoi(Next()));
      Input.ki.dwFlags = KEYEVENTF_SCANCODE;
      if (_wtoi(Next()) != 0) Input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
      if (std::wcscmp(Next(), L"up") == 0) Input.ki.dwFlags |= KEYEVENTF_KEYUP;
    } else if (std::wcscmp(Item, L"vk") == 0) {
      Input.type = INPUT_KEYBOARD;
      Input.ki.wVk = WORD(_wtoi(Next()));
      if (std::wcscmp(Next(), L"up") == 0) Input.ki.dwFlags |= KEYEVENTF_KEYUP;
    } else if (std::wcscmp(Item, L"wheel") == 0 || std::wcscmp(Item, L"hwheel") == 0) {
      Input.type = INPUT_MOUSE;
      Input.mi.dwFlags = Item[0] == L'w' ? MOUSEEVENTF_WHEEL : MOUSEEVENTF_HWHEEL;
      Input.mi.mouseData = DWORD(_wtoi(Next()));
    } else if (std::wcscmp(Item, L"move") == 0) {
      // Aimed at the pixel's centre.
      const int X = _wtoi(Next());
      const int Y = _wtoi(Next());
      Input.type = INPUT_MOUSE;
      Input.mi.dx = LONG(((X - Left) * 65536LL + 32768) / Width);
      Input.mi.dy = LONG(((Y - Top) * 65536LL + 32768) / Height);
      Input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    } else {
      std::fprintf(stderr, "kivo-input-sender: unknown item %ls\n", Item);
      return 2;
    }
    Inputs.push_back(Input);
  }
  for (INPUT& Input : Inputs)
    if (SendInput(1, &Input, sizeof(Input)) != 1) return 1;
  return 0;
}
