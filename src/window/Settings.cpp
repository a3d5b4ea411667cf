// The settings file: where it lives, loading it into the window, saving it.
// The keys themselves are listed once, in settings/TSettingsSchema.cpp, and
// bound to the window in window/SettingBindings.cpp.
#include <QDir>
#include <QRadioButton>
#include <algorithm>

#include "settings/DataFolder.h"
#include "settings/TMemIniFile.h"
#include "window/MainForm.h"
#include "window/SettingBindings.h"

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
    FTarget.rbCurrentCursorPosition->setChecked(true);
    rbCurrentCursorPositionClick();
    return;
  }

  for (const TSettingBinding& Binding : TSettingBindings::Bindings()) {
    const TSetting& Key = TSettingsSchema::Of(Binding.Id);
    const std::int32_t Stored =
        Key.Kind == TSettingKind::skBoolean
            ? std::int32_t{Ini.ReadBool(Key.Section, Key.Key, Key.Default != 0)}
            : Ini.ReadInteger(Key.Section, Key.Key, Key.Default);
    Binding.Set(*this, TSettingsSchema::Clamped(Key, Stored));
    if (Binding.AfterLoad) Binding.AfterLoad(*this);
  }

  // The loaded hotkeys replace the registered defaults.
  RegisterHotkeys();

  if (FTarget.rbCurrentCursorPosition->isChecked())
    rbCurrentCursorPositionClick();
  else if (FTarget.rbCoordinates->isChecked())
    rbCoordinatesClick();
  else
    rbMacrosClick();
}

void TFrmMain::SaveSettings() {
  // Every key in memory, then one write of the whole file: a kill leaves the
  // old file or the new one. A refused write throws and changes nothing.
  TMemIniFile Ini(GetSettingsFile());
  for (const TSettingBinding& Binding : TSettingBindings::Bindings()) {
    const TSetting& Key = TSettingsSchema::Of(Binding.Id);
    const std::int32_t Value = Binding.Get(*this);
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

void TFrmMain::ApplySettingDefaults() {
  for (const TSettingBinding& Binding : TSettingBindings::Bindings())
    Binding.Set(*this, TSettingsSchema::Of(Binding.Id).Default);
}

int TFrmMain::GetTargetMode() const { return FTarget.TargetMode(); }
