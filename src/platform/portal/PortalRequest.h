#pragma once
// Names every portal call needs: the portal's bus name and object, the
// path of the Request object a call with handle_token answers on, and fresh
// tokens.
#include <QString>

inline constexpr const char* PortalServiceName = "org.freedesktop.portal.Desktop";
inline constexpr const char* PortalObjectPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* PortalRequestInterface = "org.freedesktop.portal.Request";
inline constexpr const char* PortalSessionInterface = "org.freedesktop.portal.Session";

// /org/freedesktop/portal/desktop/request/SENDER/TOKEN, SENDER being the
// caller's unique name without its ':' and with '.' turned into '_'.
QString PortalRequestPath(const QString& AUniqueName, const QString& AToken);
// A token no earlier call of this process used, valid in an object path.
QString NextPortalToken();
