#pragma once
#include <QDBusConnection>
#include <QString>

// ConnectToEIS came with version 2 of the RemoteDesktop interface.
inline constexpr unsigned MinRemoteDesktopVersion = 2;

// Whether the session's desktop portal can hand over input through libei
// (RemoteDesktop version 2 or later, with pointers among its device types),
// for choosing the backend at start-up. AVersion gets the interface's
// version, 0 when there is none; AWhy a sentence when the answer is false.
// Blocks for at most a few seconds; asks the user nothing, and starts no
// portal that is not running.
bool RemoteDesktopPortalAvailable(QString& AWhy, int& AVersion);
bool RemoteDesktopPortalAvailable(const QDBusConnection& ABus, QString& AWhy, int& AVersion);
