// The program: checks for an X display, brings up the platform services and
// the main window, and runs the event loop until the window has closed.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QSessionManager>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/MainForm.h"
#include "app/TKivoApplication.h"
#include "app/TStyleManager.h"
#include "app/TTerminationSignals.h"
#include "i18n/Translation.h"
#include "platform/EKivoError.h"
#include "platform/qt/TQtDialogs.h"
#include "platform/qt/TQtHttpClient.h"
#include "platform/qt/TQtShell.h"
#include "platform/qt/TQtUserStore.h"
#include "platform/qt/TSteadyClock.h"
#include "platform/qt/TThreadRunner.h"
#include "platform/x11/TX11Platform.h"
#include "update/NewVersionCheck.h"
#include "update/TfrmNewVersion.h"
#include "update/signature/TAuthenticode.h"

namespace {

int RefuseToStart(const QString& AReason) {
  std::fprintf(stderr, "%s needs an X11 (or XWayland) session: %s\n", ApplicationTitle,
               AReason.toLocal8Bit().constData());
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
  // The backend is X11: under Wayland the program runs through XWayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");

  QString Error;
  if (!X11DisplayAvailable(Error)) return RefuseToStart(Error);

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

  TQtDialogs Dialogs;
  TQtShell Shell;
  // A newer version is offered before any window; a mandatory one, or a
  // download, ends the program here: no main window, no hotkey, no settings.
  if (!RunUpdateCheck(Dialogs, Shell)) return 0;

  TSteadyClock Clock;
  const std::unique_ptr<TX11Platform> X11 = TX11Platform::Open(Clock, Error);
  if (!X11) return RefuseToStart(Error);
  // Clicks and playback wait for their deadlines on a thread of their own.
  std::unique_ptr<TInputSink> RunnerInput = X11->OpenInput(Error);
  if (!RunnerInput) return RefuseToStart(Error);
  TThreadRunner Runner(std::move(RunnerInput));
  const TPlatform Platform{X11->Input(),    X11->Pointer(), X11->Screens(),   X11->Hotkeys(),
                           X11->KeyNames(), Clock,          X11->Placement(), UserStore,
                           Dialogs,         Shell,          X11->MouseHook(), &Runner};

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
  X11->SetReferenceWindow(Window->winId());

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
  Window.reset();  // saves the settings
  return Result;
}
