#pragma once
// The target group of the window's left column: where the clicks go (the
// cursor, coordinates with the pick button, or a macro), the spread, and
// the macro row (Create, Record keyboard, New/Edit, the playback speed),
// with the rule that enables them for the chosen target. The window makes
// the controls in its tab order and wires their handlers.
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TPlaybackSpeedBox;
class TSpinEdit;

enum class TTargetRule { trCursor, trCoordinates, trMacros };

class TTargetPanel {
 public:
  // 0 cursor, 1 coordinates, 2 macros, as stored.
  int TargetMode() const;
  // Switches every control of the group for ARule. Each is switched
  // explicitly: a disabled group box would disable its children anyway, but
  // their own state must be right for the moment the group is enabled again.
  void TargetRule(TTargetRule ARule);

  // Controls, named as their objectName. Owned by the Qt parent chain.
  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* rbCurrentCursorPosition = nullptr;
  QRadioButton* rbCoordinates = nullptr;
  QRadioButton* rbMacros = nullptr;
  TSpinEdit* edtCoordX = nullptr;
  QLabel* Label3 = nullptr;
  TSpinEdit* edtCoordY = nullptr;
  QPushButton* btnPick = nullptr;
  QLabel* lblSpread = nullptr;
  TSpinEdit* seSpread = nullptr;
  QCheckBox* chkSpreadMoves = nullptr;
  QPushButton* btnCreateMacros = nullptr;
  QCheckBox* chkRecordKeys = nullptr;
  QPushButton* btnNewMacro = nullptr;
  QPushButton* btnEditMacro = nullptr;
  QLabel* lblSpeed = nullptr;
  TPlaybackSpeedBox* cbSpeed = nullptr;
};
