#pragma once
#include <QString>
#include <memory>

#include "app/BackendChoice.h"
#include "platform/TPlatform.h"

// The probes of this build: the X server at DISPLAY and, where the Wayland
// backend is built, the compositor at WAYLAND_DISPLAY and the libei module
// with the desktop portal it asks.
TSessionProbes SessionProbes();

// Before the Qt application: the window goes on the X server where there is
// one (placement, staying on top and the compact strip need X11), else on
// Qt's Wayland platform. A platform the user set stays.
void ChooseWindowPlatform(const TBackendChoice& AChoice);

// The services of the chosen backend: input, pointer and screens from it;
// hotkeys, the mouse hook, key names and placement from X11 where an X
// server is there, else the Wayland stand-ins. Without X11 the hotkeys are
// the desktop's shortcuts where its portal offers them.
class TSessionServices {
 public:
  // Needs the Qt application. Null with AError (one line, translated) when a
  // backend cannot be opened after all.
  static std::unique_ptr<TSessionServices> Open(const TBackendChoice& AChoice, TClock& AClock,
                                                QString& AError);
  ~TSessionServices();
  TSessionServices(const TSessionServices&) = delete;
  TSessionServices& operator=(const TSessionServices&) = delete;

  TPlatform Platform(TClock& AClock, TUserStore& AUserStore, TDialogs& ADialogs, TShell& AShell);
  // For the X11 caption and frame heights: the main window.
  void SetReferenceWindow(unsigned long AWindow);

 private:
  struct TBackends;  // the backends this build has
  explicit TSessionServices(const TBackendChoice& AChoice);
  // The services of the backend chosen.
  TPlatform ChosenPlatform(TClock& AClock, TUserStore& AUserStore, TDialogs& ADialogs,
                           TShell& AShell);
  // X11's grabs, else the portal's shortcuts, else AStandIn.
  THotkeys& Hotkeys(THotkeys& AStandIn);
  TBackendChoice FChoice;
  std::unique_ptr<TBackends> FBackends;
};
