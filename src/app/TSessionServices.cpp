#include "app/TSessionServices.h"

#include "i18n/Translation.h"
#include "kivo/Version.h"
#include "platform/x11/TX11Platform.h"
#ifdef KIVO_HAVE_WAYLAND
#include "platform/wayland/TWaylandPlatform.h"
#endif

struct TSessionServices::TBackends {
  std::unique_ptr<TX11Platform> X11;
#ifdef KIVO_HAVE_WAYLAND
  std::unique_ptr<TWaylandPlatform> Wayland;
#endif
};

TSessionProbes SessionProbes() {
  TSessionProbes Probes;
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
  Probes.X11Display = X11DisplayAvailable;
  return Probes;
}

void ChooseWindowPlatform(const TBackendChoice& AChoice) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  qputenv("QT_QPA_PLATFORM", AChoice.X11Display ? "xcb" : "wayland");
}

TSessionServices::TSessionServices(const TBackendChoice& AChoice)
    : FChoice(AChoice), FBackends(std::make_unique<TBackends>()) {}

TSessionServices::~TSessionServices() = default;

std::unique_ptr<TSessionServices> TSessionServices::Open(const TBackendChoice& AChoice,
                                                         TClock& AClock, QString& AError) {
  std::unique_ptr<TSessionServices> S(new TSessionServices(AChoice));
  const QString Title = QString::fromLatin1(ApplicationTitle);
  QString Error;
  if (AChoice.X11Display) {
    S->FBackends->X11 = TX11Platform::Open(AClock, Error);
    if (!S->FBackends->X11) {
      AError = FormatText(Translate(QStringLiteral("%s needs an X11 (or XWayland) session: %s")),
                          {Title, Error});
      return nullptr;
    }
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
  return S;
}

TPlatform TSessionServices::Platform(TClock& AClock, TUserStore& AUserStore, TDialogs& ADialogs,
                                     TShell& AShell) {
  TX11Platform* X11 = FBackends->X11.get();
#ifdef KIVO_HAVE_WAYLAND
  if (TWaylandPlatform* Wayland = FBackends->Wayland.get()) {
    // XWayland's pointer is where the pointer last was over an X11 window:
    // the Wayland pointer, which says it cannot be had, is the honest one.
    return TPlatform{Wayland->Input(),
                     Wayland->Pointer(),
                     Wayland->Screens(),
                     X11 ? X11->Hotkeys() : Wayland->Hotkeys(),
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
  return TPlatform{X11->Input(),      X11->Pointer(), X11->Screens(),   X11->Hotkeys(),
                   X11->KeyNames(),   AClock,         X11->Placement(), AUserStore,
                   ADialogs,          AShell,         X11->MouseHook(), TInputBackend::ibX11,
                   FChoice.X11Reach()};
}

void TSessionServices::SetReferenceWindow(unsigned long AWindow) {
  if (FBackends->X11) FBackends->X11->SetReferenceWindow(AWindow);
}
