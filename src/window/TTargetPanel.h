#pragma once
// The target group of the window's left column: where the clicks go (the
// cursor, coordinates with the pick button, or a macro), the spread, and
// the macro row (Create, Record keyboard, New/Edit, the playback speed),
// with their texts and the rule that enables them for the chosen target.
// The window wires their handlers: they start the pick, the recorder and
// the editor.
#include <cstdint>
#include <functional>

#include "engine/TClickOptions.h"
#include "platform/TGeometry.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TPlaybackSpeedBox;
class TSpinEdit;

enum class TTargetRule { trCursor, trCoordinates, trMacros };

class TTargetPanel {
 public:
  // Puts the macro list's part into the group, where it comes between
  // Create and the pick button in the tab order; returns the control that
  // Record keyboard follows when tabbing.
  using TPlaceList = std::function<QWidget&(QGroupBox& AGroup)>;

  // Makes the group on AWindow with its controls, in the window's tab
  // order, and shows them in the current language. APickAvailable: the
  // backend can read the pointer, so the pick button is offered.
  void Create(QWidget& AWindow, bool APickAvailable, const TPlaceList& APlaceList);

  // 0 cursor, 1 coordinates, 2 macros, as stored.
  int TargetMode() const;
  // Switches every control of the group for ARule. Each is switched
  // explicitly: a disabled group box would disable its children anyway, but
  // their own state must be right for the moment the group is enabled again.
  void TargetRule(TTargetRule ARule);
  // A picked point into X and Y, with "Coordinates:" selected. As text: a
  // point left of or above the primary monitor is negative, and the click
  // must land there all the same.
  void ShowPicked(TPoint APoint);

  // The target and the coordinates into AOptions, as the controls show
  // them now.
  void ReadTargetInto(TClickOptions& AOptions) const;
  // The speed of the next playback, as the speed box shows it.
  std::int32_t SpeedPercent() const;
  std::int32_t SpreadPx() const;
  // The spread applies to a macro's moves too.
  bool SpreadsMoves() const;

  // The captions, tooltips and names in the current language.
  void TranslateTexts();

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

 private:
  bool FPickAvailable = false;
};
