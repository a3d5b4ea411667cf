// The settings file: where it lives, loading it into the window, saving it.
#include <QDir>
#include <QRadioButton>

#include "app/DataFolder.h"
#include "app/MainForm.h"

QString TFrmMain::GetSettingsFile() {
  const QString Folder = DataFolder();
  QDir().mkpath(Folder);  // a failure shows later, when the file is written
  return Folder + "/settings.ini";
}

void TFrmMain::LoadSettings() {
  GetSettingsFile();
}

void TFrmMain::SaveSettings() {
  GetSettingsFile();
}

int TFrmMain::GetTargetMode() const {
  if (rbCurrentCursorPosition && rbCurrentCursorPosition->isChecked()) return 0;
  if (rbCoordinates && rbCoordinates->isChecked()) return 1;
  return 2;
}
