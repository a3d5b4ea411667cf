#pragma once
class QWidget;

// SetWindowPos(HWND_TOPMOST / HWND_NOTOPMOST) and SetForegroundWindow.
class TWindowPlacement {
 public:
  virtual ~TWindowPlacement() = default;
  // False when the desktop lets no program keep its window on top.
  virtual bool SetTopMost(QWidget* AWindow, bool ATopMost) = 0;
  virtual void BringToFront(QWidget* AWindow) = 0;
};
