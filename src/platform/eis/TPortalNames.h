#pragma once

// Names of the desktop portal on the session bus.
inline constexpr const char* PortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* PortalObject = "/org/freedesktop/portal/desktop";
inline constexpr const char* RemoteDesktopInterface = "org.freedesktop.portal.RemoteDesktop";
inline constexpr const char* SessionInterface = "org.freedesktop.portal.Session";
// ConnectToEIS came with version 2 of the RemoteDesktop interface.
inline constexpr unsigned MinRemoteDesktopVersion = 2;
