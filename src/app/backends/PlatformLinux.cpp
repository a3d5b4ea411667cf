// The Linux desktops for main: the remote control on the session bus, the
// backend choice (X11, XWayland, Wayland, the portal), and their services.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMetaType>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/TTerminationSignals.h"
#include "app/backends/BackendChoice.h"
#include "app/backends/BackendList.h"
#include "app/backends/DesktopShortcuts.h"
#include "app/backends/NativePlatform.h"
#include "app/backends/TSessionServices.h"
#include "i18n/Translation.h"
#include "platform/linux/TDisplayLoss.h"
#include "platform/linux/TSteadyClock.h"
#include "platform/qt/TQtShell.h"
#include "platform/qt/TQtUserStore.h"
#include "remote/RemoteArguments.h"
#include "remote/RemoteFailureText.h"
#include "remote/TRemoteClient.h"
#include "remote/TRemoteService.h"
#include "update/signature/TAuthenticode.h"

namespace {

void PrintLine(const QString& AText) {
  std::fprintf(stderr, "kivo-autoclicker: %s\n", AText.toLocal8Bit().constData());
}

// The display server has gone: nothing of the window can be shown through
// it, and Qt would end the process itself at its next turn. The settings are
// written (the window's values are in memory; no box), one line, then the
// end at once, so that no destructor talks to the dead server and none races
// a thread still inside Xlib.
constexpr int LostDisplayExitCode = 1;

[[noreturn]] void EndForLostDisplay(TDisplayServer AServer, const QString& AName,
                                    const std::function<void()>& ASave) {
  // Widgets belong to their thread: Qt's own loss may be seen on another.
  if (ASave && QThread::currentThread() == QCoreApplication::instance()->thread()) ASave();
  const QString Format =
      AServer == TDisplayServer::dsX11
          ? Translate(
                QStringLiteral("Lost the connection to the X display \"%s\": the program ends."))
          : Translate(QStringLiteral(
                "Lost the connection to the Wayland display \"%s\": the program ends."));
  PrintLine(FormatText(Format, {AName}));
  std::fflush(stderr);
  std::_Exit(LostDisplayExitCode);
}

// Before any Qt application: the line comes in the user's language all the
// same, from an application of its own.
int RefuseBackend(int AArgc, char** AArgv, const TBackendChoice& AChoice) {
  QCoreApplication App(AArgc, AArgv);
  TQtUserStore UserStore;
  LoadTranslations(UserStore);
  std::fprintf(stderr, "%s\n", RefusalText(AChoice).toLocal8Bit().constData());
  return RefusalExitCode(AChoice);
}

// --start, --stop, --toggle or --record: sent to the running instance; no
// window, no display needed.
int RunRemoteCommand(int AArgc, char** AArgv, const TRemoteArguments& AArguments) {
  QCoreApplication App(AArgc, AArgv);
  TQtUserStore UserStore;
  LoadTranslations(UserStore);
  if (AArguments.Conflict) {
    PrintLine(RemoteConflictText());
    return RemoteUsageExitCode;
  }
  const TSendResult Result = SendRemoteCommand(QDBusConnection::sessionBus(), *AArguments.Command);
  if (Result.Outcome != TSendOutcome::soDelivered) PrintLine(RemoteFailureText(Result));
  return RemoteExitCode(Result);
}

// Before the Qt application: the window goes on the X server where there is
// one (placement, staying on top and the compact strip need X11), else on
// Qt's Wayland platform. A platform the user set stays.
void ChooseWindowPlatform(const TBackendChoice& AChoice) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  qputenv("QT_QPA_PLATFORM", AChoice.X11Display ? "xcb" : "wayland");
}

class TLinuxPlatform : public TNativePlatform {
 public:
  explicit TLinuxPlatform(const TBackendChoice& ABackend)
      : FBackend(ABackend),
        FDisplayLoss([this](TDisplayServer AServer, const QString& AName) {
          EndForLostDisplay(AServer, AName, FSaveOnLoss);
        }) {
    FDisplayLoss.WatchQtConnection();
  }

