/*
 * Scans the argument list once against a fixed table of options and reports the command found,
 * leaving unknown arguments alone.
 */
#include "remote/RemoteArguments.h"

#include <QLatin1String>
#include <utility>

TRemoteArguments RemoteArgumentsOf(const QStringList& AArguments) {
  static const std::pair<QLatin1String, TRemoteCommand> Options[] = {
      {QLatin1String("--start"), TRemoteCommand::rcStart},
      {QLatin1String("--stop"), TRemoteCommand::rcStop},
      {QLatin1String("--toggle"), TRemoteCommand::rcToggle},
      {QLatin1String("--record"), TRemoteCommand::rcRecord},
  };
  TRemoteArguments Result;
  // Starts at 1 to skip the program's path; an empty list is fine too.
  for (qsizetype I = 1; I < AArguments.size(); ++I) {
    // Whatever follows "--" is not an option of ours.
    if (AArguments[I] == QLatin1String("--")) break;
    for (const auto& [Option, Command] : Options) {
      if (AArguments[I] != Option) continue;
      // The same command twice still means one thing.
      if (Result.Command && *Result.Command != Command) Result.Conflict = true;
      // The last command wins: "--start --stop" leaves rcStop with Conflict set, so callers must
      // look at Conflict first.
      Result.Command = Command;
    }
  }
  return Result;
}
