// The settings file: where it lives, loading it into the window, saving it.
// The keys themselves are listed once, in app/SettingsTable.cpp.
#include <QDir>
#include <QRadioButton>
#include <algorithm>

#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/SettingsTable.h"
#include "platform/ini/TMemIniFile.h"

QString TFrmMain::GetSettingsFile() {
  const QString Folder = DataFolder();
  QDir().mkpath(Folder);  // a failure shows later, when the file is written
  return Folder + "/settings.ini";
}

void TFrmMain::LoadSettings() {
  // One read for all keys; a FIFO or device in the file's place reads as
  // no file, without blocking.
  TMemIniFile Ini(GetSettingsFile());
  if (!Ini.HasFile()) {
    rbCurrentCursorPosition->setChecked(true);
    rbCurrentCursorPositionClick();
    return;
  }

  for (const TSettingKey& Key : TSettingsTable::Keys()) {
    const std::int32_t Default = Key.FixedDefault.value_or(Key.Get(*this));
    std::int32_t Value = Key.Kind == TSettingKind::skBoolean
                             ? std::int32_t{Ini.ReadBool(Key.Section, Key.Key, Default != 0)}
                             : Ini.ReadInteger(Key.Section, Key.Key, Default);
    if (Key.Range) Value = std::clamp(Value, Key.Range->Min, Key.Range->Max);
    Key.Set(*this, Value);
    if (Key.AfterLoad) Key.AfterLoad(*this);
  }

  // The loaded hotkeys replace the registered defaults.
  RegisterHotkeys();

  if (rbCurrentCursorPosition->isChecked())
    rbCurrentCursorPositionClick();
  else if (rbCoordinates->isChecked())
    rbCoordinatesClick();
  else
    rbMacrosClick();
}

void TFrmMain::SaveSettings() {
  // Every key in memory, then one write of the whole file: a kill leaves the
  // old file or the new one. A refused write throws and changes nothing.
  TMemIniFile Ini(GetSettingsFile());
  for (const TSettingKey& Key : TSettingsTable::Keys()) {
    const std::int32_t Value = Key.Get(*this);
    if (Key.Kind == TSettingKind::skBoolean)
      Ini.WriteBool(Key.Section, Key.Key, Value != 0);
    else
      Ini.WriteInteger(Key.Section, Key.Key, Value);
  }
  Ini.UpdateFile();
}

bool TFrmMain::SaveSettingsWithoutBox() noexcept {
  try {
    SaveSettings();
    return true;
  } catch (...) {
    return false;
  }
}

int TFrmMain::GetTargetMode() const {
  if (rbCurrentCursorPosition->isChecked()) return 0;
  if (rbCoordinates->isChecked()) return 1;
  return 2;
}
