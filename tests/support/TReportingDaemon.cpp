/*
 * Forks a server that holds the write end of a pipe and waits until it has written a full line
 * there or the deadline passes. On success the caller owns the running process and has to end and
 * reap it, for instance with StopDaemon. On failure the child is already gone and Error says why.
 */
#include "support/TReportingDaemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

TDaemonStart StartReportingDaemon(
    const std::function<std::vector<std::string>(int AReportFd)>& AArgumentsFor, int ATimeoutMs) {
  TDaemonStart Result;
  int Pipe[2];
  // Both ends close on exec, so other programs started by the test do not inherit them; the child
  // lifts this for its write end alone.
  if (pipe2(Pipe, O_CLOEXEC) != 0) {
    Result.Error = std::string("pipe: ") + std::strerror(errno);
    return Result;
  }
  std::vector<std::string> Args = AArgumentsFor(Pipe[1]);
  std::vector<char*> Argv;
  for (std::string& Arg : Args) Argv.push_back(Arg.data());
  Argv.push_back(nullptr);

  const pid_t Parent = getpid();
  const pid_t Pid = fork();
  if (Pid < 0) {
    Result.Error = std::string("fork: ") + std::strerror(errno);
    close(Pipe[0]);
    close(Pipe[1]);
    return Result;
  }
  if (Pid == 0) {
    // The server must not outlive a crashed test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != Parent) _exit(127);
    fcntl(Pipe[1], F_SETFD, 0);
    const int Null = open("/dev/null", O_WRONLY);
    if (Null >= 0) {
      dup2(Null, STDOUT_FILENO);
      dup2(Null, STDERR_FILENO);
    }
    execvp(Argv[0], Argv.data());
    _exit(127);
  }
  // With our copy of the write end closed, read returns 0 once the server exits, which is how an
  // early end is noticed.
  close(Pipe[1]);

  std::string Printed;
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  bool Ended = false;
  while (Printed.find('\n') == std::string::npos && !Ended) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          Deadline - std::chrono::steady_clock::now())
                          .count();
    if (Left <= 0) break;
    pollfd Fd{Pipe[0], POLLIN, 0};
    const int Ready = poll(&Fd, 1, static_cast<int>(Left));
    // A time-out or an interrupted poll goes back to the deadline check, which decides whether to
    // go on.
    if (Ready <= 0) continue;
    char Buffer[256];
    const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer);
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0)
      Ended = true;
    else
      Printed.append(Buffer, static_cast<std::size_t>(Got));
  }
  close(Pipe[0]);
  const std::size_t End = Printed.find('\n');
  if (End == std::string::npos) {
    Result.Error = Ended ? Args[0] + " exited before it reported (is it installed?)"
                         : Args[0] + " did not report within the time-out";
    StopDaemon(Pid);
    return Result;
  }
  Result.Pid = Pid;
  Result.FirstLine = Printed.substr(0, End);
  return Result;
}

void StopDaemon(pid_t APid) {
  // To kill, 0 means our own process group and -1 every process we may signal, so the pid of a
  // failed start must not get through.
  if (APid <= 0) return;
  kill(APid, SIGKILL);
  waitpid(APid, nullptr, 0);
}
