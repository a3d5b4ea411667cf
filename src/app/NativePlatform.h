#pragma once
// The operating system's services as main needs them, from the one backend
// this build is for: CMake compiles PlatformLinux.cpp (X11) or
// PlatformWin32.cpp (Windows) beside main.cpp.
#include <QString>
#include <QtGui/qwindowdefs.h>
#include <functional>
#include <memory>

#include "platform/TPlatform.h"
#include "update/TUpdateServices.h"

class TNativePlatform {
 public:
  // Before the Qt application object: picks Qt's platform plug-in and checks
  // that the session can run the program. False with ALine, the one line
  // main prints before it exits.
  static bool PrepareSession(QString& ALine);
  // After the application object, on its thread.
  static std::unique_ptr<TNativePlatform> Create();

  virtual ~TNativePlatform() = default;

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
};
