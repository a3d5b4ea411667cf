#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

// Whether the session's desktop portal can hand over input through libei
// (RemoteDesktop version 2 or later, with pointers among its device types),
// for choosing the backend at start-up. AVersion gets the interface's
// version, 0 when there is none; AWhy a sentence when the answer is false.
// Blocks for at most a few seconds; asks the user nothing.
bool RemoteDesktopPortalAvailable(QString& AWhy, int& AVersion);
bool RemoteDesktopPortalAvailable(const QDBusConnection& ABus, QString& AWhy, int& AVersion);

// The version from the reply to Properties.Get(RemoteDesktop, "version");
// false unless the reply holds one of type u.
bool RemoteDesktopVersion(const QDBusMessage& AReply, uint& AVersion);
