#pragma once
// The Additional options: the group grpSafety with "Minimize to tray when
// starting" and "Always on top", which exclude each other, and the
// failsafe's options behind the "Failsafe..." button of the bottom row.
// The window tells the window placement what "Always on top" chose and arms
// the failsafe with these options.
#include <QRect>

#include "engine/TFailsafe.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;

class TAdditionalPanel {
 public:
  // The group at AGroup and the failsafe button at AFailsafe on AWindow,
  // made now. The button stands in the bottom row, after the hotkeys
  // button: the window puts it there in the tab order.
  TAdditionalPanel(QWidget& AWindow, QRect AGroup, QRect AFailsafe);

  bool MinimizeToTrayOnStart() const;
  bool TopMostChosen() const;
  // Sets the choice as a click would: its rule runs.
  void ChooseTopMost(bool AChosen);
  // The two rules: the one checked last wins.
  void MinimizeToTrayRule();
  void TopMostRule();

  // Stored; the next start takes them.
  const TFailsafeOptions& FailsafeOptions() const { return FFailsafeOptions; }
  TFailsafeOptions& FailsafeOptions() { return FFailsafeOptions; }
  // The failsafe dialog; ACanWatchPointer: the backend sees the real
  // pointer, so its options can be had.
  void EditFailsafe(bool ACanWatchPointer);
  // The captions in the current language.
  void TranslateTexts();

  // Controls, named as their objectName. Owned by the Qt parent chain.
  QGroupBox* grpSafety = nullptr;
  QCheckBox* chkMinimizeToTrayOnStart = nullptr;
  QCheckBox* chkTopMost = nullptr;
  QPushButton* btnFailsafe = nullptr;

 private:
  QWidget& FWindow;
  TFailsafeOptions FFailsafeOptions;
};
