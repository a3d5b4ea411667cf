// The X11 backend for main (XWayland included).
#include <memory>

#include "app/MainForm.h"
#include "app/NativePlatform.h"
#include "app/TTerminationSignals.h"
#include "platform/qt/TQtShell.h"
#include "platform/qt/TQtUserStore.h"
#include "platform/qt/TSteadyClock.h"
#include "platform/x11/TX11Platform.h"

namespace {

// Shared by PrepareSession and OpenInput, so both failures read alike; AReason fills %2 after the
// program title.
QString NeedsX11(const QString& AReason) {
  return QStringLiteral("%1 needs an X11 (or XWayland) session: %2")
      .arg(QString::fromLatin1(ApplicationTitle), AReason);
}

// FX11 stays null until OpenInput succeeds, and Services and SetReferenceWindow dereference it
// unchecked, so they must come after. The user store and shell work before that.
class TLinuxPlatform : public TNativePlatform {
 public:
  TUserStore& UserStore() override { return FUserStore; }
  TShell& Shell() override { return FShell; }
  TInstallerVerifier InstallerVerifier() override { return VerifyAuthenticode; }

  bool OpenInput(QString& ALine) override {
    QString Error;
    // The clock passed here is declared before FX11 and so is destroyed after it.
    FX11 = TX11Platform::Open(FClock, Error);
    if (!FX11) ALine = NeedsX11(Error);
    return FX11 != nullptr;
  }

  TPlatform Services(TDialogs& ADialogs) override {
    // The services are matched by position, so this order must follow TPlatform's own.
    return TPlatform{FX11->Input(),    FX11->Pointer(), FX11->Screens(),   FX11->Hotkeys(),
                     FX11->KeyNames(), FClock,          FX11->Placement(), FUserStore,
                     ADialogs,         FShell,          FX11->MouseHook()};
  }

  void SetReferenceWindow(WId AWindow) override { FX11->SetReferenceWindow(AWindow); }

  void WatchEndRequests(std::function<void()> AOnRequest) override {
    // The signal's number is dropped: every watched signal makes the same request. The watcher
    // lives as long as this object.
    FSignals = std::make_unique<TTerminationSignals>(
        [OnRequest = std::move(AOnRequest)](int) { OnRequest(); });
  }

 private:
  TQtUserStore FUserStore;
  TQtShell FShell;
  TSteadyClock FClock;
  std::unique_ptr<TX11Platform> FX11;
  std::unique_ptr<TTerminationSignals> FSignals;
};

}  // namespace

// Must run before the application object, because Qt reads QT_QPA_PLATFORM while constructing it.
// A non-empty value already set is kept. ALine is written only on failure.
bool TNativePlatform::PrepareSession(QString& ALine) {
  // Under Wayland the program runs through XWayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  QString Error;
  if (X11DisplayAvailable(Error)) return true;
  ALine = NeedsX11(Error);
  return false;
}

std::unique_ptr<TNativePlatform> TNativePlatform::Create() {
  return std::make_unique<TLinuxPlatform>();
}
