// The Win32 backend for main.
#include <memory>

#include "app/NativePlatform.h"
#include "platform/win32/TWin32Platform.h"
#include "platform/win32/TWin32RootStore.h"

namespace {

class TWindowsPlatform : public TNativePlatform {
 public:
  TUserStore& UserStore() override { return FWin32.UserStore(); }
  TShell& Shell() override { return FWin32.Shell(); }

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

  bool OpenInput(QString&) override { return true; }

  TPlatform Services(TDialogs& ADialogs) override {
    return TPlatform{FWin32.Input(),    FWin32.Pointer(), FWin32.Screens(),   FWin32.Hotkeys(),
                     FWin32.KeyNames(), FWin32.Clock(),   FWin32.Placement(), FWin32.UserStore(),
                     ADialogs,          FWin32.Shell(),   FWin32.MouseHook()};
  }

  // Hotkeys and the hook run on message windows of their own.
  void SetReferenceWindow(WId) override {}
  // WM_CLOSE closes the main window and WM_ENDSESSION reaches Qt's session
  // manager: Qt turns both into a close already.
  void WatchEndRequests(std::function<void()>) override {}

 private:
  TWin32Platform FWin32;
};

}  // namespace

std::optional<int> TNativePlatform::PrepareSession(int, char**) { return std::nullopt; }

std::unique_ptr<TNativePlatform> TNativePlatform::Create() {
  return std::make_unique<TWindowsPlatform>();
}
