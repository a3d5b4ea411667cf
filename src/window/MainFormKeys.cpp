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
#include "window/THotkeyField.h"
#include "window/TMacroLibraryPanel.h"

void TFrmMain::CreateKeyControls() {
  // Under Create: it decides what the next recording takes.
  chkRecordKeys = new QCheckBox(GroupBox1);
  chkRecordKeys->setObjectName(QStringLiteral("chkRecordKeys"));
  chkRecordKeys->setGeometry(10, 218, 248, 20);
  chkRecordKeys->setEnabled(false);

  // Beside the button box: a key instead of the button.
  chkClickKey = new QCheckBox(grpClickType);
  chkClickKey->setObjectName(QStringLiteral("chkClickKey"));
  chkClickKey->setGeometry(8, 58, 126, 20);
  edtClickKey = new THotkeyField(FPlatform.KeyNames, grpClickType);
  edtClickKey->setObjectName(QStringLiteral("edtClickKey"));
  edtClickKey->setGeometry(140, 56, 126, 24);
  edtClickKey->setEnabled(false);
  // Tab reaches each where it stands, not after everything made before.
  setTabOrder(&FLibraryPanel->RenameButton(), chkRecordKeys);
  setTabOrder(cbClickType, chkClickKey);
  setTabOrder(chkClickKey, edtClickKey);

  connect(chkClickKey, &QCheckBox::toggled, this,
          [this](bool) { RunGuarded([this] { chkClickKeyClick(); }); });
  // A running session takes a new key from its next tick, as a new button.
  connect(chkClickKey, &QCheckBox::toggled, this, [this] { PushClickOptions(); });
  connect(edtClickKey, &QLineEdit::textChanged, this, [this] { PushClickOptions(); });
}

TKeyCombination TFrmMain::ClickKey() const {
  if (!chkClickKey->isChecked()) return {};
  const THotkeyData& Hotkey = edtClickKey->Hotkey();
  return {KeyFromVk(Hotkey.Vk), ModifiersFromHotkeyFlags(Hotkey.Modifiers)};
}

bool TFrmMain::ClickKeyMissing() const {
  return chkClickKey->isChecked() && ClickKey().Key == TKey::keyNone;
}

bool TFrmMain::ClickKeyIsHotkey() const {
  const TKeyCombination Key = ClickKey();
  if (Key.Key == TKey::keyNone) return false;
  for (const THotkeyData* Hotkey : {&FStartHK, &FStpHK, &FStartMacrosHK})
    if (Hotkey->Vk != 0 &&
        Key == TKeyCombination{KeyFromVk(Hotkey->Vk), ModifiersFromHotkeyFlags(Hotkey->Modifiers)})
      return true;
  return false;
}

void TFrmMain::chkClickKeyClick() {
  const bool ClickMode = !rbMacros->isChecked();
  const bool Key = chkClickKey->isChecked();
  cbButton->setEnabled(ClickMode && !Key);
  edtClickKey->setEnabled(ClickMode && Key);
}

QString TFrmMain::WithKeysNote(const QString& ALine) const {
  if (!FRecorder->KeysRecorded()) return ALine;
  return ALine + QLatin1Char(' ') + Translate(QStringLiteral("Keys are recorded."));
}

void TFrmMain::ShowMacroItem(int ARow) { FLibraryPanel->ShowItem(ARow); }

void TFrmMain::TranslateKeyControls() {
  chkRecordKeys->setText(Translate(QStringLiteral("Record keyboard")));
  chkRecordKeys->setToolTip(Translate(QStringLiteral(
      "Record the keys typed as well. A recording of keys can hold a password.")));
  chkClickKey->setText(Translate(QStringLiteral("Press a key:")));
  chkClickKey->setToolTip(
      Translate(QStringLiteral("Press a key or a key combination instead of the mouse button.")));
  edtClickKey->ShowValue();
  edtClickKey->setAccessibleName(Translate(QStringLiteral("Key to press")));
  edtClickKey->setToolTip(Translate(
      QStringLiteral("Click here, then press the key or the combination to press at each click.")));
  FLibraryPanel->ShowItems();
}
