#include "window/THotkeyField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "i18n/Translation.h"
#include "platform/keycodes/VirtualKeyCodes.h"
#include "window/QtKeyCapture.h"

THotkeyField::THotkeyField(TKeyNames& AKeyNames, QWidget* AParent)
    : QLineEdit(AParent), FKeyNames(AKeyNames) {
  setReadOnly(true);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  ShowValue();
}

void THotkeyField::SetHotkey(const THotkeyData& AHotkey) {
  FHotkey = AHotkey;
  ShowValue();
}

void THotkeyField::ShowValue() {
  if (FCapturing)
    setText(Translate(QStringLiteral("Press a combination...")));
  else if (FHotkey.Vk == 0)
    setText(Translate(QStringLiteral("None")));
  else
    setText(HotkeyToText(FHotkey.Vk, FHotkey.Modifiers, FKeyNames));
}

void THotkeyField::BeginCapture() {
  FCapturing = true;
  ShowValue();
}

void THotkeyField::EndCapture() {
  FCapturing = false;
  ShowValue();
}

bool THotkeyField::event(QEvent* AEvent) {
  // While capturing, every key is ours: no shortcut of the dialog (Escape,
  // Return for OK) may take it first.
  if (FCapturing && AEvent->type() == QEvent::ShortcutOverride) {
    AEvent->accept();
    return true;
  }
  // Tab still moves on while nothing is held with it.
  return QLineEdit::event(AEvent);
}

void THotkeyField::keyPressEvent(QKeyEvent* AEvent) {
  if (!FCapturing) {
    // Space begins a capture again from the keyboard; anything else is the
    // dialog's.
    if (AEvent->key() == Qt::Key_Space) {
      BeginCapture();
      return;
    }
    AEvent->ignore();
    return;
  }
  AEvent->accept();
  // Auto-repeat of a held key is never a new combination.
  if (AEvent->isAutoRepeat()) return;
  const TCapture Capture = CaptureKey(AEvent->key(), AEvent->modifiers());
  switch (Capture.Step) {
    case TCaptureStep::csWaiting:
    case TCaptureStep::csUnknown:
      return;
    case TCaptureStep::csCancel:
      EndCapture();
      return;
    case TCaptureStep::csClear:
      FHotkey = {};
      EndCapture();
      return;
    case TCaptureStep::csCombination:
      FHotkey = {VkFromKey(Capture.Combination.Key),
                 HotkeyFlagsFromModifiers(Capture.Combination.Modifiers)};
      EndCapture();
      return;
  }
}

void THotkeyField::focusInEvent(QFocusEvent* AEvent) {
  QLineEdit::focusInEvent(AEvent);
  // A click or Tab into the field waits for the combination.
  if (AEvent->reason() != Qt::PopupFocusReason) BeginCapture();
}

void THotkeyField::focusOutEvent(QFocusEvent* AEvent) {
  if (FCapturing) EndCapture();
  QLineEdit::focusOutEvent(AEvent);
}

void THotkeyField::mousePressEvent(QMouseEvent* AEvent) {
  if (FCapturing && FMouseButtons) {
    const TCapture Capture = CaptureMouseButton(AEvent->button(), AEvent->modifiers());
    if (Capture.Step == TCaptureStep::csCombination) {
      AEvent->accept();
      FHotkey = {VkFromKey(Capture.Combination.Key),
                 HotkeyFlagsFromModifiers(Capture.Combination.Modifiers)};
      EndCapture();
      return;
    }
  }
  QLineEdit::mousePressEvent(AEvent);
  if (!FCapturing) BeginCapture();
}
