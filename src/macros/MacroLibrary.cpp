// The macro library: the macro folder on disk, FMacros and the list box.
#include "app/MainForm.h"

QString TFrmMain::GetMacrosFolder() { return QString(); }
void TFrmMain::LoadMacroList() {}
void TFrmMain::RefreshMacroList() {}
TRecordedMacro* TFrmMain::SelectedMacro() const { return nullptr; }
void TFrmMain::bRenameClick() {}
void TFrmMain::bRemoveClick() {}
