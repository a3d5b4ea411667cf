#pragma once
// Starts a server of a test (Xvfb, dbus-daemon) that tells on a pipe of ours
// when it is ready: ArgumentsFor gets the pipe's descriptor number to put on
// the command line; the first line the server writes there comes back. The
// server dies with the test process, also when the test crashes.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct TDaemonStart {
  pid_t Pid = -1;         // -1 when it did not start or said nothing in time
  std::string FirstLine;  // without its newline
  std::string Error;
};

TDaemonStart StartReportingDaemon(
    const std::function<std::vector<std::string>(int AReportFd)>& AArgumentsFor, int ATimeoutMs);

// Kills and reaps a server started so.
void StopDaemon(pid_t APid);
