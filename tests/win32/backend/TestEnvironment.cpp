/*
 * Holds the paths and screen size the tests share, keeps messages flowing while they wait, and
 * sends input that looks like another program's. SetUpTestEnvironment fills the single
 * TTestEnvironment and has to run before a test reads it. The waits go through PumpUntil, since Qt
 * timers and low-level hooks on this thread get their turn only while messages are handled. The
 * stream operators let the check macros print geometry and mouse events.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <iterator>

TTestEnvironment& TestEnvironment() {
  static TTestEnvironment Environment;
  return Environment;
}

void SetUpTestEnvironment(int AScreenWidth, int AScreenHeight) {
  wchar_t Exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, Exe, MAX_PATH);
  std::wstring Folder = Exe;
  // Cuts at the last backslash, so the folder has none at its end and each path built from it adds
  // its own.
  Folder.erase(Folder.find_last_of(L'\\'));
  TestEnvironment().Screen = {0, 0, AScreenWidth, AScreenHeight};
  TestEnvironment().WorkFolder = Folder;
  TestEnvironment().WatcherExe = Folder + L"\\kivo-mouse-watcher.exe";
  TestEnvironment().SenderExe = Folder + L"\\kivo-input-sender.exe";
}

bool PumpUntil(const std::function<bool()>& APredicate, unsigned ATimeoutMs) {
  const DWORD Start = GetTickCount();
  for (;;) {
    QCoreApplication::processEvents();
    if (APredicate()) return true;
    // The unsigned difference stays right when the tick count wraps. The predicate is asked once
    // more at the deadline, so a condition met at the last moment still counts.
    if (GetTickCount() - Start >= ATimeoutMs) return APredicate();
    // Wakes at once for a message and otherwise after 2 ms, because a predicate may watch
    // something that sends no message, such as a log file.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
  }
}

void PumpFor(unsigned AMs) {
  PumpUntil([] { return false; }, AMs);
}

void ForeignMoveTo(TPoint APoint) {
  // The test's own scale (pixel centres), independent of the sink's.
  const int Left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int Top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int Width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int Height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT Input{};
  Input.type = INPUT_MOUSE;
  // The screen's width spans 65536 units, and the added half aims at the pixel's centre. With Left
  // 0 and Width 1280, X 600 gives 30745, which maps back to 600.49 and so to pixel 600. The
  // product is 64 bits wide so that it can't overflow.
  Input.mi.dx = LONG(((APoint.X - Left) * 65536LL + 32768) / Width);
  Input.mi.dy = LONG(((APoint.Y - Top) * 65536LL + 32768) / Height);
  // MOUSEEVENTF_VIRTUALDESK spreads the units over all monitors, to match the metrics above;
  // without it they would cover only the primary one.
  Input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  SendInput(1, &Input, sizeof(Input));
}

void ForeignButton(DWORD AFlag) {
  INPUT Input{};
  Input.type = INPUT_MOUSE;
  Input.mi.dwFlags = AFlag;
  SendInput(1, &Input, sizeof(Input));
}

void ForeignKey(WORD AVirtualKey, bool ADown) {
  INPUT Input{};
  Input.type = INPUT_KEYBOARD;
  Input.ki.wVk = AVirtualKey;
  Input.ki.wScan = WORD(MapVirtualKeyW(AVirtualKey, MAPVK_VK_TO_VSC));
  Input.ki.dwFlags = ADown ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &Input, sizeof(Input));
}

void ForeignTap(std::initializer_list<WORD> AModifiers, WORD AKey) {
  for (const WORD Modifier : AModifiers) ForeignKey(Modifier, true);
  ForeignKey(AKey, true);
  ForeignKey(AKey, false);
  // Released in reverse order: Ctrl and Shift go down, the key is tapped, then Shift and Ctrl go
  // up.
  for (auto It = std::rbegin(AModifiers); It != std::rend(AModifiers); ++It) ForeignKey(*It, false);
}

bool SendFromAnotherProcess(const std::wstring& AItems) {
  std::wstring Command = L"\"" + TestEnvironment().SenderExe + L"\" " + AItems;
  STARTUPINFOW Startup{};
  Startup.cb = sizeof(Startup);
  PROCESS_INFORMATION Process{};
  if (!CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &Startup, &Process))
    return false;
  // Its input waits on this thread's low-level hooks: keep handling messages.
  const bool Ended =
      PumpUntil([&] { return WaitForSingleObject(Process.hProcess, 0) == WAIT_OBJECT_0; }, 10000);
  // Starts as a failure, so an exit code that can't be read does not count as success.
  DWORD Code = 1;
  if (!Ended) TerminateProcess(Process.hProcess, 1);
  GetExitCodeProcess(Process.hProcess, &Code);
  CloseHandle(Process.hProcess);
  CloseHandle(Process.hThread);
  return Ended && Code == 0;
}

std::ostream& operator<<(std::ostream& AStream, const TPoint& APoint) {
  return AStream << "(" << APoint.X << "," << APoint.Y << ")";
}

std::ostream& operator<<(std::ostream& AStream, const TRect& ARect) {
  return AStream << "[" << ARect.Left << "," << ARect.Top << " - " << ARect.Right << ","
                 << ARect.Bottom << ")";
}

std::ostream& operator<<(std::ostream& AStream, const TMouseEvent& AEvent) {
  static const char* const Kinds[] = {"move", "press", "release", "wheel", "keydown", "keyup"};
  static const char* const Buttons[] = {"left", "right", "middle"};
  AStream << Kinds[int(AEvent.Kind)];
  switch (AEvent.Kind) {
    case TMouseEventKind::mkPress:
    case TMouseEventKind::mkRelease: AStream << " " << Buttons[int(AEvent.Button)]; break;
    case TMouseEventKind::mkWheel:
      AStream << (AEvent.Axis == TScrollAxis::saVertical ? " V " : " H ") << AEvent.Amount;
      break;
    case TMouseEventKind::mkKeyDown:
    case TMouseEventKind::mkKeyUp: AStream << " key " << AEvent.Key; break;
    case TMouseEventKind::mkMove: break;
  }
  return AStream << " " << AEvent.Point << " @" << AEvent.TimeMs;
}
