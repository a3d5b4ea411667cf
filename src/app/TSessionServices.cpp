/*
 * Opens the backend that start-up chose and hands out its services as one TPlatform. SessionProbes
 * supplies the tests the choice rests on, and ChooseWindowPlatform turns the choice into Qt's
 * platform setting. Open then fills TBackends or fails with one line of text, and Platform picks
 * from it service by service, taking X11's hotkeys, key names, placement and mouse hook where an X
 * server was opened. The backends stay owned by TBackends, so the TSessionServices object must
 * outlive the use of the TPlatform.
 */
#include "app/TSessionServices.h"

#include <QDBusConnection>

#include "app/DesktopShortcuts.h"
#include "i18n/Translation.h"
#include "kivo/Version.h"
#include "platform/portal/PortalProbe.h"
#include "platform/portal/TPortalHotkeys.h"
#include "platform/qt/TThreadRunner.h"
#include "platform/x11/TX11Platform.h"
#ifdef KIVO_HAVE_WAYLAND
#include "platform/wayland/TWaylandHotkeys.h"
#include "platform/wayland/TWaylandKeyNames.h"
#include "platform/wayland/TWaylandMouseHook.h"
#include "platform/wayland/TWaylandPlatform.h"
#include "platform/wayland/TWaylandPointer.h"
#include "platform/wayland/TWaylandWindowPlacement.h"
#endif
// The EIS backend is a module the program opens when it is installed; it
// borrows the Wayland stand-ins for what it cannot do.
#ifdef KIVO_HAVE_WAYLAND
#define KIVO_EIS_BACKEND 1
#include "app/EisModuleLoader.h"
#include "platform/eis/TEisModule.h"
#else
#define KIVO_EIS_BACKEND 0
#endif

// Members are destroyed in reverse order, so the runner and the input it owns go before the X11
// platform that opened that input. Keep X11 declared first.
struct TSessionServices::TBackends {
  std::unique_ptr<TX11Platform> X11;
  // X11 sessions click from a thread of their own, on a connection of its
  // own, so neither the window's events nor its repaints delay a click.
  std::unique_ptr<TThreadRunner> Runner;
  // Where no X server lets the program grab keys: the desktop's shortcuts.
  std::unique_ptr<TPortalHotkeys> PortalHotkeys;
#ifdef KIVO_HAVE_WAYLAND
  std::unique_ptr<TWaylandPlatform> Wayland;
  // Stand-ins for a session without X11 and without the virtual pointer.
  TWaylandHotkeys NoHotkeys;
  TWaylandPointer NoPointer;
  TWaylandMouseHook NoMouseHook;
  TWaylandWindowPlacement NoPlacement;
  TWaylandKeyNames NoKeyNames;
#endif
#if KIVO_EIS_BACKEND
  const TEisModule* EisModule = nullptr;  // null: not installed
  std::unique_ptr<TEisServices> Eis;
#endif
};

TSessionProbes SessionProbes() {
  TSessionProbes Probes;
  // A variable that is set but empty counts as not set. Either one is enough.
  Probes.WaylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                          !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
#ifdef KIVO_HAVE_WAYLAND
  Probes.VirtualPointer = WaylandVirtualPointerAvailable;
#else
  Probes.VirtualPointer = [](QString& AWhy) {
    AWhy = QStringLiteral("this build has no Wayland backend");
    return false;
  };
#endif
#if KIVO_EIS_BACKEND
  // Without the EIS backend EisInstalled keeps its default, which answers true, so ChooseBackend
  // goes on to RemoteDesktop and gets the reason given there.
  Probes.EisInstalled = [] { return LoadEisModule() != nullptr; };
  Probes.RemoteDesktop = [](QString& AWhy) {
    if (const TEisModule* Module = LoadEisModule()) return Module->RemoteDesktopAvailable(AWhy);
    AWhy = EisNotInstalledText();
    return false;
  };
#else
  Probes.RemoteDesktop = [](QString& AWhy) {
    AWhy = QStringLiteral("this build has no libei backend");
    return false;
  };
#endif
  Probes.X11Display = X11DisplayAvailable;
  return Probes;
}

// The window follows the X server, not the input backend: Wayland or EIS input with XWayland
// present still gives "xcb". Only a non-empty QT_QPA_PLATFORM is kept.
void ChooseWindowPlatform(const TBackendChoice& AChoice) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  qputenv("QT_QPA_PLATFORM", AChoice.X11Display ? "xcb" : "wayland");
}

TSessionServices::TSessionServices(const TBackendChoice& AChoice)
    : FChoice(AChoice), FBackends(std::make_unique<TBackends>()) {}

// Defined here, where TBackends is complete, because unique_ptr cannot delete an incomplete type.
TSessionServices::~TSessionServices() = default;

