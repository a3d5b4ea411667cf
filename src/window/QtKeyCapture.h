#pragma once
// What one key press means to a field that captures a hotkey: the rules
// of capture, window-free apart from Qt's key codes.
#include <Qt>

#include "platform/TKey.h"

enum class TCaptureStep : std::uint8_t {
  csWaiting,      // a modifier alone: not a combination, keep waiting
  csCancel,       // Escape: the capture ends, the field keeps its value
  csClear,        // Backspace or Delete alone: the field is emptied
  csCombination,  // a key with its modifiers
  csUnknown       // a key the hotkeys cannot use
};

struct TCapture {
  TCaptureStep Step = TCaptureStep::csWaiting;
  TKeyCombination Combination;
};

TCapture CaptureKey(int AQtKey, Qt::KeyboardModifiers AModifiers);
// A mouse button as a trigger: back and forward, alone or with modifiers;
// the middle button only with a modifier (alone it is everyday input).
// Anything else is csUnknown.
TCapture CaptureMouseButton(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers);
