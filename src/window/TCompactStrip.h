#pragma once
// The compact status window: the main window itself, shrunk to a strip in
// the bottom-right corner of the work area with a status caption, and back.
// It keeps what it changed (bounds, caption, always-on-top) to put it back.
#include <QString>
#include <functional>

#include "platform/TGeometry.h"

class QWidget;
class TScreenMetrics;
class TWindowPlacement;

// What the strip asks of the window it shrinks.
struct TCompactStripHost {
  std::function<bool()> TopMostChosen;              // the user's "Always on top"
  std::function<void(bool)> ChooseTopMost;          // sets that choice, as a click would
  std::function<void(bool ATopMost)> ApplyTopMost;  // tells the window placement
};

class TCompactStrip {
 public:
  // AStatusBar hides while the strip shows.
  TCompactStrip(QWidget& AWindow, QWidget& AStatusBar, TScreenMetrics& AScreens,
                TWindowPlacement& APlacement, TCompactStripHost AHost);

  // Shrinks the window with AText as its caption; entered again, only the
  // caption changes and the first state is the one kept.
  void Enter(const QString& AText);
  // The caption, while the strip shows.
  void SetText(const QString& AText);
  // The window as it was before Enter, in front.
  void Leave();
  bool IsActive() const { return FActive; }

 private:
  QWidget& FWindow;
  QWidget& FStatusBar;
  TScreenMetrics& FScreens;
  TWindowPlacement& FPlacement;
  TCompactStripHost FHost;
  bool FActive = false;
  TRect FSavedBounds;
  QString FSavedCaption;
  bool FSavedTopMost = false;
};
