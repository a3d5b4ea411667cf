#pragma once
class QWidget;

// SetWindowPos(HWND_TOPMOST / HWND_NOTOPMOST) and SetForegroundWindow.
class TWindowPlacement {
 public:
  virtual ~TWindowPlacement() = default;
  virtual void SetTopMost(QWidget* AWindow, bool ATopMost) = 0;
  virtual void BringToFront(QWidget* AWindow) = 0;
};
