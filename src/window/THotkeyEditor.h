#pragma once
// The hotkey editor: a field per action that captures its combination. OK
// hands the whole set to the window, which registers it at once; the
// dialog closes only when that succeeded.
#include <QDialog>
#include <array>
#include <functional>

#include "hotkeys/HotkeyActions.h"
#include "hotkeys/HotkeyText.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QToolButton;
class THotkeyField;
class TKeyNames;

class THotkeyEditor : public QDialog {
 public:
  // AApply registers a set and says whether it took; it tells the user
  // why not. ADesktopNote: where the desktop assigns the shortcuts, what to
  // do instead (the fields are then read-only); empty where we grab them.
  // ACanHold: the hotkey service reports releases, so holding is offered.
  THotkeyEditor(const THotkeySet& AHotkeys, TKeyNames& AKeyNames,
                std::function<bool(const THotkeySet&, THotkeyMode)> AApply,
                const QString& ADesktopNote, QWidget* AParent, THotkeyMode AMode = hmPress,
                bool ACanHold = false, bool AMouseButtons = false);

  THotkeySet Hotkeys() const;
  THotkeyMode StartMode() const;
  void accept() override;

  std::array<QLabel*, haCount> Labels{};
  std::array<THotkeyField*, haCount> Fields{};
  std::array<QToolButton*, haCount> ClearButtons{};
  QLabel* lblMode = nullptr;
  QComboBox* cbStartMode = nullptr;
  QLabel* lblHoldNote = nullptr;  // why holding is not offered, if it is not
  QLabel* lblNote = nullptr;
  QDialogButtonBox* Buttons = nullptr;

 private:
  std::function<bool(const THotkeySet&, THotkeyMode)> FApply;
};
