#pragma once
#include "platform/TWindowPlacement.h"

class TX11Connection;

// Top-most and foreground on X11, through the window manager (EWMH):
// _NET_WM_STATE_ABOVE and _NET_ACTIVE_WINDOW. A window not yet mapped gets
// the state as a property, which the window manager reads when it maps it.
// Without a window manager the window is raised and given the focus.
class TX11WindowPlacement : public TWindowPlacement {
 public:
  explicit TX11WindowPlacement(TX11Connection& AConnection) : FConnection(AConnection) {}
  bool SetTopMost(QWidget* AWindow, bool ATopMost) override;
  void BringToFront(QWidget* AWindow) override;

  // The same on an X window id (what the QWidget overloads come down to).
  void SetTopMost(unsigned long AWindow, bool ATopMost);
  void BringToFront(unsigned long AWindow);

 private:
  TX11Connection& FConnection;
};
