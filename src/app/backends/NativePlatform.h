#pragma once
// The operating system's services as main needs them, from the system this
// build is for: CMake compiles PlatformLinux.cpp (X11, Wayland, the portal)
// or PlatformWin32.cpp (Windows) beside main.cpp.
#include <QString>
#include <QtGui/qwindowdefs.h>
#include <functional>
#include <memory>
#include <optional>

#include "platform/TPlatform.h"
#include "remote/TRemoteCommand.h"
#include "update/TUpdateServices.h"

class TNativePlatform {
 public:
  struct TPrepared {
    // The program ends here, having said why in one line.
    std::optional<int> Exit;
    // After the application object, on its thread: the platform of the
    // backend chosen.
    std::function<std::unique_ptr<TNativePlatform>()> Create;
  };
  // Before the Qt application object: carries out a command for the running
  // instance, chooses the backend and Qt's platform plug-in.
  static TPrepared PrepareSession(int AArgc, char** AArgv);

  virtual ~TNativePlatform() = default;

  // Makes this the session's one instance, whose commands from outside go
  // to AOnCommand; an exit code when another instance is there already (it
  // has been brought to the front).
  virtual std::optional<int> ClaimInstance(std::function<void(TRemoteCommand)> AOnCommand) = 0;

  // What the translations and the update check need before any input service.
  virtual TUserStore& UserStore() = 0;
  virtual TShell& Shell() = 0;
  virtual TInstallerVerifier InstallerVerifier() = 0;
  // The input services; false with ALine when they cannot be had.
  virtual bool OpenInput(QString& ALine) = 0;
  // Every service, once OpenInput has succeeded.
  virtual TPlatform Services(TDialogs& ADialogs) = 0;
  virtual void SetReferenceWindow(WId AWindow) = 0;
  // AOnRequest runs on the user-interface thread when the system asks the
  // program to end in a way Qt does not turn into a close (a signal).
  virtual void WatchEndRequests(std::function<void()> AOnRequest) = 0;
  // ASave runs, on the user-interface thread, when the display server has
  // gone and the program ends without its window: the last chance to keep
  // what the user set.
  virtual void SaveOnDisplayLoss(std::function<void()> ASave) { (void)ASave; }
};
