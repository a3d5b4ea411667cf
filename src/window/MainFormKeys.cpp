// The keyboard in the window: whether a recording takes it and a key as the
// thing clicked, captured as the hotkeys are. The library panel marks the
// macros that hold keys.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "i18n/Translation.h"
#include "platform/keycodes/VirtualKeyCodes.h"
#include "window/MainForm.h"
#include "window/TClickOptionsPanel.h"
#include "window/THotkeyField.h"
#include "window/TMacroLibraryPanel.h"

void TFrmMain::ConnectKeyControls() {
  // The key pressed instead of the button, in the click options.
  connect(FClickOptions->chkClickKey, &QCheckBox::toggled, this,
          [this](bool) { RunGuarded([this] { chkClickKeyClick(); }); });
  // A running session takes a new key from its next tick, as a new button.
  connect(FClickOptions->chkClickKey, &QCheckBox::toggled, this, [this] { PushClickOptions(); });
  connect(FClickOptions->edtClickKey, &QLineEdit::textChanged, this,
          [this] { PushClickOptions(); });
}

TKeyCombination TFrmMain::ClickKey() const { return FClickOptions->ClickKey(); }

bool TFrmMain::ClickKeyMissing() const { return FClickOptions->ClickKeyMissing(); }

bool TFrmMain::ClickKeyIsHotkey() const {
  const TKeyCombination Key = ClickKey();
  if (Key.Key == TKey::keyNone) return false;
  for (const THotkeyData* Hotkey : {&StartHotkey(), &StopHotkey(), &StartMacrosHotkey()})
    if (Hotkey->Vk != 0 &&
        Key == TKeyCombination{KeyFromVk(Hotkey->Vk), ModifiersFromHotkeyFlags(Hotkey->Modifiers)})
      return true;
  return false;
}

void TFrmMain::chkClickKeyClick() { FClickOptions->ClickKeyRule(!FTarget.rbMacros->isChecked()); }

QString TFrmMain::WithKeysNote(const QString& ALine) const {
  if (!FRecorder->KeysRecorded()) return ALine;
  return ALine + QLatin1Char(' ') + Translate(QStringLiteral("Keys are recorded."));
}

void TFrmMain::ShowMacroItem(int ARow) { FLibraryPanel->ShowItem(ARow); }

void TFrmMain::TranslateKeyControls() {
  // The mark of the macros that hold keys.
  FLibraryPanel->ShowItems();
}
