#pragma once
// The click options of the window's right column: the interval with its
// jitter, the click type with the button or a key pressed instead, the
// start delay and the repeat count, with their texts and the rules that
// enable their fields. The window wires their changes and stores them.
#include <cstdint>

#include "engine/TClickOptions.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;
class THotkeyField;
class TKeyNames;
class TSpinEdit;

class TClickOptionsPanel {
 public:
  // The groups on AWindow from ALeft, AWidth wide, made now (in this order)
  // so they take their places in the tab order.
  TClickOptionsPanel(QWidget& AWindow, TKeyNames& AKeyNames, int ALeft, int AWidth);

  // The interval's four fields in milliseconds.
  std::int32_t IntervalMs() const;
  // Interval, jitter, button or key, kind, hold, start delay and repeat
  // into AOptions, as the controls show them now.
  void ReadInto(TClickOptions& AOptions) const;
  // The key pressed instead of the mouse button; keyNone while the mouse
  // button is used.
  TKeyCombination ClickKey() const;
  // A key chosen as the thing clicked but none captured yet.
  bool ClickKeyMissing() const;
  // The button and click-type items again, in English.
  void ResetComboItems();
  // The captions, items and names in the current language.
  void TranslateTexts();

  // Rules: each sets the whole dependent state from the controls now.
  // AClickMode: the target clicks (it is not a macro played back).
  void ClickModeRule(bool AClickMode);
  void JitterRule();
  void ClickTypeRule();
  void RepeatRule();
  void ClickKeyRule(bool AClickMode);

  // Controls, named as their objectName. Owned by the Qt parent chain.
  QGroupBox* grpInterval = nullptr;
  QLabel* lblH = nullptr;
  TSpinEdit* seHours = nullptr;
  QLabel* lblM = nullptr;
  TSpinEdit* seMinutes = nullptr;
  QLabel* lblS = nullptr;
  TSpinEdit* seSeconds = nullptr;
  QLabel* lblMS = nullptr;
  TSpinEdit* seMillis = nullptr;
  QCheckBox* chkJitter = nullptr;
  TSpinEdit* seJitterMs = nullptr;
  QGroupBox* grpClickType = nullptr;
  QComboBox* cbButton = nullptr;
  QComboBox* cbClickType = nullptr;
  QLabel* lblHold = nullptr;
  TSpinEdit* seHoldMs = nullptr;
  QCheckBox* chkClickKey = nullptr;
  THotkeyField* edtClickKey = nullptr;
  QGroupBox* grpDelay = nullptr;
  QLabel* lblDelayMs = nullptr;
  TSpinEdit* seStartDelaySS = nullptr;
  QGroupBox* grpClicks = nullptr;
  QRadioButton* rbUntilStopped = nullptr;
  QRadioButton* rbRepeatCount = nullptr;
  TSpinEdit* seRepeat = nullptr;

 private:
  // Where the layout has the key to press.
  TKeyNames& FKeyNames;
};
