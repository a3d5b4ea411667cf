/*
 * Probes for the Wayland backend and builds it. Open makes the connection first, then the input
 * sink and screen metrics that hold references to it, and gives null if the connection or sink
 * fails. OpenWaylandBackend then ties the connection to the event loop and tries to add a runner
 * with an input connection of its own. Services hands out bare pointers to what the platform owns,
 * so the platform must outlive their use.
 */
#include "platform/wayland/TWaylandPlatform.h"

#include <QtGlobal>

#include "platform/linux/TThreadRunner.h"
#include "platform/wayland/TWaylandConnection.h"
#include "platform/wayland/TWaylandInputSink.h"
#include "platform/wayland/TWaylandScreenMetrics.h"

bool WaylandVirtualPointerAvailable(QString& AWhy) {
  // libwayland would try wayland-0 without either; outside a Wayland session
  // that is a guess, not an answer.
  if (qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty() &&
      qEnvironmentVariable("WAYLAND_SOCKET").isEmpty()) {
    AWhy = QStringLiteral("not a Wayland session: WAYLAND_DISPLAY is not set");
    return false;
  }
  QString Error;
  // Held for this check alone; it is dropped on every return below.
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

// Defined here, where the classes behind the unique_ptr members are complete; the header only
// declares them.
TWaylandPlatform::TWaylandPlatform() = default;
TWaylandPlatform::~TWaylandPlatform() = default;

std::unique_ptr<TWaylandPlatform> TWaylandPlatform::Open(QString& AError,
                                                         const QString& ADisplayName) {
  std::unique_ptr<TWaylandPlatform> P(new TWaylandPlatform());
  P->FDisplayName = ADisplayName;
  P->FConnection = TWaylandConnection::Open(ADisplayName, AError);
  if (!P->FConnection) return nullptr;
  P->FInput = std::make_unique<TWaylandInputSink>(*P->FConnection, AError);
  // A constructor cannot return failure, so IsReady tells and AError has the reason. On this
  // return members go in reverse order, the sink before the connection it refers to.
  if (!P->FInput->IsReady()) return nullptr;
  P->FScreens = std::make_unique<TWaylandScreenMetrics>(*P->FConnection);
  return P;
}

std::unique_ptr<TInputSink> TWaylandPlatform::OpenInput(QString& AError) const {
  return TWaylandInputSink::OpenOwn(FDisplayName, AError);
}

TInputSink& TWaylandPlatform::Input() { return *FInput; }
TScreenMetrics& TWaylandPlatform::Screens() { return *FScreens; }
void TWaylandPlatform::WatchFromEventLoop() { FConnection->WatchFromEventLoop(); }

bool TWaylandPlatform::TickOnThreadOfItsOwn(QString& AWhy) {
  // Opened before the runner is made: on failure FRunner keeps its value, and the reason is in
  // AWhy.
  std::unique_ptr<TInputSink> RunnerInput = OpenInput(AWhy);
  if (!RunnerInput) return false;
  FRunner = std::make_unique<TThreadRunner>(std::move(RunnerInput));
  return true;
}

TBackendServices TWaylandPlatform::Services() {
  // The pointer, hotkeys, the hook, key names and placement have no wlroots
  // protocol: XWayland's or the stand-ins'. XWayland's pointer is only
  // where it last was over an X11 window, so X11 does not give it here.
  TBackendServices S;
  S.Input = &Input();
  S.Screens = &Screens();
  // Null unless TickOnThreadOfItsOwn has succeeded, so that call must come before this one.
  S.Runner = FRunner.get();
  return S;
}

std::unique_ptr<TBackend> OpenWaylandBackend(const TBackendRequest& ARequest, QString& AWhy) {
  // Leaves AWhy untouched: another backend being chosen is no error.
  if (ARequest.Input != TInputBackend::ibWayland) return nullptr;
  std::unique_ptr<TWaylandPlatform> Wayland = TWaylandPlatform::Open(AWhy);
  if (!Wayland) return nullptr;
  Wayland->WatchFromEventLoop();
  // Without a second connection the window's thread ticks, as it did.
  QString RunnerWhy;
  // The reason goes to a string of its own, as the backend still opens and AWhy should not report
  // a failure.
  if (!Wayland->TickOnThreadOfItsOwn(RunnerWhy))
    qWarning("Wayland: sessions tick on the window's thread: %s", qPrintable(RunnerWhy));
  return Wayland;
}
