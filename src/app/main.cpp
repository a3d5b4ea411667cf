// The program: lets the system's backend handle what the command line asks
// and choose how to run, brings up the platform services and the main window,
// and runs the event loop until the window has closed.
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QSessionManager>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/TKivoApplication.h"
#include "app/backends/NativePlatform.h"
#include "i18n/Translation.h"
#include "platform/EKivoError.h"
#include "platform/qt/TQtDialogs.h"
#include "platform/qt/TQtHttpClient.h"
#include "settings/DataFolder.h"
#include "update/NewVersionCheck.h"
#include "update/TfrmNewVersion.h"
#include "widgets/TStyleManager.h"
#include "window/MainForm.h"

namespace {

int RefuseToStart(const QString& ALine) {
  std::fprintf(stderr, "%s\n", ALine.toLocal8Bit().constData());
  return 1;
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
bool RunUpdateCheck(TQtDialogs& ADialogs, TNativePlatform& ANative) {
  const TUpdateServices Services(
      [] { return std::unique_ptr<THttpClient>(std::make_unique<TQtHttpClient>()); },
      ANative.Shell(), ADialogs, LoadVendorConfig(), ANative.InstallerVerifier());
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
  // A command for the running instance, or a session the program cannot
  // run in, ends here with its own line.
  const TNativePlatform::TPrepared Prepared = TNativePlatform::PrepareSession(AArgc, AArgv);
  if (Prepared.Exit) return *Prepared.Exit;

  const QDateTime Started = QDateTime::currentDateTime();
  TKivoApplication App(AArgc, AArgv);
  const std::unique_ptr<TNativePlatform> Native = Prepared.Create();

  // A request to end from outside is watched before any file is read: it
  // goes the way of the close box once the window is there (a running
  // session or recording is stopped, the settings are written), and before
  // that it ends the start-up.
  std::unique_ptr<TFrmMain> Window;
  bool EndRequested = false;
  auto CloseWindow = [&Window, &EndRequested] {
    if (Window) {
      Window->close();
      return;
    }
    EndRequested = true;
    QCoreApplication::exit(0);
  };
  Native->WatchEndRequests(CloseWindow);

  // A style that fails says so in its own box; the program goes on with the
  // default look.
  TStyleManager::TrySetStyle(QStringLiteral("Midnight Express Green"));
  TKivoApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  // No display name of its own: Qt would append it to every window title.
  TKivoApplication::setApplicationVersion(QString::fromLatin1(VersionText));
  TKivoApplication::setDesktopFileName(QStringLiteral("kivo-autoclicker"));
  TKivoApplication::setQuitOnLastWindowClosed(false);

  LoadTranslations(Native->UserStore());

  // One instance a session: a second plain start hands over to the first.
  // Start-up may turn the event loop (a portal's answer awaited): a command
  // that comes meanwhile waits for the window.
  std::vector<TRemoteCommand> EarlyCommands;
  if (const std::optional<int> Exit =
          Native->ClaimInstance([&Window, &EarlyCommands](TRemoteCommand ACommand) {
            if (Window)
              Window->RemoteCommand(ACommand);
            else
              EarlyCommands.push_back(ACommand);
          }))
    return *Exit;
  if (EndRequested) return 0;
  // The one instance now: what killed runs left behind can go.
  RemoveStaleDataFiles(Started);

  TQtDialogs Dialogs;
  // A newer version is offered before any window; a mandatory one, or a
  // download, ends the program here: no main window, no hotkey, no settings.
  if (!RunUpdateCheck(Dialogs, *Native) || EndRequested) return 0;

  QString Error;
  const bool InputOpen = Native->OpenInput(Error);
  if (EndRequested) return 0;
  if (!InputOpen) return RefuseToStart(Error);
  const TPlatform Platform = Native->Services(Dialogs);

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
  Native->SetReferenceWindow(Window->winId());
  Native->SaveOnDisplayLoss([&Window] {
    if (Window) Window->SaveSettingsWithoutBox();
  });
  for (const TRemoteCommand Command : EarlyCommands)
    QMetaObject::invokeMethod(
        &App, [&Window, Command] { if (Window) Window->RemoteCommand(Command); },
        Qt::QueuedConnection);
  EarlyCommands.clear();

  TQuitWhenClosed QuitWhenClosed;
  Window->installEventFilter(&QuitWhenClosed);
  QObject::connect(&App, &QGuiApplication::commitDataRequest, &App,
                   [&CloseWindow](QSessionManager&) { CloseWindow(); });

  Window->show();
  const int Result = TKivoApplication::exec();
  Native->SaveOnDisplayLoss(nullptr);
  Window.reset();  // saves the settings
  return Result;
}
