#include "platform/wayland/TWaylandPlatform.h"

#include "platform/wayland/TWaylandConnection.h"
#include "platform/wayland/TWaylandHotkeys.h"
#include "platform/wayland/TWaylandInputSink.h"
#include "platform/wayland/TWaylandKeyNames.h"
#include "platform/wayland/TWaylandMouseHook.h"
#include "platform/wayland/TWaylandPointer.h"
#include "platform/wayland/TWaylandScreenMetrics.h"
#include "platform/wayland/TWaylandWindowPlacement.h"

bool WaylandVirtualPointerAvailable(QString& AWhy) {
  // libwayland would try wayland-0 without either; outside a Wayland session
  // that is a guess, not an answer.
  if (qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty() &&
      qEnvironmentVariable("WAYLAND_SOCKET").isEmpty()) {
    AWhy = QStringLiteral("not a Wayland session: WAYLAND_DISPLAY is not set");
    return false;
  }
  QString Error;
  const std::unique_ptr<TWaylandConnection> Connection = TWaylandConnection::Open(QString(), Error);
  if (!Connection) {
    AWhy = Error;
    return false;
  }
  if (!Connection->VirtualPointerManager()) {
    AWhy = QStringLiteral(
               "the compositor at %1 offers no wlroots virtual pointer "
               "(zwlr_virtual_pointer_manager_v1)")
               .arg(Connection->Name());
    return false;
  }
  if (!Connection->Seat()) {
    AWhy = QStringLiteral("the compositor at %1 offers no seat").arg(Connection->Name());
    return false;
  }
  AWhy = QStringLiteral("the compositor at %1 offers the wlroots virtual pointer (version %2)")
             .arg(Connection->Name())
             .arg(Connection->VirtualPointerManagerVersion());
  return true;
}

TWaylandPlatform::TWaylandPlatform() = default;
TWaylandPlatform::~TWaylandPlatform() = default;

std::unique_ptr<TWaylandPlatform> TWaylandPlatform::Open(QString& AError,
                                                         const QString& ADisplayName) {
  std::unique_ptr<TWaylandPlatform> P(new TWaylandPlatform());
  P->FDisplayName = ADisplayName;
  P->FConnection = TWaylandConnection::Open(ADisplayName, AError);
  if (!P->FConnection) return nullptr;
  P->FInput = std::make_unique<TWaylandInputSink>(*P->FConnection, AError);
  if (!P->FInput->IsReady()) return nullptr;
  P->FPointer = std::make_unique<TWaylandPointer>();
  P->FScreens = std::make_unique<TWaylandScreenMetrics>(*P->FConnection);
  P->FHotkeys = std::make_unique<TWaylandHotkeys>();
  P->FMouseHook = std::make_unique<TWaylandMouseHook>();
  P->FPlacement = std::make_unique<TWaylandWindowPlacement>();
  P->FKeyNames = std::make_unique<TWaylandKeyNames>();
  return P;
}

std::unique_ptr<TInputSink> TWaylandPlatform::OpenInput(QString& AError) const {
  return TWaylandInputSink::OpenOwn(FDisplayName, AError);
}

TInputSink& TWaylandPlatform::Input() { return *FInput; }
TPointer& TWaylandPlatform::Pointer() { return *FPointer; }
TScreenMetrics& TWaylandPlatform::Screens() { return *FScreens; }
THotkeys& TWaylandPlatform::Hotkeys() { return *FHotkeys; }
TMouseHook& TWaylandPlatform::MouseHook() { return *FMouseHook; }
TWindowPlacement& TWaylandPlatform::Placement() { return *FPlacement; }
TKeyNames& TWaylandPlatform::KeyNames() { return *FKeyNames; }
void TWaylandPlatform::WatchFromEventLoop() { FConnection->WatchFromEventLoop(); }
