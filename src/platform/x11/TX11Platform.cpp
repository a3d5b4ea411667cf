/*
 * Builds the X11 services and hands them out as one backend. OpenX11Backend opens a TX11Platform,
 * which owns the services, and adds a runner with an input sink of its own when X11 is the input
 * backend; TX11Backend then keeps both and lends out plain pointers. The sinks and the hotkeys
 * share one TX11OwnModifiers, through which the hotkeys can learn what the program itself holds
 * down. Opening fails as a whole: a null result drops what was made so far.
 */
#include "platform/x11/TX11Platform.h"

#include <QGuiApplication>

#include "platform/linux/TThreadRunner.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11Hotkeys.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11KeyNames.h"
#include "platform/x11/TX11MouseHook.h"
#include "platform/x11/TX11OwnModifiers.h"
#include "platform/x11/TX11Pointer.h"
#include "platform/x11/TX11ScreenMetrics.h"
#include "platform/x11/TX11WindowPlacement.h"
#include "platform/x11/X11QtKeyboardEvents.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>

bool X11DisplayAvailable(QString& AError) {
  // The connection is only a probe: the temporary that owns it is gone before the return.
  if (TX11Connection::Open(QString(), AError)) return true;
  const QString Name = X11DisplayNameFor(QString());
  AError = Name.isEmpty() ? QStringLiteral("no display is set (DISPLAY is empty)")
                          : QStringLiteral("cannot open display \"%1\"").arg(Name);
  return false;
}

// Defined here, where the service types are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
TX11Platform::TX11Platform() = default;
TX11Platform::~TX11Platform() = default;

std::unique_ptr<TX11Platform> TX11Platform::Open(TClock& AClock, QString& AError,
                                                 const QString& ADisplayName) {
  // make_unique cannot reach the private constructor. P owns each part from here on, so an early
  // return releases the earlier ones.
  std::unique_ptr<TX11Platform> P(new TX11Platform());
  P->FDisplayName = ADisplayName;
  P->FQueries = TX11Connection::Open(ADisplayName, AError);
  if (!P->FQueries) return nullptr;
  // Made before the input sink and the hotkeys, which take its raw pointer.
  P->FOwnModifiers = std::make_unique<TX11OwnModifiers>();
  P->FInput = std::make_unique<TX11InputSink>(ADisplayName, AError, P->FOwnModifiers.get());
  if (!P->FInput->IsOpen()) return nullptr;
  // A refused registration is the window's to report; a hotkey connection
  // that cannot open means the display is gone.
  P->FHotkeys = std::make_unique<TX11Hotkeys>(ADisplayName, AError, P->FOwnModifiers.get());
  if (!P->FHotkeys->IsOpen()) return nullptr;
  P->FPointer = std::make_unique<TX11Pointer>(*P->FQueries);
  P->FScreens = std::make_unique<TX11ScreenMetrics>(*P->FQueries);
  P->FKeyNames = std::make_unique<TX11KeyNames>(*P->FQueries);
  P->FPlacement = std::make_unique<TX11WindowPlacement>(*P->FQueries);
  // Opens no connection yet; that waits for Install.
  P->FMouseHook = std::make_unique<TX11MouseHook>(AClock, ADisplayName);
  // Only a cost saved: Qt works on without it.
  QString Ignored;
  LeavePointerButtonsOutOfQtKeyboardEvents(Ignored);
  // Qt's own Xlib connection (its events come through xcb, where Qt tells
  // of a loss in a warning) would otherwise end the process from Xlib.
  if (const auto* QtX11 =
          qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    TX11Connection::ReportLossOf(QtX11->display());
  return P;
}

std::unique_ptr<TInputSink> TX11Platform::OpenInput(QString& AError) const {
  // A new sink each call, but the shared FOwnModifiers: the platform has to outlive the sink.
  auto Input = std::make_unique<TX11InputSink>(FDisplayName, AError, FOwnModifiers.get());
  if (!Input->IsOpen()) return nullptr;
  return Input;
}

TInputSink& TX11Platform::Input() { return *FInput; }
TPointer& TX11Platform::Pointer() { return *FPointer; }
TScreenMetrics& TX11Platform::Screens() { return *FScreens; }
THotkeys& TX11Platform::Hotkeys() { return *FHotkeys; }
TKeyNames& TX11Platform::KeyNames() { return *FKeyNames; }
TWindowPlacement& TX11Platform::Placement() { return *FPlacement; }
TMouseHook& TX11Platform::MouseHook() { return *FMouseHook; }
void TX11Platform::SetReferenceWindow(unsigned long AWindow) {
  FScreens->SetReferenceWindow(AWindow);
}

namespace {

class TX11Backend : public TBackend {
 public:
  TX11Backend(std::unique_ptr<TX11Platform> AX11, std::unique_ptr<TThreadRunner> ARunner)
      : FX11(std::move(AX11)), FRunner(std::move(ARunner)) {}
  TBackendServices Services() override {
    TBackendServices S;
    // Without a runner these four stay as TBackendServices sets them, since input comes from
    // another backend.
    if (FRunner) {
      // The platform's own sink, not the one the runner was given.
      S.Input = &FX11->Input();
      S.Runner = FRunner.get();
      S.Pointer = &FX11->Pointer();
      S.Screens = &FX11->Screens();
    }
    S.Hotkeys = &FX11->Hotkeys();
    S.KeyNames = &FX11->KeyNames();
    S.Placement = &FX11->Placement();
    S.MouseHook = &FX11->MouseHook();
    return S;
  }
  void SetReferenceWindow(unsigned long AWindow) override { FX11->SetReferenceWindow(AWindow); }

 private:
  // Members die in reverse order, so the runner goes before the platform, whose FOwnModifiers the
  // runner's sink points to.
  std::unique_ptr<TX11Platform> FX11;
  std::unique_ptr<TThreadRunner> FRunner;  // null beside another input backend
};

}  // namespace

std::unique_ptr<TBackend> OpenX11Backend(const TBackendRequest& ARequest, QString& AWhy) {
  // Null without a reason: AWhy is left untouched.
  if (!ARequest.X11Display) return nullptr;
  std::unique_ptr<TX11Platform> X11 = TX11Platform::Open(ARequest.Clock, AWhy);
  if (!X11) return nullptr;
  std::unique_ptr<TThreadRunner> Runner;
  if (ARequest.Input == TInputBackend::ibX11) {
    // A failure here also closes the platform just opened, as X11 goes out of scope.
    std::unique_ptr<TInputSink> RunnerInput = X11->OpenInput(AWhy);
    if (!RunnerInput) return nullptr;
    Runner = std::make_unique<TThreadRunner>(std::move(RunnerInput));
  }
  return std::make_unique<TX11Backend>(std::move(X11), std::move(Runner));
}
