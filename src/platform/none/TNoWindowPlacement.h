#pragma once
#include "platform/TWindowPlacement.h"

// Window placement where no backend places windows (Qt's Wayland platform): the compositor
// alone stacks and places windows, so staying on top cannot be had. Bringing
// the window to the front is left to Qt's own show, which asks for
// activation where the compositor offers it.
class TNoWindowPlacement : public TWindowPlacement {
 public:
  bool SetTopMost(QWidget* AWindow, bool ATopMost) override;
  void BringToFront(QWidget* AWindow) override;
};
