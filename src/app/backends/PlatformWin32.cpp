// The Win32 backend for main.
#include <memory>

#include "app/backends/BackendList.h"
#include "app/backends/NativePlatform.h"
#include "app/backends/TSessionServices.h"
#include "platform/win32/TWin32Clock.h"
#include "platform/win32/TWin32RootStore.h"
#include "platform/win32/TWin32Shell.h"
#include "platform/win32/TWin32UserStore.h"

namespace {

class TWindowsPlatform : public TNativePlatform {
 public:
  TUserStore& UserStore() override { return FUserStore; }
  TShell& Shell() override { return FShell; }

  // Without a vendor root the anchors are the ones Windows trusts, as the
  // Linux build takes the system's certificate folder.
  TInstallerVerifier InstallerVerifier() override {
    return [](const QString& AFile, const TSignaturePolicy& APolicy) {
      TSignaturePolicy Policy = APolicy;
      if (Policy.RootCertificatePath.isEmpty()) Policy.ExtraTrustAnchors = TWin32RootStore::ReadCertificates();
      return VerifyAuthenticode(AFile, Policy);
    };
  }

  // Windows has no session bus; a second copy simply runs beside the first.
  std::optional<int> ClaimInstance(std::function<void(TRemoteCommand)>) override {
    return std::nullopt;
  }

  bool OpenInput(QString& ALine) override {
    // The one input backend of Windows; no X server, no portal.
    const TBackendRequest Request{TInputBackend::ibX11, false, FClock, FUserStore, {}};
    FServices = TSessionServices::Open(BackendList(), Request, ALine);
    return FServices != nullptr;
  }

  TPlatform Services(TDialogs& ADialogs) override {
    return FServices->Platform(TX11Reach::xrWholeDesktop, FClock, FUserStore, ADialogs, FShell);
  }

  // Hotkeys and the hook run on message windows of their own.
  void SetReferenceWindow(WId) override {}
  // WM_CLOSE closes the main window and WM_ENDSESSION reaches Qt's session
  // manager: Qt turns both into a close already.
  void WatchEndRequests(std::function<void()>) override {}

 private:
  TWin32UserStore FUserStore;
  TWin32Shell FShell;
  TWin32Clock FClock;
  std::unique_ptr<TSessionServices> FServices;
};

}  // namespace

TNativePlatform::TPrepared TNativePlatform::PrepareSession(int, char**) {
  return {std::nullopt, [] { return std::unique_ptr<TNativePlatform>(new TWindowsPlatform); }};
}
