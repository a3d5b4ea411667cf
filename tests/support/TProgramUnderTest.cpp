/*
 * Runs a program as a child process, with its output going to a temporary file, and follows it
 * until it ends. Start forks and records the pid; from then on IsRunning is the one place that
 * reaps the child and stores its exit status and CPU times. Waiting, signalling, killing and the
 * CPU readings all go through IsRunning first, so they agree on whether the child still exists. An
 * object starts at most one program, and the exit getters mean something only after IsRunning has
 * seen the end.
 */
#include "support/TProgramUnderTest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

std::string TProgramUnderTest::CopyWithVendorIni(const std::string& AExecutable,
                                                 const std::string& AFolder,
                                                 const std::string& AVendorIni) {
  namespace fs = std::filesystem;
  std::error_code Error;
  const fs::path Built(AExecutable);
  const fs::path Folder(AFolder);
  fs::create_directories(Folder, Error);
  const fs::path Copy = Folder / Built.filename();
  const auto Overwrite = fs::copy_options::overwrite_existing;
  // The second copy is tried only if the first worked; either failure gives the empty result.
  if (!fs::copy_file(Built, Copy, Overwrite, Error) ||
      !fs::copy_file(Built.parent_path() / "transl.dt", Folder / "transl.dt", Overwrite, Error))
    return {};
  // The libei backend's module, where the build has one, goes along as an
  // installation would have it.
  const fs::path Module = Built.parent_path() / "kivo-eis.so";
  if (fs::exists(Module, Error) &&
      !fs::copy_file(Module, Folder / Module.filename(), Overwrite, Error))
    return {};
  std::ofstream Vendor(Folder / "vendor.ini", std::ios::binary | std::ios::trunc);
  Vendor << AVendorIni;
  return Vendor.good() ? Copy.string() : std::string();
}

namespace {

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Windows come and go while we look at them; their errors mean nothing here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Searches the window tree depth first for a viewable window whose _NET_WM_PID is APid. The root
// has depth 0, its children 1 and their children 2, where the search looks at the window but goes
// no deeper.
bool HasViewableWindowOf(Display* ADisplay, Atom APidAtom, Window AWindow, pid_t APid, int ADepth) {
  XWindowAttributes Attributes;
  if (AWindow != DefaultRootWindow(ADisplay)) {
    if (!XGetWindowAttributes(ADisplay, AWindow, &Attributes)) return false;
    // An unmapped window also rules out its whole subtree, since nothing inside it can be
    // viewable.
    if (Attributes.map_state != IsViewable) return false;
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(ADisplay, AWindow, APidAtom, 0, 1, False, XA_CARDINAL, &Type, &Format,
                           &Items, &After, &Data) == Success &&
        Data) {
      // Xlib returns format 32 items as unsigned long, which is 8 bytes on 64-bit Linux, so the
      // data must not be read as a 32-bit integer.
      const bool Match = Format == 32 && Items == 1 &&
                         static_cast<pid_t>(*reinterpret_cast<unsigned long*>(Data)) == APid;
      XFree(Data);
      if (Match) return true;
    }
  }
  // A window manager, where there is one, puts frames between the root and
  // the program's windows.
  if (ADepth >= 2) return false;
  Window Root = 0, Parent = 0;
  Window* Children = nullptr;
  unsigned Count = 0;
  // The query also fails when the window has vanished since its parent listed it; that counts as
  // not found.
  if (!XQueryTree(ADisplay, AWindow, &Root, &Parent, &Children, &Count)) return false;
  bool Found = false;
  for (unsigned I = 0; I < Count && !Found; ++I)
    Found = HasViewableWindowOf(ADisplay, APidAtom, Children[I], APid, ADepth + 1);
  if (Children) XFree(Children);
  return Found;
}

// utime and stime of /proc/<pid>/stat (all threads, ended ones too), in µs.
bool ReadStatTimesUs(pid_t APid, std::int64_t& AUserUs, std::int64_t& ASystemUs) {
  std::ifstream Stat("/proc/" + std::to_string(APid) + "/stat");
  std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may itself hold spaces or parentheses, so only
  // the last one ends it. Two characters further on, past the space, is the state field.
  const auto Close = Text.rfind(')');
  if (Close == std::string::npos) return false;
  std::istringstream Fields(Text.substr(Close + 2));
  std::string Field;
  long long UTime = 0, STime = 0;
  // Fields after the name: state is field 3; utime and stime are 14 and 15.
  for (int Index = 3; Index <= 15 && Fields >> Field; ++Index) {
    if (Index == 14) UTime = std::atoll(Field.c_str());
    if (Index == 15) STime = std::atoll(Field.c_str());
  }
  // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks become 2500000 µs.
  const long Tick = sysconf(_SC_CLK_TCK);
  AUserUs = UTime * 1000000 / Tick;
  ASystemUs = STime * 1000000 / Tick;
  return true;
}

}  // namespace

