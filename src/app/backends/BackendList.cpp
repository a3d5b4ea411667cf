// The one list of backends. Where sessions tick: X11 and Wayland on a thread
// of their own (an input connection of its own); libei on a thread of its
// own too, which owns the session's one libei context (the portal hands out
// one EIS socket a session); Win32 on the window's thread.
#include "app/backends/BackendList.h"

#include "i18n/Translation.h"
#if KIVO_BACKEND_X11
#include "platform/x11/TX11Platform.h"
#endif
#if KIVO_BACKEND_WAYLAND
#include "platform/wayland/TWaylandPlatform.h"
#endif
#if KIVO_BACKEND_EIS
#include "app/backends/EisModuleLoader.h"
#include "platform/eis/TEisModule.h"
#endif
#if KIVO_BACKEND_PORTAL
#include "platform/globalshortcuts/TPortalBackend.h"
#endif
#if KIVO_BACKEND_WIN32
#include "platform/win32/TWin32Platform.h"
#endif

namespace {

std::vector<TBackendEntry> BuiltBackends() {
  std::vector<TBackendEntry> List;
#if KIVO_BACKEND_X11
  List.push_back({TInputBackend::ibX11, OpenX11Backend, [] {
                    return Translate(QStringLiteral("%s needs an X11 (or XWayland) session: %s"));
                  }});
#endif
#if KIVO_BACKEND_WAYLAND
  List.push_back({TInputBackend::ibWayland, OpenWaylandBackend, [] {
                    return Translate(QStringLiteral("%s cannot use the Wayland backend: %s"));
                  }});
#endif
#if KIVO_BACKEND_EIS
  List.push_back({TInputBackend::ibEis, OpenEisBackend,
                  [] { return Translate(QStringLiteral("%s cannot use the EIS backend: %s")); },
                  [] { return LoadEisModule() == nullptr; }});
#endif
#if KIVO_BACKEND_PORTAL
  List.push_back({std::nullopt, OpenPortalBackend});
#endif
#if KIVO_BACKEND_WIN32
  List.push_back({std::nullopt, OpenWin32Backend});
#endif
  return List;
}

}  // namespace

const std::vector<TBackendEntry>& BackendList() {
  static const std::vector<TBackendEntry> List = BuiltBackends();
  return List;
}

TSessionProbes SessionProbes() {
  TSessionProbes Probes;
  Probes.WaylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                          !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
  Probes.VirtualPointer = [](QString& AWhy) {
    AWhy = QStringLiteral("this build has no Wayland backend");
    return false;
  };
  Probes.RemoteDesktop = [](QString& AWhy) {
    AWhy = QStringLiteral("this build has no libei backend");
    return false;
  };
  Probes.X11Display = [](QString& AWhy) {
    AWhy = QStringLiteral("this build has no X11 backend");
    return false;
  };
#if KIVO_BACKEND_X11
  Probes.X11Display = X11DisplayAvailable;
#endif
#if KIVO_BACKEND_WAYLAND
  Probes.VirtualPointer = WaylandVirtualPointerAvailable;
#endif
#if KIVO_BACKEND_EIS
  Probes.EisInstalled = [] { return LoadEisModule() != nullptr; };
  Probes.RemoteDesktop = [](QString& AWhy) {
    if (const TEisModule* Module = LoadEisModule()) return Module->RemoteDesktopAvailable(AWhy);
    AWhy = EisNotInstalledText();
    return false;
  };
#endif
  return Probes;
}
