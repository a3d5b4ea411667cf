#pragma once
#include <cstdint>

// Which backend sends the input; the About box names it.
// ibEis: the RemoteDesktop portal with libei (GNOME, KDE).
enum class TInputBackend : std::uint8_t { ibX11, ibWayland, ibEis };

// How far the X11 services (hotkeys, the mouse hook, window placement) reach.
enum class TX11Reach : std::uint8_t {
  xrWholeDesktop,  // an X11 session
  xrX11Windows,    // XWayland in a Wayland session: X11 windows only
  xrNone           // no X server: stand-ins that say what cannot be had
};