TProgramUnderTest::TEnvironment TProgramUnderTest::IsolatedEnvironment(const std::string& AFolder) {
  const std::string Runtime = AFolder + "/runtime";
  // Creates one level only, so AFolder must already exist. The mode keeps other users out, as
  // XDG_RUNTIME_DIR requires.
  mkdir(Runtime.c_str(), 0700);
  return {{"APPDATA", AFolder},
          {"XDG_CONFIG_HOME", AFolder + "/config"},
          {"XDG_CACHE_HOME", AFolder + "/cache"},
          {"XDG_DATA_HOME", AFolder + "/data"},
          {"XDG_RUNTIME_DIR", Runtime},
          {"WAYLAND_DISPLAY", std::nullopt},
          // Off the user's session bus: a test that wants one starts its own.
          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Runtime + "/bus"},
          {"QT_QPA_PLATFORM", std::string("xcb")}};
}

bool TProgramUnderTest::SendCommand(const std::string& AExecutable,
                                    const TEnvironment& AEnvironment, const std::string& ACommand) {
  // At most 40 runs with a pause of 250 ms after each failed one, so the pauses alone add up to 10
  // s.
  for (int Attempt = 0; Attempt < 40; ++Attempt) {
    // A new object for each attempt, because Start refuses a second program; its destructor also
    // kills a run that hangs and deletes its output file.
    TProgramUnderTest Command;
    if (Command.Start(AExecutable, AEnvironment, {ACommand}) && Command.WaitForExit(20000) &&
        Command.Exited() && Command.ExitCode() == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

TProgramUnderTest::~TProgramUnderTest() {
  Kill();
  if (!FOutputPath.empty()) unlink(FOutputPath.c_str());
}

// True means only that the fork worked. If the program cannot be executed, the child ends with
// exit code 127, which the caller sees after WaitForExit.
bool TProgramUnderTest::Start(const std::string& AExecutable, const TEnvironment& AEnvironment,
                              const std::vector<std::string>& AArguments) {
  // FPid is kept after the child ends, so this also refuses a restart of an object whose program
  // has finished.
  if (FPid > 0) return false;
  char Template[] = "/tmp/kivo-program-output-XXXXXX";
  const int OutputFd = mkstemp(Template);
  if (OutputFd < 0) return false;
  FOutputPath = Template;

  // Everything the child needs is built before fork: after it, only
  // async-signal-safe calls.
  std::map<std::string, std::string> Variables;
  for (char** Entry = environ; *Entry; ++Entry) {
    // The first equals sign ends the name: "A=b=c" is variable A with the value "b=c".
    const char* Equals = std::strchr(*Entry, '=');
    if (Equals) Variables[std::string(static_cast<const char*>(*Entry), Equals)] = Equals + 1;
  }
  for (const auto& [Name, Value] : AEnvironment) {
    if (Value)
      Variables[Name] = *Value;
    else
      Variables.erase(Name);
  }
  std::vector<std::string> EnvStrings;
  for (const auto& [Name, Value] : Variables) EnvStrings.push_back(Name + "=" + Value);
  std::vector<char*> Envp;
  // Envp and Argv point into the strings of EnvStrings and Args, so those vectors must not change
  // or go away before execve.
  for (std::string& Text : EnvStrings) Envp.push_back(Text.data());
  Envp.push_back(nullptr);
  std::vector<std::string> Args = {AExecutable};
  Args.insert(Args.end(), AArguments.begin(), AArguments.end());
  std::vector<char*> Argv;
  for (std::string& Arg : Args) Argv.push_back(Arg.data());
  Argv.push_back(nullptr);

  const pid_t Parent = getpid();
  const pid_t Pid = fork();
  if (Pid < 0) {
    close(OutputFd);
    return false;
  }
  if (Pid == 0) {
    // The kernel kills the child when its parent dies, so a crashed test leaves no program behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, that signal would never come; a changed parent
    // pid reveals this. The pid is therefore taken before fork.
    if (getppid() != Parent) _exit(127);
    const int Null = open("/dev/null", O_RDONLY);
    if (Null >= 0) dup2(Null, STDIN_FILENO);
    dup2(OutputFd, STDOUT_FILENO);
    dup2(OutputFd, STDERR_FILENO);
    // Unlike execvp this does not search PATH, so AExecutable has to be a path. It returns only on
    // failure.
    execve(Argv[0], Argv.data(), Envp.data());
    _exit(127);
  }
  close(OutputFd);
  FPid = Pid;
  FExited = FSignaled = false;
  FExitCode = -1;
  FTermSignal = 0;
  FFinalCpuUs = FFinalUserUs = FFinalSystemUs = -1;
  return true;
}

// Polls without blocking and reaps the child on the first call after its end. FFinalCpuUs doubles
// as the mark that this has happened: once it is 0 or more, the pid is not waited for again, as
// the system may have given it to another process.
bool TProgramUnderTest::IsRunning() {
  if (FPid <= 0 || FFinalCpuUs >= 0) return false;
  int WaitStatus = 0;
  rusage Usage{};
  const pid_t Done = wait4(FPid, &WaitStatus, WNOHANG, &Usage);
  if (Done == 0) return true;
  if (Done == FPid) {
    FExited = WIFEXITED(WaitStatus);
    // The exit code is meaningful only for a normal exit; after a signal it stays -1 and
    // FTermSignal holds the number.
    FExitCode = FExited ? WEXITSTATUS(WaitStatus) : -1;
    FSignaled = WIFSIGNALED(WaitStatus);
    FTermSignal = FSignaled ? WTERMSIG(WaitStatus) : 0;
    FFinalUserUs = std::int64_t(Usage.ru_utime.tv_sec) * 1000000 + Usage.ru_utime.tv_usec;
    FFinalSystemUs = std::int64_t(Usage.ru_stime.tv_sec) * 1000000 + Usage.ru_stime.tv_usec;
    FFinalCpuUs = FFinalUserUs + FFinalSystemUs;
  } else {
    // wait4 failed, so there is no status to read. Zero marks the child as ended, while the user
    // and system times stay at -1 and make CpuSplitUs return false.
    FFinalCpuUs = 0;
  }
  return false;
}

bool TProgramUnderTest::WaitForWindow(const std::string& ADisplay, int ATimeoutMs) {
  Display* Connection = XOpenDisplay(ADisplay.c_str());
  if (!Connection) return false;
  // Xlib's default handler ends the whole process on an error such as a window that has just been
  // destroyed. The handler is process-wide, so the old one is put back below.
  auto OldHandler = XSetErrorHandler(IgnoreXError);
  const Atom PidAtom = XInternAtom(Connection, "_NET_WM_PID", False);
  const std::int64_t Deadline = SteadyMs() + ATimeoutMs;
  bool Found = false;
  // IsRunning in the condition ends the wait early when the program quits, rather than using up
  // the time-out.
  while (!Found && IsRunning() && SteadyMs() < Deadline) {
    Found = HasViewableWindowOf(Connection, PidAtom, DefaultRootWindow(Connection), FPid, 0);
    if (!Found) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XSetErrorHandler(OldHandler);
  XCloseDisplay(Connection);
  return Found;
}

// A child that ends between the check and the kill remains a zombie until the next IsRunning, so
// its pid cannot yet belong to another process.
bool TProgramUnderTest::Signal(int ASignal) { return IsRunning() && kill(FPid, ASignal) == 0; }

bool TProgramUnderTest::WaitForExit(int ATimeoutMs) {
  const std::int64_t Deadline = SteadyMs() + ATimeoutMs;
  while (IsRunning()) {
    if (SteadyMs() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // False for an object that never started a program, although nothing is running then either.
  return FPid > 0;
}

std::string TProgramUnderTest::Output() const {
  std::ifstream File(FOutputPath, std::ios::binary);
  std::ostringstream Text;
  Text << File.rdbuf();
  return Text.str();
}

std::int64_t TProgramUnderTest::CpuTimeUs() {
  // Once the child has ended this is the stored total, and before any start it is -1.
  if (!IsRunning()) return FFinalCpuUs;
  // Every thread's time on the CPU in ns; finer than the clock ticks of
  // /proc/<pid>/stat.
  const std::string TaskDir = "/proc/" + std::to_string(FPid) + "/task";
  DIR* Dir = opendir(TaskDir.c_str());
  std::int64_t TotalNs = 0;
  bool Any = false;
  if (Dir) {
    while (dirent* Entry = readdir(Dir)) {
      if (Entry->d_name[0] == '.') continue;
      std::ifstream SchedStat(TaskDir + "/" + Entry->d_name + "/schedstat");
      long long RunNs = 0;
      // The first number in schedstat is the time spent running, in ns. A thread may end between
      // the listing and the read; its file then yields nothing and is skipped.
      if (SchedStat >> RunNs) {
        TotalNs += RunNs;
        Any = true;
      }
    }
    closedir(Dir);
  }
  // Without a single readable schedstat the total would be a false zero, so the coarser figures of
  // ReadStatTimesUs are used instead.
  if (Any) return TotalNs / 1000;
  std::int64_t UserUs = 0, SystemUs = 0;
  if (!ReadStatTimesUs(FPid, UserUs, SystemUs)) return -1;
  return UserUs + SystemUs;
}

bool TProgramUnderTest::CpuSplitUs(std::int64_t& AUserUs, std::int64_t& ASystemUs) {
  if (!IsRunning()) {
    AUserUs = FFinalUserUs;
    ASystemUs = FFinalSystemUs;
    return FFinalUserUs >= 0;
  }
  return ReadStatTimesUs(FPid, AUserUs, ASystemUs);
}

void TProgramUnderTest::Kill() {
  if (!IsRunning()) return;
  kill(FPid, SIGKILL);
  // Reaps the killed child so that no zombie stays behind; SIGKILL cannot be caught, so the limit
  // is rarely reached.
  WaitForExit(5000);
}
