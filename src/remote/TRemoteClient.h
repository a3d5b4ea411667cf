#pragma once
// Sends one remote command to the running program and tells how it went.
#include <QDBusConnection>
#include <QString>

#include "remote/TRemoteCommand.h"

enum class TSendOutcome : std::uint8_t {
  soDelivered,
  soNoBus,       // no session bus to send on
  soNoInstance,  // nobody holds the program's name
  soNoAnswer,    // the holder did not answer in time
  soRefused      // the holder answered with an error
};

struct TSendResult {
  TSendOutcome Outcome = TSendOutcome::soDelivered;
  QString Detail;  // the bus's error, for the user's line
};

// The D-Bus method of ACommand.
QString RemoteMethodOf(TRemoteCommand ACommand);

// Waits for the answer in a local event loop, so a program that serves the
// name from this very thread (a test) can still answer.
TSendResult SendRemoteCommand(const QDBusConnection& AConnection, TRemoteCommand ACommand,
                              int ATimeoutMs = 5000);
