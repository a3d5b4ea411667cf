#pragma once
// The command line options that make this start a remote control of the
// running program instead of a program of its own.
#include <QStringList>
#include <optional>

#include "remote/TRemoteCommand.h"

struct TRemoteArguments {
  std::optional<TRemoteCommand> Command;  // none: a plain start
  bool Conflict = false;                   // more than one command given
};

// AArguments as the process got them, the program's own path first. Other
// arguments are left to Qt and the window, as before.
TRemoteArguments RemoteArgumentsOf(const QStringList& AArguments);
