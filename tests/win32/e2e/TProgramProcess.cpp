/*
 * Runs a program as a child process with its own APPDATA and its output in a file, then waits for
 * its window and sees it end. Start fills FProcess, which the other methods build on.
 * WaitForMainWindow finds the window by process id and stores it in FWindow; Close returns false
 * until that has happened. The destructor ends a process that still runs and releases both
 * handles.
 */
#include "TProgramProcess.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "TestEnvironment.h"

namespace {

// This process's environment with APPDATA replaced, as a block for
// CreateProcessW.
std::vector<wchar_t> EnvironmentWith(const std::wstring& AAppData) {
  // The block is a run of null-terminated entries with one more null at the end. The old APPDATA
  // entry is dropped and the new one appended, so the name occurs once.
  std::vector<wchar_t> Block;
  wchar_t* Strings = GetEnvironmentStringsW();
  for (const wchar_t* Entry = Strings; *Entry; Entry += wcslen(Entry) + 1) {
    // Variable names ignore case on Windows. The eight characters include the '=', and they are
    // compared from the start of the entry, so LOCALAPPDATA= is kept.
    if (_wcsnicmp(Entry, L"APPDATA=", 8) == 0) continue;
    Block.insert(Block.end(), Entry, Entry + wcslen(Entry) + 1);
  }
  FreeEnvironmentStringsW(Strings);
  const std::wstring AppData = L"APPDATA=" + AAppData;
  Block.insert(Block.end(), AppData.c_str(), AppData.c_str() + AppData.size() + 1);
  Block.push_back(L'\0');
  return Block;
}

struct TWindowSearch {
  DWORD ProcessId;
  HWND Found;
};

// TRUE goes on to the next window, FALSE ends the enumeration. The process id is compared first,
// so a second copy's window with the same caption is passed over.
BOOL CALLBACK TakeMainWindow(HWND AWindow, LPARAM AParam) {
  auto* Search = reinterpret_cast<TWindowSearch*>(AParam);
  DWORD ProcessId = 0;
  GetWindowThreadProcessId(AWindow, &ProcessId);
  if (ProcessId != Search->ProcessId || !IsWindowVisible(AWindow)) return TRUE;
  wchar_t Title[256] = {};
  GetWindowTextW(AWindow, Title, 256);
  if (!wcsstr(Title, L"Kivo Auto Clicker")) return TRUE;
  Search->Found = AWindow;
  return FALSE;
}

}  // namespace

TProgramProcess::~TProgramProcess() {
  if (!FProcess.hProcess) return;
  if (WaitForSingleObject(FProcess.hProcess, 0) == WAIT_TIMEOUT) {
    // FWindow is set only by WaitForMainWindow. Without it nothing is posted, and the process gets
    // the five seconds below before it is terminated.
    if (FWindow) PostMessageW(FWindow, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(FProcess.hProcess, 5000) != WAIT_OBJECT_0)
      TerminateProcess(FProcess.hProcess, 1);
  }
  CloseHandle(FProcess.hProcess);
  CloseHandle(FProcess.hThread);
}

bool TProgramProcess::Start(const std::wstring& AExecutable, const std::wstring& AAppData,
                            const std::wstring& AOutputFile) {
  FOutputFile = AOutputFile;
  // The TRUE makes the file handle inheritable. Together with the TRUE passed to CreateProcessW it
  // lets the child write to the file.
  SECURITY_ATTRIBUTES Inherit{sizeof(Inherit), nullptr, TRUE};
  HANDLE Output = CreateFileW(AOutputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &Inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Output == INVALID_HANDLE_VALUE) return false;
  STARTUPINFOW Startup{};
  Startup.cb = sizeof(Startup);
  Startup.dwFlags = STARTF_USESTDHANDLES;
  Startup.hStdInput = nullptr;
  Startup.hStdOutput = Output;
  Startup.hStdError = Output;
  // Qt's own platform plug-in: a real window, so RegisterHotKey has one.
  std::wstring Command = L"\"" + AExecutable + L"\" -platform windows";
  std::vector<wchar_t> Environment = EnvironmentWith(AAppData);
  const BOOL Started =
      CreateProcessW(nullptr, Command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                     Environment.data(), nullptr, &Startup, &FProcess);
  // The child has its own inherited copy; this one would otherwise stay open for as long as the
  // tests run.
  CloseHandle(Output);
  return Started != FALSE;
}

bool TProgramProcess::WaitForMainWindow(unsigned ATimeoutMs) {
  return PumpUntil(
      [this] {
        TWindowSearch Search{FProcess.dwProcessId, nullptr};
        EnumWindows(TakeMainWindow, reinterpret_cast<LPARAM>(&Search));
        FWindow = Search.Found;
        // An ended process stops the wait early; the test of FWindow after the wait then turns
        // that case into false.
        return FWindow != nullptr ||
               WaitForSingleObject(FProcess.hProcess, 0) == WAIT_OBJECT_0;
      },
      ATimeoutMs) &&
         FWindow != nullptr;
}

bool TProgramProcess::Close(unsigned ATimeoutMs) {
  if (!FProcess.hProcess || !FWindow) return false;
  PostMessageW(FWindow, WM_CLOSE, 0, 0);
  return PumpUntil([this] { return WaitForSingleObject(FProcess.hProcess, 0) == WAIT_OBJECT_0; },
                   ATimeoutMs);
}

DWORD TProgramProcess::ExitCode() const {
  // STILL_ACTIVE is also the answer when no process was started, so a caller wanting the real code
  // waits for the end first.
  DWORD Code = STILL_ACTIVE;
  if (FProcess.hProcess) GetExitCodeProcess(FProcess.hProcess, &Code);
  return Code;
}

std::string TProgramProcess::Output() const {
  std::ifstream File(std::filesystem::path(FOutputFile), std::ios::binary);
  std::ostringstream Text;
  Text << File.rdbuf();
  return Text.str();
}