  TUserStore& UserStore() override { return FUserStore; }
  TShell& Shell() override { return FShell; }
  TInstallerVerifier InstallerVerifier() override { return VerifyAuthenticode; }

  std::optional<int> ClaimInstance(std::function<void(TRemoteCommand)> AOnCommand) override {
    // Without a session bus the program runs without remote control.
    FRemote = std::make_unique<TRemoteService>(QDBusConnection::sessionBus());
    switch (FRemote->Claim()) {
      case TRemoteService::clTaken: {
        const TSendResult Result =
            SendRemoteCommand(QDBusConnection::sessionBus(), TRemoteCommand::rcActivate);
        if (Result.Outcome != TSendOutcome::soDelivered) PrintLine(RemoteFailureText(Result));
        return RemoteExitCode(Result);
      }
      case TRemoteService::clFailed:
        PrintLine(FormatText(Translate(QStringLiteral("Remote control unavailable: %s")),
                             {FRemote->Error()}));
        break;
      case TRemoteService::clOwned:
      case TRemoteService::clNoBus:
        break;
    }
    FRemote->OnCommand = std::move(AOnCommand);
    return std::nullopt;
  }

  bool OpenInput(QString& ALine) override {
    const TBackendRequest Request{FBackend.Input, FBackend.X11Display, FClock, FUserStore,
                                  DesktopShortcuts()};
    FServices = TSessionServices::Open(BackendList(), Request, ALine);
    return FServices != nullptr;
  }

  TPlatform Services(TDialogs& ADialogs) override {
    return FServices->Platform(FBackend.X11Reach(), FClock, FUserStore, ADialogs, FShell);
  }

  void SetReferenceWindow(WId AWindow) override { FServices->SetReferenceWindow(AWindow); }

  void SaveOnDisplayLoss(std::function<void()> ASave) override { FSaveOnLoss = std::move(ASave); }

  void WatchEndRequests(std::function<void()> AOnRequest) override {
    FSignals = std::make_unique<TTerminationSignals>(
        [OnRequest = std::move(AOnRequest)](int) { OnRequest(); });
  }

 private:
  TBackendChoice FBackend;
  std::function<void()> FSaveOnLoss;
  // From the application's start to its end.
  TDisplayLoss FDisplayLoss;
  TQtUserStore FUserStore;
  TQtShell FShell;
  TSteadyClock FClock;
  std::unique_ptr<TRemoteService> FRemote;
  std::unique_ptr<TSessionServices> FServices;
  std::unique_ptr<TTerminationSignals> FSignals;
};

}  // namespace

TNativePlatform::TPrepared TNativePlatform::PrepareSession(int AArgc, char** AArgv) {
  // Qt's bus thread may still read a message while the program exits; the
  // table of registered types must outlive it, so it is made before any bus.
  QMetaType::fromType<QDBusObjectPath>().id();
  // A display server that dies under a connection must show as a failed
  // write (the loss path), not end the program by a signal from whichever
  // thread wrote next.
  std::signal(SIGPIPE, SIG_IGN);
  QStringList Arguments;
  for (int I = 0; I < AArgc; ++I) Arguments << QString::fromLocal8Bit(AArgv[I]);
  const TRemoteArguments Remote = RemoteArgumentsOf(Arguments);
  if (Remote.Command || Remote.Conflict) return {RunRemoteCommand(AArgc, AArgv, Remote), {}};

  // Qt would abort on its own without a display: choose before it starts.
  const TBackendChoice Backend =
      ChooseBackend(Arguments.mid(1), qEnvironmentVariable("KIVO_BACKEND"), SessionProbes());
  if (Backend.Refusal != TBackendRefusal::brNone)
    return {RefuseBackend(AArgc, AArgv, Backend), {}};
  ChooseWindowPlatform(Backend);
  return {std::nullopt, [Backend] {
            return std::unique_ptr<TNativePlatform>(new TLinuxPlatform(Backend));
          }};
}
