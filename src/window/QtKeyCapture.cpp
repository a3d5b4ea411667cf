/*
 * Turns Qt key and mouse events into capture results for a hotkey field. CaptureKey first sorts
 * out presses that are no combination, namely modifiers alone and the plain cancel and clear keys,
 * and only then translates the Qt code through KeyOfQtKey. CaptureMouseButton needs no such
 * sorting and maps the buttons directly. Both reduce the held modifiers to the program's own bits
 * with ModifiersOf. No state is kept between calls, so each result depends on its arguments alone.
 */
#include "window/QtKeyCapture.h"

namespace {

// Qt gives keypad and main keys the same codes and tells them apart by a modifier flag, so the
// keypad is tried first: Key_5 becomes keyNumpad0 + 5 with the flag and key0 + 5 without it. This
// arithmetic, like that for letters and function keys, needs the TKey values of each run to be
// consecutive and ascending.
TKey KeyOfQtKey(int AQtKey, bool AKeypad) {
  if (AKeypad) {
    if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9)
      return static_cast<TKey>(static_cast<int>(TKey::keyNumpad0) + (AQtKey - Qt::Key_0));
    switch (AQtKey) {
      case Qt::Key_Asterisk:
        return TKey::keyMultiply;
      case Qt::Key_Plus:
        return TKey::keyAdd;
      case Qt::Key_Minus:
        return TKey::keySubtract;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return TKey::keyDecimal;
      case Qt::Key_Slash:
        return TKey::keyDivide;
      default:
        // Leaves only the keypad switch: keypad keys without a code of their own, such as Enter or
        // the arrows, go on to the general mapping below.
        break;
    }
  }
  if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9)
    return static_cast<TKey>(static_cast<int>(TKey::key0) + (AQtKey - Qt::Key_0));
  if (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z)
    return static_cast<TKey>(static_cast<int>(TKey::keyA) + (AQtKey - Qt::Key_A));
  if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24)
    return static_cast<TKey>(static_cast<int>(TKey::keyF1) + (AQtKey - Qt::Key_F1));
  switch (AQtKey) {
    // Shift with a digit gives its symbol: on the common layout, the digit.
    case Qt::Key_Exclam: return TKey::key1;
    case Qt::Key_At: return TKey::key2;
    case Qt::Key_NumberSign: return TKey::key3;
    case Qt::Key_Dollar: return TKey::key4;
    case Qt::Key_Percent: return TKey::key5;
    case Qt::Key_AsciiCircum: return TKey::key6;
    case Qt::Key_Ampersand: return TKey::key7;
    case Qt::Key_ParenLeft: return TKey::key9;
    case Qt::Key_ParenRight: return TKey::key0;
    case Qt::Key_Backspace: return TKey::keyBackspace;
    case Qt::Key_Escape: return TKey::keyEscape;
    // Qt reports Shift+Tab as Key_Backtab; both are the same physical key, and Shift is kept
    // separately in the modifiers.
    case Qt::Key_Tab: case Qt::Key_Backtab: return TKey::keyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return TKey::keyReturn;
    case Qt::Key_Space: return TKey::keySpace;
    case Qt::Key_Pause: return TKey::keyPause;
    case Qt::Key_PageUp: return TKey::keyPageUp;
    case Qt::Key_PageDown: return TKey::keyPageDown;
    case Qt::Key_End: return TKey::keyEnd;
    case Qt::Key_Home: return TKey::keyHome;
    case Qt::Key_Left: return TKey::keyLeft;
    case Qt::Key_Up: return TKey::keyUp;
    case Qt::Key_Right: return TKey::keyRight;
    case Qt::Key_Down: return TKey::keyDown;
    case Qt::Key_Print: return TKey::keyPrintScreen;
    case Qt::Key_Insert: return TKey::keyInsert;
    case Qt::Key_Delete: return TKey::keyDelete;
    case Qt::Key_Help: return TKey::keyHelp;
    case Qt::Key_Menu: return TKey::keyMenu;
    case Qt::Key_ScrollLock: return TKey::keyScrollLock;
    // From here on, a shifted symbol shares the result of its unshifted key, so Shift does not
    // change which key is captured.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return TKey::keySemicolon;
    case Qt::Key_Equal: return TKey::keyEqual;
    case Qt::Key_Comma: case Qt::Key_Less: return TKey::keyComma;
    case Qt::Key_Minus: case Qt::Key_Underscore: return TKey::keyMinus;
    case Qt::Key_Period: case Qt::Key_Greater: return TKey::keyPeriod;
    case Qt::Key_Slash: case Qt::Key_Question: return TKey::keySlash;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return TKey::keyGrave;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return TKey::keyBracketLeft;
    case Qt::Key_Backslash: case Qt::Key_Bar: return TKey::keyBackslash;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return TKey::keyBracketRight;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return TKey::keyApostrophe;
    case Qt::Key_Back: return TKey::keyBrowserBack;
    case Qt::Key_Forward: return TKey::keyBrowserForward;
    case Qt::Key_VolumeMute: return TKey::keyVolumeMute;
    case Qt::Key_VolumeDown: return TKey::keyVolumeDown;
    case Qt::Key_VolumeUp: return TKey::keyVolumeUp;
    case Qt::Key_MediaNext: return TKey::keyMediaNext;
    case Qt::Key_MediaPrevious: return TKey::keyMediaPrevious;
    case Qt::Key_MediaStop: return TKey::keyMediaStop;
    case Qt::Key_MediaPlay: case Qt::Key_MediaTogglePlayPause: return TKey::keyMediaPlay;
    // CaptureKey turns keyNone into csUnknown, so an unmapped key never becomes a combination.
    default: return TKey::keyNone;
  }
}

}  // namespace

