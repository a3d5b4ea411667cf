// The macro library: the macro folder on disk, FMacros and the list box.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <algorithm>

#include "app/MainForm.h"
#include "i18n/Translation.h"
#include "macros/MacroNames.h"
#include "platform/EKivoError.h"

namespace {

// Only the letters A to Z are folded; every other character compares exactly.
bool SameTextAscii(const QString& A, const QString& B) {
  if (A.size() != B.size()) return false;
  for (qsizetype I = 0; I < A.size(); ++I) {
    char16_t CA = A.at(I).unicode();
    char16_t CB = B.at(I).unicode();
    if (CA >= 'a' && CA <= 'z') CA = char16_t(CA - 'a' + 'A');
    if (CB >= 'a' && CB <= 'z') CB = char16_t(CB - 'a' + 'A');
    if (CA != CB) return false;
  }
  return true;
}

void SelectByName(QListWidget* AList, const QString& AName) {
  for (int I = 0; I < AList->count(); ++I)
    if (AList->item(I)->text().compare(AName, Qt::CaseInsensitive) == 0) {
      AList->setCurrentRow(I);
      return;
    }
  AList->setCurrentRow(-1);
}

void DeleteMacroFile(const QString& AFileName) {
  QFile File(AFileName);
  if (!File.remove())
    throw EKivoError(
        QStringLiteral("Cannot delete file \"%1\". %2").arg(AFileName, File.errorString()));
}

}  // namespace

QString TFrmMain::GetMacrosFolder() {
  const QString Folder = QFileInfo(GetSettingsFile()).absolutePath() + QStringLiteral("/Macros");
  QDir().mkpath(Folder);
  return Folder;
}

void TFrmMain::LoadMacroList() {
  FMacros.clear();
  const QString Folder = GetMacrosFolder();
  QDir Dir(Folder);
  if (!Dir.exists())
    throw EKivoError(QStringLiteral("Cannot list the macro folder \"%1\".").arg(Folder));
  // Sorted by file name, so the index kept in the settings finds the same
  // macro at the next start whatever order the file system lists.
  const QFileInfoList Files =
      Dir.entryInfoList({QStringLiteral("*.kivomac")}, QDir::Files | QDir::Hidden, QDir::Name);
  for (const QFileInfo& File : Files) {
    try {
      FMacros.push_back(TRecordedMacro::LoadFromFile(File.absoluteFilePath()));
    } catch (const EKivoError&) {
      // An unreadable file is left out; the others still load.
    }
  }
  RefreshMacroList();
  const int Count = lbMacroses->count();
  if (FPendingSelectedMacroIndex >= 0 && FPendingSelectedMacroIndex < Count)
    lbMacroses->setCurrentRow(FPendingSelectedMacroIndex);
  else if (Count > 0)
    lbMacroses->setCurrentRow(0);
  FPendingSelectedMacroIndex = -1;
}

void TFrmMain::RefreshMacroList() {
  const QListWidgetItem* Current =
      lbMacroses->currentRow() >= 0 ? lbMacroses->currentItem() : nullptr;
  const QString Remembered = Current ? Current->text() : QString();
  lbMacroses->setUpdatesEnabled(false);
  lbMacroses->clear();
  for (const auto& Macro : FMacros) lbMacroses->addItem(Macro->Name());
  lbMacroses->setUpdatesEnabled(true);
  if (Remembered.isEmpty())
    lbMacroses->setCurrentRow(-1);
  else
    SelectByName(lbMacroses, Remembered);
}

TRecordedMacro* TFrmMain::SelectedMacro() const {
  const int Index = lbMacroses->currentRow();
  if (Index < 0 || std::size_t(Index) >= FMacros.size()) return nullptr;
  return FMacros[std::size_t(Index)].get();
}

void TFrmMain::bRenameClick() {
  // The macro of a running session is left alone until it ends.
  if (FRunning || FPlayingMacro) return;
  TRecordedMacro* Macro = SelectedMacro();
  if (!Macro) {
    FPlatform.Dialogs.MessageDlg(Translate(QStringLiteral("Please select a macro first.")),
                                 TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    return;
  }
  QString Entered = Macro->Name();
  if (!FPlatform.Dialogs.InputQuery(Translate(QStringLiteral("Rename macro")),
                                    Translate(QStringLiteral("Enter new macro name:")), Entered))
    return;
  const QString NewName = TrimControls(Entered);
  if (NewName.isEmpty()) {
    FPlatform.Dialogs.MessageDlg(Translate(QStringLiteral("Macro name cannot be empty.")),
                                 TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    return;
  }
  if (SameTextAscii(NewName, Macro->Name())) return;

  const QString OldName = Macro->Name();
  const QString OldFile = Macro->FileName();
  const QString NewFile = GetMacrosFolder() + QLatin1Char('/') + SafeMacroFileName(NewName) +
                          QStringLiteral(".kivomac");
  const bool SameFile = SameTextAscii(NewFile, OldFile);
  bool Taken = !SameFile && QFileInfo::exists(NewFile);
  // A macro whose file vanished still owns its path: removing it later would
  // delete the new file.
  for (const auto& Other : FMacros)
    if (!SameFile && Other.get() != Macro && SameTextAscii(Other->FileName(), NewFile))
      Taken = true;
  if (Taken) {
    FPlatform.Dialogs.MessageDlg(
        Translate(QStringLiteral("A macro file with this name already exists.")),
        TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    return;
  }
  Macro->SetName(NewName);
  try {
    Macro->SaveToFile(SameFile ? OldFile : NewFile);
  } catch (...) {
    // A rename that could not be written leaves the macro as the list shows it.
    Macro->SetName(OldName);
    throw;
  }
  if (!SameFile && !OldFile.isEmpty() && QFileInfo::exists(OldFile)) DeleteMacroFile(OldFile);

  RefreshMacroList();
  SelectByName(lbMacroses, NewName);
  SetStatus(Translate(QStringLiteral("Macro renamed.")));
}

void TFrmMain::bRemoveClick() {
  // Playback holds the selected macro; it stays until the session ends.
  if (FRunning || FPlayingMacro) return;
  TRecordedMacro* Macro = SelectedMacro();
  if (!Macro) return;
  if (FPlatform.Dialogs.MessageDlg(Translate(QStringLiteral("Delete selected macro?")),
                                   TMsgDlgType::mtConfirmation,
                                   TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
    return;
  const QString FileName = Macro->FileName();
  if (!FileName.isEmpty() && QFileInfo(FileName).isFile()) DeleteMacroFile(FileName);
  // The confirmation box handles events: a recording saved meanwhile has
  // moved the selection to itself, so the macro asked about is looked up.
  const auto It = std::find_if(FMacros.begin(), FMacros.end(),
                               [Macro](const auto& AItem) { return AItem.get() == Macro; });
  if (It != FMacros.end()) FMacros.erase(It);
  RefreshMacroList();
  SetStatus(Translate(QStringLiteral("Selected macro removed.")));
}
