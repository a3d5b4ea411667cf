#include "platform/x11/TX11Connection.h"

#include <QByteArray>

#include "platform/linux/TDisplayLoss.h"
#include "platform/x11/TX11ErrorTrap.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>

namespace {

// Xlib's own handler prints a paragraph and ends the process; the report
// and the line the program prints take its place. It must return, or the
// per-connection exit handler below is never reached.
int QuietIOError(Display*) { return 0; }

void InstallQuietIOErrorHandler() {
  // Qt installs its own (which ends the process) when its application is
  // made, after our first connection: install again on every open.
  XSetIOErrorHandler(QuietIOError);
}

void ReportForeignLoss(Display* ADisplay, void*) {
  TDisplayLoss::Report(TDisplayServer::dsX11, QString::fromLocal8Bit(DisplayString(ADisplay)));
}

}  // namespace

QString X11DisplayNameFor(const QString& ADisplayName) {
  if (!ADisplayName.isEmpty()) return ADisplayName;
  return qEnvironmentVariable("DISPLAY");
}

std::unique_ptr<TX11Connection> TX11Connection::Open(const QString& ADisplayName, QString& AError) {
  // Xlib's default error handler ends the process; errors we do not check
  // for are harmless to us, so they are ignored instead.
  TX11ErrorTrap::InstallQuietHandler();
  InstallQuietIOErrorHandler();
  const QByteArray Name = ADisplayName.toLocal8Bit();
  Display* Dpy = XOpenDisplay(Name.isEmpty() ? nullptr : Name.constData());
  if (!Dpy) {
    const QString Shown = X11DisplayNameFor(ADisplayName);
    AError = Shown.isEmpty()
                 ? QStringLiteral("No X display is set: the DISPLAY environment variable is empty.")
                 : QStringLiteral("Cannot open the X display \"%1\" (DISPLAY).").arg(Shown);
    return nullptr;
  }
  std::unique_ptr<TX11Connection> Connection(
      new TX11Connection(Dpy, QString::fromLocal8Bit(DisplayString(Dpy))));
  XSetIOErrorExitHandler(Dpy, &TX11Connection::OnIOErrorExit, Connection.get());
  return Connection;
}

TX11Connection::TX11Connection(_XDisplay* ADisplay, const QString& AName)
    : FDisplay(ADisplay), FName(AName) {}

TX11Connection::~TX11Connection() {
  if (!IsLost()) XCloseDisplay(FDisplay);
}

unsigned long TX11Connection::Root() const { return DefaultRootWindow(FDisplay); }

void TX11Connection::OnIOErrorExit(_XDisplay*, void* AConnection) {
  // Called from inside Xlib on the thread that used the connection, maybe
  // more than once; Xlib returns to its caller after this.
  auto* Self = static_cast<TX11Connection*>(AConnection);
  Self->FLost.store(true, std::memory_order_relaxed);
  TDisplayLoss::Report(TDisplayServer::dsX11, Self->FName);
}

void TX11Connection::ReportLossOf(_XDisplay* ADisplay) {
  if (!ADisplay) return;
  InstallQuietIOErrorHandler();
  XSetIOErrorExitHandler(ADisplay, ReportForeignLoss, nullptr);
}
