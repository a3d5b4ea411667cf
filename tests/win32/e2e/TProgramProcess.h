#pragma once
#include <windows.h>

#include <string>

// The cross-built program as a process of its own: a data folder of its
// own through APPDATA, its output in a file, closed the way a user (or
// Windows) closes it, by WM_CLOSE to its main window.
class TProgramProcess {
 public:
  TProgramProcess() = default;
  ~TProgramProcess();
  TProgramProcess(const TProgramProcess&) = delete;
  TProgramProcess& operator=(const TProgramProcess&) = delete;

  bool Start(const std::wstring& AExecutable, const std::wstring& AAppData,
             const std::wstring& AOutputFile);
  // Waits until the main window is visible; false on time-out or exit.
  bool WaitForMainWindow(unsigned ATimeoutMs);
  HWND MainWindow() const { return FWindow; }
  // WM_CLOSE to the main window, then waits for the process to end.
  bool Close(unsigned ATimeoutMs);
  DWORD ExitCode() const;
  DWORD ProcessId() const { return FProcess.dwProcessId; }
  HANDLE MainThread() const { return FProcess.hThread; }
  bool HasEnded() const {
    return FProcess.hProcess && WaitForSingleObject(FProcess.hProcess, 0) == WAIT_OBJECT_0;
  }
  std::string Output() const;

 private:
  PROCESS_INFORMATION FProcess{};
  HWND FWindow = nullptr;
  std::wstring FOutputFile;
};
