/*
 * Offers the portal's hotkeys as a backend, with one TPortalHotkeys object serving as both the
 * hotkeys and their status. The pointers that Services hands out belong to the backend and are
 * valid as long as it lives.
 */
#include "platform/globalshortcuts/TPortalBackend.h"

#include <QDBusConnection>

#include "platform/globalshortcuts/GlobalShortcutsProbe.h"
#include "platform/globalshortcuts/TPortalHotkeys.h"

namespace {

class TPortalBackend : public TBackend {
 public:
  explicit TPortalBackend(std::vector<TDesktopShortcut> AShortcuts)
      : FHotkeys(QDBusConnection::sessionBus(), std::move(AShortcuts)) {}
  TBackendServices Services() override {
    TBackendServices S;
    S.Hotkeys = &FHotkeys;
    S.HotkeyStatus = &FHotkeys;
    return S;
  }

 private:
  TPortalHotkeys FHotkeys;
};

}  // namespace

std::unique_ptr<TBackend> OpenPortalBackend(const TBackendRequest& ARequest, QString&) {
  // The display is tested first, so with an X server no time is spent waiting for the portal's
  // answer.
  if (ARequest.X11Display || !PortalShortcutsAvailable(QDBusConnection::sessionBus()))
    return nullptr;
  return std::make_unique<TPortalBackend>(ARequest.Shortcuts);
}
