/*
 * Keeps Qt windows on top or brings them forward.
 */
#pragma once
#include "platform/TWindowPlacement.h"

class TWin32WindowPlacement : public TWindowPlacement {
 public:
  bool SetTopMost(QWidget* AWindow, bool ATopMost) override;
  void BringToFront(QWidget* AWindow) override;
};
