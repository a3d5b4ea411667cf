#include "platform/x11/TX11Connection.h"

#include <QByteArray>

#include "platform/x11/TX11ErrorTrap.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>

QString X11DisplayNameFor(const QString& ADisplayName) {
  if (!ADisplayName.isEmpty()) return ADisplayName;
  return qEnvironmentVariable("DISPLAY");
}

std::unique_ptr<TX11Connection> TX11Connection::Open(const QString& ADisplayName,
                                                     QString& AError) {
  // Xlib's default error handler ends the process; errors we do not check
  // for are harmless to us, so they are ignored instead.
  TX11ErrorTrap::InstallQuietHandler();
  const QByteArray Name = ADisplayName.toLocal8Bit();
  Display* Dpy = XOpenDisplay(Name.isEmpty() ? nullptr : Name.constData());
  if (!Dpy) {
    const QString Shown = X11DisplayNameFor(ADisplayName);
    AError = Shown.isEmpty()
                 ? QStringLiteral("No X display is set: the DISPLAY environment variable is empty.")
                 : QStringLiteral("Cannot open the X display \"%1\" (DISPLAY).").arg(Shown);
    return nullptr;
  }
  return std::unique_ptr<TX11Connection>(new TX11Connection(Dpy));
}

TX11Connection::~TX11Connection() { XCloseDisplay(FDisplay); }

unsigned long TX11Connection::Root() const { return DefaultRootWindow(FDisplay); }
