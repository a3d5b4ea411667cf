#include "platform/qt/TDisplayLoss.h"

#include <QMetaObject>
#include <mutex>

namespace {

// Recursive: a warning Qt might print while a report is posted must not
// deadlock the handler below on the same thread.
std::recursive_mutex GLock;
TDisplayLoss* GWatch = nullptr;
QtMessageHandler GPreviousMessageHandler = nullptr;

QString QtDisplayName(TDisplayServer AServer) {
  if (AServer == TDisplayServer::dsX11) return qEnvironmentVariable("DISPLAY");
  const QString Name = qEnvironmentVariable("WAYLAND_DISPLAY");
  return Name.isEmpty() ? QStringLiteral("wayland-0") : Name;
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
      &Watch->FContext, [Watch] { Watch->RunOnLoss(); }, Qt::QueuedConnection);
}

bool TDisplayLoss::Reported() const {
  const std::lock_guard Lock(GLock);
  return FReported;
}

void TDisplayLoss::RunOnLoss() {
  TDisplayServer Server;
  QString Name;
  {
    const std::lock_guard Lock(GLock);
    if (FRan || !FReported) return;
    FRan = true;
    Server = FServer;
    Name = FName;
  }
  if (FOnLoss) FOnLoss(Server, Name);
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
  TDisplayServer Server;
  if (IsQtConnectionLoss(AMessage, Server)) {
    TDisplayLoss* Watch;
    {
      const std::lock_guard Lock(GLock);
      Watch = GWatch;
    }
    if (Watch) {
      Report(Server, QtDisplayName(Server));
      // Qt ends the process once this returns: the end comes now.
      Watch->RunOnLoss();
      return;
    }
  }
  if (GPreviousMessageHandler) GPreviousMessageHandler(AType, AContext, AMessage);
}
