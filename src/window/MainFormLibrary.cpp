// The macro library's operations, forwarded to its panel; the folder beside
// the settings file.
#include <QFileInfo>

#include "window/MainForm.h"
#include "window/TMacroLibraryPanel.h"

QString TFrmMain::GetMacrosFolder() {
  return QFileInfo(GetSettingsFile()).absolutePath() + QStringLiteral("/Macros");
}

void TFrmMain::LoadMacroList() { FLibraryPanel->Load(GetMacrosFolder()); }

void TFrmMain::RefreshMacroList() { FLibraryPanel->Refresh(); }

TRecordedMacro* TFrmMain::SelectedMacro() const { return FLibraryPanel->Selected(); }

TRecordedMacro* TFrmMain::SelectedMacroOrSay() { return FLibraryPanel->SelectedOrSay(); }

void TFrmMain::bRenameClick() { FLibraryPanel->Rename(); }

void TFrmMain::bRemoveClick() { FLibraryPanel->Remove(); }
