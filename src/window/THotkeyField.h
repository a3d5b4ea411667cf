#pragma once
// A field that shows one hotkey and, while it has the focus, captures the
// next combination pressed: a modifier alone is not one, Escape ends the
// capture and keeps the value, Backspace or Delete empties the field.
#include <QLineEdit>

#include "hotkeys/HotkeyText.h"

class TKeyNames;

class THotkeyField : public QLineEdit {
 public:
  THotkeyField(TKeyNames& AKeyNames, QWidget* AParent);

  void SetHotkey(const THotkeyData& AHotkey);
  // vk 0 when empty.
  const THotkeyData& Hotkey() const { return FHotkey; }
  void Clear() { SetHotkey({}); }
  bool IsCapturing() const { return FCapturing; }
  // The back and forward buttons, and the middle one with a modifier, are
  // taken as triggers too.
  void SetCapturesMouseButtons(bool AOn) { FMouseButtons = AOn; }
  void BeginCapture();
  // Shows the value again, in the language now chosen.
  void ShowValue();

 protected:
  bool event(QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  void EndCapture();

  TKeyNames& FKeyNames;
  THotkeyData FHotkey;
  bool FCapturing = false;
  bool FMouseButtons = false;
};
