#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "platform/TBackendKind.h"

// What start-up learns of the session; each probe is asked only when the
// choice depends on it.
struct TSessionProbes {
  bool WaylandSession = false;  // WAYLAND_DISPLAY (or WAYLAND_SOCKET) is set
  // The compositor offers the wlroots virtual pointer; else AWhy says why not.
  std::function<bool(QString& AWhy)> VirtualPointer;
  // An X server answers at DISPLAY; else AWhy says which display is missing.
  std::function<bool(QString& AWhy)> X11Display;
  // The desktop portal hands over input through libei (RemoteDesktop
  // version 2 or later); else AWhy says what the portal lacks.
  std::function<bool(QString& AWhy)> RemoteDesktop;
  // The libei backend (a package of its own) is installed; asked before the
  // portal, which is asked only when it is.
  std::function<bool()> EisInstalled = [] { return true; };
};

enum class TBackendRefusal : std::uint8_t {
  brNone,
  brUnknownBackend,  // --backend or KIVO_BACKEND names no backend of ours
  brNoX11,           // X11 asked for, or the only candidate, and no X server
  brNoWayland,       // the Wayland backend asked for and not to be had
  brNoEis,           // the EIS backend asked for and no portal hands over input
  brNeither          // neither the virtual pointer nor the portal, and no XWayland
};

struct TBackendChoice {
  TBackendRefusal Refusal = TBackendRefusal::brNone;
  TInputBackend Input = TInputBackend::ibX11;
  // An X server answers: the window runs on it and the X11 services are used.
  bool X11Display = false;
  bool WaylandSession = false;
  QString UnknownName;  // brUnknownBackend
  QString WaylandWhy;   // what the Wayland probe said, when it was asked
  QString X11Why;       // what the X11 probe said, when it was asked
  QString EisWhy;       // what the portal probe said, when it was asked
  // The libei backend is not installed (found out when it was asked for):
  // the choice is as when the portal hands over no input, and EisWhy says so.
  bool EisMissing = false;
  TX11Reach X11Reach() const;
};

// --backend=x11|wayland|eis (or "--backend NAME") wins over AVariable
// (KIVO_BACKEND); either one forces that backend. Otherwise a Wayland session
// whose compositor offers the virtual pointer gets the Wayland backend, one
// whose portal hands over input through libei the EIS backend, and else X11
// when an X server answers.
TBackendChoice ChooseBackend(const QStringList& AArguments, const QString& AVariable,
                             const TSessionProbes& AProbes);

// Why the libei backend cannot be had, in the current language.
QString EisWhyText(const TBackendChoice& AChoice);
// The sentence for a libei backend that is not installed, in the current
// language (the About box says it too).
QString EisNotInstalledText();

// The line start-up prints when it refuses to run, in the current language.
QString RefusalText(const TBackendChoice& AChoice);
// The exit status of a refusal: 2 for a name we do not know, else 1.
int RefusalExitCode(const TBackendChoice& AChoice);
