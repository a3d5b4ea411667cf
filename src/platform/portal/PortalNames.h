#pragma once
// Names every portal call needs: the portal's bus name and object, its
// interfaces, the paths of the objects a call names by a token (its
// Request, a new Session), and fresh tokens.
#include <QString>

inline constexpr const char* PortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* PortalObject = "/org/freedesktop/portal/desktop";
inline constexpr const char* PortalRequestInterface = "org.freedesktop.portal.Request";
inline constexpr const char* PortalSessionInterface = "org.freedesktop.portal.Session";
inline constexpr const char* PortalGlobalShortcutsInterface =
    "org.freedesktop.portal.GlobalShortcuts";
inline constexpr const char* PortalRemoteDesktopInterface = "org.freedesktop.portal.RemoteDesktop";
inline constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";

// /org/freedesktop/portal/desktop/KIND/SENDER/TOKEN, SENDER being the
// caller's unique name without its ':' and with '.' turned into '_'; KIND
// "request" for the Request of handle_token, "session" for the session of
// session_handle_token.
QString PortalObjectPath(const QString& AUniqueName, const QString& AKind, const QString& AToken);
// A token no earlier call of this program used, valid in an object path.
QString NewPortalToken();