// Each early return destroys S and with it whatever was already opened, so the caller gets either
// a complete set or null with AError.
std::unique_ptr<TSessionServices> TSessionServices::Open(const TBackendChoice& AChoice,
                                                         TClock& AClock, QString& AError) {
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<TSessionServices> S(new TSessionServices(AChoice));
  const QString Title = QString::fromLatin1(ApplicationTitle);
  QString Error;
#if KIVO_EIS_BACKEND
  // Looked up whatever the chosen input is, because Platform reports EisMissing from it. Its
  // absence is an error only when EIS is the chosen input.
  S->FBackends->EisModule = LoadEisModule();
  if (AChoice.Input == TInputBackend::ibEis && !S->FBackends->EisModule) {
    AError = FormatText(Translate(QStringLiteral("%s cannot use the EIS backend: %s")),
                        {Title, EisNotInstalledText()});
    return nullptr;
  }
#endif
  // X11 is opened for Wayland and EIS input too, since hotkeys, key names, placement and the mouse
  // hook come from it. Once the choice says a server answers, failing to open it is fatal for each
  // backend.
  if (AChoice.X11Display) {
    S->FBackends->X11 = TX11Platform::Open(AClock, Error);
    // The second input connection is only for X11 input. It shares Error with the platform's Open,
    // so one message covers both failures.
    std::unique_ptr<TInputSink> RunnerInput;
    if (S->FBackends->X11 && AChoice.Input == TInputBackend::ibX11)
      RunnerInput = S->FBackends->X11->OpenInput(Error);
    if (!S->FBackends->X11 || (AChoice.Input == TInputBackend::ibX11 && !RunnerInput)) {
      AError = FormatText(Translate(QStringLiteral("%s needs an X11 (or XWayland) session: %s")),
                          {Title, Error});
      return nullptr;
    }
    if (RunnerInput) S->FBackends->Runner = std::make_unique<TThreadRunner>(std::move(RunnerInput));
  }
#ifdef KIVO_HAVE_WAYLAND
  if (AChoice.Input == TInputBackend::ibWayland) {
    S->FBackends->Wayland = TWaylandPlatform::Open(Error);
    if (!S->FBackends->Wayland) {
      AError = FormatText(Translate(QStringLiteral("%s cannot use the Wayland backend: %s")),
                          {Title, Error});
      return nullptr;
    }
    S->FBackends->Wayland->WatchFromEventLoop();
  }
#endif
  if (!S->FBackends->X11 && PortalShortcutsAvailable(QDBusConnection::sessionBus()))
    S->FBackends->PortalHotkeys =
        std::make_unique<TPortalHotkeys>(QDBusConnection::sessionBus(), DesktopShortcuts());
  return S;
}

THotkeys& TSessionServices::Hotkeys(THotkeys& AStandIn) {
  if (FBackends->X11) return FBackends->X11->Hotkeys();
  if (FBackends->PortalHotkeys) return *FBackends->PortalHotkeys;
  return AStandIn;
}

TPlatform TSessionServices::Platform(TClock& AClock, TUserStore& AUserStore, TDialogs& ADialogs,
                                     TShell& AShell) {
  TPlatform Services = ChosenPlatform(AClock, AUserStore, ADialogs, AShell);
#if KIVO_EIS_BACKEND
  // Set for each backend, so the window can tell that EIS is not installed even while it runs on
  // X11 or Wayland.
  Services.EisMissing = FBackends->EisModule == nullptr;
#endif
  return Services;
}

// Tries EIS, then Wayland, and ends with X11. The first two mix sources: EIS input in a session
// with XWayland sends input through EIS but takes its hotkeys and placement from X11.
TPlatform TSessionServices::ChosenPlatform(TClock& AClock, TUserStore& AUserStore,
                                           TDialogs& ADialogs, TShell& AShell) {
  TX11Platform* X11 = FBackends->X11.get();
#if KIVO_EIS_BACKEND
  if (FChoice.Input == TInputBackend::ibEis) {
    // Nothing is asked of the desktop yet: the first session asks.
    TBackends& B = *FBackends;
    // EisModule is not null here, because Open refuses EIS input without the module. Each call
    // replaces B.Eis and destroys the former services, so a TPlatform from an earlier call must no
    // longer be in use.
    B.Eis = B.EisModule->Open(AUserStore);
    // EIS tells nothing of the pointer, and XWayland's is only where it
    // last was over an X11 window.
    return TPlatform{B.Eis->Input(),
                     B.NoPointer,
                     B.Eis->Screens(),
                     Hotkeys(B.NoHotkeys),
                     X11 ? X11->KeyNames() : B.NoKeyNames,
                     AClock,
                     X11 ? X11->Placement() : B.NoPlacement,
                     AUserStore,
                     ADialogs,
                     AShell,
                     X11 ? X11->MouseHook() : B.NoMouseHook,
                     TInputBackend::ibEis,
                     FChoice.X11Reach()};
  }
#endif
#ifdef KIVO_HAVE_WAYLAND
  // Open sets this pointer only for Wayland input, so testing it is testing the chosen backend.
  if (TWaylandPlatform* Wayland = FBackends->Wayland.get()) {
    // XWayland's pointer is where the pointer last was over an X11 window:
    // the Wayland pointer, which says it cannot be had, is the honest one.
    return TPlatform{Wayland->Input(),
                     Wayland->Pointer(),
                     Wayland->Screens(),
                     Hotkeys(Wayland->Hotkeys()),
                     X11 ? X11->KeyNames() : Wayland->KeyNames(),
                     AClock,
                     X11 ? X11->Placement() : Wayland->Placement(),
                     AUserStore,
                     ADialogs,
                     AShell,
                     X11 ? X11->MouseHook() : Wayland->MouseHook(),
                     TInputBackend::ibWayland,
                     FChoice.X11Reach()};
  }
#endif
  // X11 is used unchecked: this relies on a choice of X11 input also having X11Display set, as
  // ChooseBackend ensures for a choice it does not refuse. Only this branch passes a runner.
  return TPlatform{X11->Input(),      X11->Pointer(), X11->Screens(),   X11->Hotkeys(),
                   X11->KeyNames(),   AClock,         X11->Placement(), AUserStore,
                   ADialogs,          AShell,         X11->MouseHook(), TInputBackend::ibX11,
                   FChoice.X11Reach(), FBackends->Runner.get()};
}

void TSessionServices::SetReferenceWindow(unsigned long AWindow) {
  if (FBackends->X11) FBackends->X11->SetReferenceWindow(AWindow);
}
