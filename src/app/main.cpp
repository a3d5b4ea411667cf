// The program: hands a remote command to the running instance, or chooses
// the backend, brings the running instance to the front or else brings up the
// platform services and the main window, and runs the event loop until the
// window has closed.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMetaType>
#include <QGuiApplication>
#include <QIcon>
#include <QSessionManager>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "app/BackendChoice.h"
#include "app/MainForm.h"
#include "app/TKivoApplication.h"
#include "app/TSessionServices.h"
#include "app/TStyleManager.h"
#include "app/TTerminationSignals.h"
#include "i18n/Translation.h"
#include "platform/EKivoError.h"
#include "platform/qt/TQtDialogs.h"
#include "platform/qt/TQtHttpClient.h"
#include "platform/qt/TQtShell.h"
#include "platform/qt/TQtUserStore.h"
#include "platform/qt/TSteadyClock.h"
#include "remote/RemoteArguments.h"
#include "remote/RemoteFailureText.h"
#include "remote/TRemoteClient.h"
#include "remote/TRemoteService.h"
#include "update/NewVersionCheck.h"
#include "update/TfrmNewVersion.h"
#include "update/signature/TAuthenticode.h"

namespace {

int RefuseToStart(const QString& ALine, int AExitCode = 1) {
  std::fprintf(stderr, "%s\n", ALine.toLocal8Bit().constData());
  return AExitCode;
}

// Before any Qt application: the line comes in the user's language all the
// same, from an application of its own.
int RefuseBackend(int AArgc, char** AArgv, const TBackendChoice& AChoice) {
  QCoreApplication App(AArgc, AArgv);
  TQtUserStore UserStore;
  LoadTranslations(UserStore);
  return RefuseToStart(RefusalText(AChoice), RefusalExitCode(AChoice));
}

void PrintLine(const QString& AText) {
  std::fprintf(stderr, "kivo-autoclicker: %s\n", AText.toLocal8Bit().constData());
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

// Ends the event loop once the main window has closed. Qt's own rule (quit
// when the last window closes) is switched off: a hidden main window (in the
// tray) and a closing message box would otherwise end the program, and a
// window closed while hidden would not.
class TQuitWhenClosed : public QObject {
 public:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Close)
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QObject::eventFilter(AWatched, AEvent);
  }
};

// The version check and, when it offers a new version, the modal dialog.
// False when the program must end.
bool RunUpdateCheck(TQtDialogs& ADialogs, TQtShell& AShell) {
  const TUpdateServices Services(
      [] { return std::unique_ptr<THttpClient>(std::make_unique<TQtHttpClient>()); }, AShell,
      ADialogs, LoadVendorConfig(), VerifyAuthenticode);
  if (!CheckForNewVersion(Services)) return true;
  auto Dialog = std::make_unique<TfrmNewVersion>(Services);
  ADialogs.SetOwner(Dialog.get());
  Dialog->exec();
  const int Tag = Dialog->Tag();
  ADialogs.SetOwner(nullptr);
  Dialog.reset();
  return Tag != 0;
}

}  // namespace

