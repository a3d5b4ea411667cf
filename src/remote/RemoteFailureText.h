#pragma once
// The one line a command from the command line leaves on standard error
// when it did not reach the running program.
#include <QString>

#include "remote/TRemoteClient.h"

// Empty when the command was delivered.
QString RemoteFailureText(const TSendResult& AResult);
QString RemoteConflictText();
// Exit status of a command: 0 delivered, 1 otherwise; 2 for a bad command line.
int RemoteExitCode(const TSendResult& AResult);
inline constexpr int RemoteUsageExitCode = 2;
