#include "platform/linux/TDisplayLoss.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <condition_variable>
#include <mutex>

#include <xcb/xcb.h>

namespace {

// Recursive: a warning Qt might print while a report is posted must not
// deadlock the handler below on the same thread.
std::recursive_mutex GLock;
std::condition_variable_any GOnLossDone;
TDisplayLoss* GWatch = nullptr;
QtMessageHandler GPreviousMessageHandler = nullptr;

QString QtDisplayName(TDisplayServer AServer) {
  if (AServer == TDisplayServer::dsX11) return qEnvironmentVariable("DISPLAY");
  const QString Name = qEnvironmentVariable("WAYLAND_DISPLAY");
  return Name.isEmpty() ? QStringLiteral("wayland-0") : Name;
}

// Whether Qt's own X connection has failed: Qt warns of what it can no
// longer do on it (a shared-memory segment, say) before it tells that it
// broke.
bool QtX11ConnectionBroken() {
  const auto* X11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
  return Connection && xcb_connection_has_error(Connection) != 0;
}

}  // namespace

TDisplayLoss::TDisplayLoss(TOnLoss AOnLoss) : FOnLoss(std::move(AOnLoss)) {
  const std::lock_guard Lock(GLock);
  FPrevious = GWatch;
  GWatch = this;
}

TDisplayLoss::~TDisplayLoss() {
  if (FWatchesQt) qInstallMessageHandler(GPreviousMessageHandler);
  const std::lock_guard Lock(GLock);
  GWatch = FPrevious;
}

void TDisplayLoss::Report(TDisplayServer AServer, const QString& AName) {
  const std::lock_guard Lock(GLock);
  TDisplayLoss* Watch = GWatch;
  if (!Watch || Watch->FReported) return;
  Watch->FReported = true;
  Watch->FServer = AServer;
  Watch->FName = AName;
  // Queued even on the watch's own thread: the caller is somewhere inside
  // a connection of ours, and the end comes at a turn of the event loop.
  QMetaObject::invokeMethod(
      &Watch->FContext, [Watch] { Watch->RunOnLoss(false); }, Qt::QueuedConnection);
}

bool TDisplayLoss::Reported() const {
  const std::lock_guard Lock(GLock);
  return FReported;
}

void TDisplayLoss::RunOnLoss(bool AWait) {
  TDisplayServer Server;
  QString Name;
  {
    std::unique_lock Lock(GLock);
    if (!FReported) return;
    if (FRan) {
      if (AWait && FRunner != std::this_thread::get_id())
        GOnLossDone.wait(Lock, [this] { return FDone; });
      return;
    }
    FRan = true;
    FRunner = std::this_thread::get_id();
    Server = FServer;
    Name = FName;
  }
  if (FOnLoss) FOnLoss(Server, Name);
  {
    const std::lock_guard Lock(GLock);
    FDone = true;
  }
  GOnLossDone.notify_all();
}

bool TDisplayLoss::IsQtConnectionLoss(const QString& AMessage, TDisplayServer& AServer) {
  // Qt 6's xcb plugin: "The X11 connection broke (error %d). Did the X11
  // server die?" from its event loop, "The X11 connection broke: %s (code
  // %d)" from its Xlib handler. Its Wayland plugin: "The Wayland connection
  // broke. Did the Wayland compositor die?" or "... experienced a fatal
  // error: %s".
  if (AMessage.startsWith(QLatin1String("The X11 connection broke"))) {
    AServer = TDisplayServer::dsX11;
    return true;
  }
  if (AMessage.startsWith(QLatin1String("The Wayland connection broke")) ||
      AMessage.startsWith(QLatin1String("The Wayland connection experienced a fatal error"))) {
    AServer = TDisplayServer::dsWayland;
    return true;
  }
  return false;
}

void TDisplayLoss::WatchQtConnection() {
  if (FWatchesQt) return;
  FWatchesQt = true;
  GPreviousMessageHandler = qInstallMessageHandler(&TDisplayLoss::OnQtMessage);
}

void TDisplayLoss::OnQtMessage(QtMsgType AType, const QMessageLogContext& AContext,
                               const QString& AMessage) {
  TDisplayServer Server = TDisplayServer::dsX11;
  const bool Loss = IsQtConnectionLoss(AMessage, Server) ||
                    (AContext.category &&
                     QLatin1String(AContext.category).startsWith(QLatin1String("qt.qpa.xcb")) &&
                     QtX11ConnectionBroken());
  if (Loss) {
    TDisplayLoss* Watch;
    {
      const std::lock_guard Lock(GLock);
      Watch = GWatch;
    }
    if (Watch) {
      Report(Server, QtDisplayName(Server));
      // Qt ends the process once this returns: the end comes now, or,
      // when it is under way on another thread, this thread waits for it.
      Watch->RunOnLoss(true);
      return;
    }
  }
  if (GPreviousMessageHandler) GPreviousMessageHandler(AType, AContext, AMessage);
}