int main(int AArgc, char** AArgv) {
  // Qt's bus thread may still read a message while the program exits; the
  // table of registered types must outlive it, so it is made before any bus.
  QMetaType::fromType<QDBusObjectPath>().id();
  QStringList Arguments;
  for (int I = 0; I < AArgc; ++I) Arguments << QString::fromLocal8Bit(AArgv[I]);
  const TRemoteArguments Remote = RemoteArgumentsOf(Arguments);
  if (Remote.Command || Remote.Conflict) return RunRemoteCommand(AArgc, AArgv, Remote);

  // Qt would abort on its own without a display: choose before it starts.
  const TBackendChoice Backend =
      ChooseBackend(Arguments.mid(1), qEnvironmentVariable("KIVO_BACKEND"), SessionProbes());
  if (Backend.Refusal != TBackendRefusal::brNone) return RefuseBackend(AArgc, AArgv, Backend);
  ChooseWindowPlatform(Backend);

  TKivoApplication App(AArgc, AArgv);
  // A style that fails says so in its own box; the program goes on with the
  // default look.
  TStyleManager::TrySetStyle(QStringLiteral("Midnight Express Green"));
  TKivoApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  // No display name of its own: Qt would append it to every window title.
  TKivoApplication::setApplicationVersion(QString::fromLatin1(VersionText));
  TKivoApplication::setDesktopFileName(QStringLiteral("kivo-autoclicker"));
  TKivoApplication::setQuitOnLastWindowClosed(false);

  TQtUserStore UserStore;
  LoadTranslations(UserStore);

  // One instance a session: a second plain start brings the first one to the
  // front. Without a session bus the program runs without remote control.
  TRemoteService RemoteService(QDBusConnection::sessionBus());
  switch (RemoteService.Claim()) {
    case TRemoteService::clTaken: {
      const TSendResult Result =
          SendRemoteCommand(QDBusConnection::sessionBus(), TRemoteCommand::rcActivate);
      if (Result.Outcome != TSendOutcome::soDelivered) PrintLine(RemoteFailureText(Result));
      return RemoteExitCode(Result);
    }
    case TRemoteService::clFailed:
      PrintLine(FormatText(Translate(QStringLiteral("Remote control unavailable: %s")),
                           {RemoteService.Error()}));
      break;
    case TRemoteService::clOwned:
    case TRemoteService::clNoBus:
      break;
  }
  // Start-up may turn the event loop (a portal's answer awaited): a command
  // that comes meanwhile waits for the window.
  std::vector<TRemoteCommand> EarlyCommands;
  RemoteService.OnCommand = [&EarlyCommands](TRemoteCommand ACommand) {
    EarlyCommands.push_back(ACommand);
  };

  TQtDialogs Dialogs;
  TQtShell Shell;
  // A newer version is offered before any window; a mandatory one, or a
  // download, ends the program here: no main window, no hotkey, no settings.
  if (!RunUpdateCheck(Dialogs, Shell)) return 0;

  TSteadyClock Clock;
  QString Error;
  const std::unique_ptr<TSessionServices> Services = TSessionServices::Open(Backend, Clock, Error);
  if (!Services) return RefuseToStart(Error);
  const TPlatform Platform = Services->Platform(Clock, UserStore, Dialogs, Shell);

  std::unique_ptr<TFrmMain> Window;
  try {
    Window = std::make_unique<TFrmMain>(Platform);
  } catch (const EKivoError& E) {
    Dialogs.ShowError(E.Message());
    return 1;
  } catch (const std::exception& E) {
    Dialogs.ShowError(QString::fromUtf8(E.what()));
    return 1;
  }
  Dialogs.SetOwner(Window.get());
  Services->SetReferenceWindow(Window->winId());
  RemoteService.OnCommand = [&Window](TRemoteCommand ACommand) {
    if (Window) Window->RemoteCommand(ACommand);
  };
  for (TRemoteCommand Command : EarlyCommands)
    QMetaObject::invokeMethod(
        &App, [&Window, Command] { if (Window) Window->RemoteCommand(Command); },
        Qt::QueuedConnection);

  TQuitWhenClosed QuitWhenClosed;
  Window->installEventFilter(&QuitWhenClosed);
  // A request to end from outside goes the way of the close box: a running
  // session or recording is stopped, and the settings are written below.
  auto CloseWindow = [&Window] {
    if (Window) Window->close();
  };
  TTerminationSignals Signals([&CloseWindow](int) { CloseWindow(); });
  QObject::connect(&App, &QGuiApplication::commitDataRequest, &App,
                   [&CloseWindow](QSessionManager&) { CloseWindow(); });

  Window->show();
  const int Result = TKivoApplication::exec();
  RemoteService.OnCommand = nullptr;
  Window.reset();  // saves the settings
  return Result;
}
