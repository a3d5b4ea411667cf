#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

// One output of a test compositor, in layout pixels.
struct TSwayOutput {
  int Width = 1280;
  int Height = 720;
  int X = 0;
  int Y = 0;
};

// A private headless sway for one test, killed when the object goes. Sway
// refuses to run as root, so under root it runs as nobody (65534) with a
// runtime folder of its own (mode 0700); the test process, being root,
// still reaches the socket, and clients started through SpawnClient run as
// the compositor's user. Outputs are HEADLESS-1, HEADLESS-2... placed as
// given (a negative origin is fine). With AWithXWayland sway starts XWayland
// at once and the test's user may connect to it.
class TSway {
 public:
  explicit TSway(std::vector<TSwayOutput> AOutputs = {TSwayOutput{}}, bool AWithXWayland = false);
  ~TSway();
  TSway(const TSway&) = delete;
  TSway& operator=(const TSway&) = delete;

  bool IsRunning() const { return FPid > 0 && !FDisplayName.empty(); }
  // Why it did not start (with the end of sway's log).
  const std::string& Error() const { return FError; }
  // "wayland-1": the WAYLAND_DISPLAY of a client with RuntimeDir() as its
  // XDG_RUNTIME_DIR.
  const std::string& DisplayName() const { return FDisplayName; }
  const std::string& RuntimeDir() const { return FRuntimeDir; }
  // The socket's absolute path, which libwayland takes as a display name.
  std::string SocketPath() const { return FRuntimeDir + "/" + FDisplayName; }
  const std::vector<TSwayOutput>& Outputs() const { return FOutputs; }
  // ":1": XWayland's display, empty without it.
  const std::string& XDisplay() const { return FXDisplay; }
  // Whether sway is still there (it has not crashed).
  bool IsAlive();
  // Ends sway at once, as a crash would (its clients stay).
  void Kill();

  // Starts AArgv as a client of this compositor, as its user, with only the
  // compositor's variables set; AStdout becomes its standard output (-1:
  // /dev/null). The client is killed with the compositor at the latest.
  pid_t SpawnClient(const std::vector<std::string>& AArgv, int AStdout) const;
  // Runs one sway command over its IPC socket (swaymsg); false when sway
  // refuses it.
  bool Command(const std::string& ACommand) const;

 private:
  void Start();
  bool WaitForOutputs(int ATimeoutMs);
  bool WaitForXWayland(int ATimeoutMs);
  void Stop();
  std::string LogTail() const;
  std::vector<TSwayOutput> FOutputs;
  std::string FDir;  // holds the config, the log and the runtime folder
  std::string FRuntimeDir;
  std::string FDisplayName;
  std::string FXDisplay;
  bool FWithXWayland = false;
  std::string FError;
  pid_t FPid = -1;
  mutable std::vector<pid_t> FClients;
};