namespace {

// Flags other than these four, such as the keypad flag, are dropped.
TKeyModifiers ModifiersOf(Qt::KeyboardModifiers AHeld) {
  TKeyModifiers Modifiers = 0;
  if (AHeld.testFlag(Qt::ShiftModifier)) Modifiers |= kmShift;
  if (AHeld.testFlag(Qt::ControlModifier)) Modifiers |= kmControl;
  if (AHeld.testFlag(Qt::AltModifier)) Modifiers |= kmAlt;
  if (AHeld.testFlag(Qt::MetaModifier)) Modifiers |= kmMeta;
  return Modifiers;
}

}  // namespace

TCapture CaptureMouseButton(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers) {
  const TKeyModifiers Modifiers = ModifiersOf(AModifiers);
  switch (AButton) {
    case Qt::BackButton:
      return {TCaptureStep::csCombination, {TKey::keyMouseBack, Modifiers}};
    case Qt::ForwardButton:
      return {TCaptureStep::csCombination, {TKey::keyMouseForward, Modifiers}};
    case Qt::MiddleButton:
      // Tested on the converted bits, so only Shift, Control, Alt or Meta counts as a modifier
      // here; without one the button ends as csUnknown.
      if (Modifiers != 0) return {TCaptureStep::csCombination, {TKey::keyMouseMiddle, Modifiers}};
      break;
    default:
      break;
  }
  return {TCaptureStep::csUnknown, {}};
}

// The order of the checks matters: Escape, Backspace and Delete also have entries in KeyOfQtKey,
// so their plain meaning must be settled before the translation.
TCapture CaptureKey(int AQtKey, Qt::KeyboardModifiers AModifiers) {
  switch (AQtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return {TCaptureStep::csWaiting, {}};
    default:
      break;
  }
  // The keypad flag is masked out so that the test below sees a keypad Delete as unmodified too.
  const Qt::KeyboardModifiers Held =
      AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // With a modifier these keys are ordinary ones: Control+Delete skips this block and is captured
  // as keyDelete with kmControl.
  if (Held == Qt::NoModifier) {
    if (AQtKey == Qt::Key_Escape) return {TCaptureStep::csCancel, {}};
    if (AQtKey == Qt::Key_Backspace || AQtKey == Qt::Key_Delete)
      return {TCaptureStep::csClear, {}};
  }
  // Takes the flag from AModifiers, because Held no longer carries it.
  const TKey Key = KeyOfQtKey(AQtKey, AModifiers.testFlag(Qt::KeypadModifier));
  if (Key == TKey::keyNone) return {TCaptureStep::csUnknown, {}};
  // Shift+1 on a US layout arrives as Key_Exclam with Shift and leaves as key1 with kmShift.
  return {TCaptureStep::csCombination, {Key, ModifiersOf(Held)}};
}
