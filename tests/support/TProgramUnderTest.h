#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The built program as a child process, for the end-to-end tests and the
// click benchmark: started with an environment of the caller's choosing, its
// output kept in a file, its main window awaited on an X display, stopped by
// a signal, its exit status and CPU time read afterwards. Killed when the
// object goes if it still runs.
class TProgramUnderTest {
 public:
  // Variables to set (a value) or to remove (std::nullopt) on top of this
  // process's own environment.
  using TEnvironment = std::map<std::string, std::optional<std::string>>;

  // The program's files kept inside AFolder: APPDATA (so the data folder is
  // AFolder/Kivo Auto Clicker), the XDG folders and a private runtime
  // folder; QT_QPA_PLATFORM=xcb, no Wayland, and a session bus address
  // where no bus listens. The caller adds DISPLAY.
  static TEnvironment IsolatedEnvironment(const std::string& AFolder);

  // Copies AExecutable and the transl.dt (and the libei backend's module,
  // where the build has one) beside it into AFolder, with a
  // vendor.ini holding AVendorIni beside them (the program reads it from its
  // own folder first). Returns the copy's path, or "" when a copy failed.
  static std::string CopyWithVendorIni(const std::string& AExecutable, const std::string& AFolder,
                                       const std::string& AVendorIni);
  // A vendor.ini that sends the start-up version check to a closed port of
  // this machine, so a test run never asks the vendor's real server.
  static constexpr const char* OfflineVendorIni =
      "[Vendor]\r\nUpdateServerUrl=http://127.0.0.1:9\r\n";
  // The built program, copied into AFolder with OfflineVendorIni.
  static std::string OfflineCopy(const std::string& AExecutable, const std::string& AFolder) {
    return CopyWithVendorIni(AExecutable, AFolder, OfflineVendorIni);
  }

  // Runs AExecutable with the one remote command ACommand ("--record",
  // say) for the instance already running in AEnvironment, again while that
  // instance has not claimed its bus name yet. True once a run succeeded.
  static bool SendCommand(const std::string& AExecutable, const TEnvironment& AEnvironment,
                          const std::string& ACommand);

  TProgramUnderTest() = default;
  ~TProgramUnderTest();
  TProgramUnderTest(const TProgramUnderTest&) = delete;
  TProgramUnderTest& operator=(const TProgramUnderTest&) = delete;

  bool Start(const std::string& AExecutable, const TEnvironment& AEnvironment,
             const std::vector<std::string>& AArguments = {});
  pid_t Pid() const { return FPid; }
  bool IsRunning();

  // Waits until a top-level window of this process (_NET_WM_PID) is mapped
  // on ADisplay. False on time-out or when the program ended first.
  bool WaitForWindow(const std::string& ADisplay, int ATimeoutMs);

  bool Signal(int ASignal);
  // Waits for the process to end; false on time-out.
  bool WaitForExit(int ATimeoutMs);
  // After WaitForExit: how it ended.
  bool Exited() const { return FExited; }
  int ExitCode() const { return FExitCode; }
  bool Signaled() const { return FSignaled; }
  int TermSignal() const { return FTermSignal; }

  // Standard output and error together, as written so far.
  std::string Output() const;
  // User plus system CPU time in µs: read from /proc while the process runs,
  // from its resource usage once it has ended.
  std::int64_t CpuTimeUs();
  // The same time split into user and system time, in µs: to the clock tick
  // (10 ms) while the process runs, exact once it has ended. False when
  // neither can be read.
  bool CpuSplitUs(std::int64_t& AUserUs, std::int64_t& ASystemUs);

 private:
  void Kill();
  pid_t FPid = -1;
  std::string FOutputPath;
  bool FExited = false;
  int FExitCode = -1;
  bool FSignaled = false;
  int FTermSignal = 0;
  std::int64_t FFinalCpuUs = -1;
  std::int64_t FFinalUserUs = -1;
  std::int64_t FFinalSystemUs = -1;
};
