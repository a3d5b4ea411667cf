// The macro library as the list box shows it: loading, selection, rename
// and remove with their questions and answers.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include "i18n/Translation.h"
#include "window/MainForm.h"

namespace {

// By the plain name: the text shown may carry a mark.
void SelectByName(QListWidget* AList, const QString& AName) {
  for (int I = 0; I < AList->count(); ++I)
    if (AList->item(I)->data(Qt::UserRole).toString().compare(AName, Qt::CaseInsensitive) == 0) {
      AList->setCurrentRow(I);
      return;
    }
  AList->setCurrentRow(-1);
}

}  // namespace

QString TFrmMain::GetMacrosFolder() {
  return QFileInfo(GetSettingsFile()).absolutePath() + QStringLiteral("/Macros");
}

void TFrmMain::LoadMacroList() {
  FLibrary.Load(GetMacrosFolder());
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
  const QString Remembered = Current ? Current->data(Qt::UserRole).toString() : QString();
  lbMacroses->setUpdatesEnabled(false);
  lbMacroses->clear();
  for (int Row = 0; Row < int(FLibrary.Macros().size()); ++Row) {
    lbMacroses->addItem(QString());
    ShowMacroItem(Row);
  }
  lbMacroses->setUpdatesEnabled(true);
  if (Remembered.isEmpty())
    lbMacroses->setCurrentRow(-1);
  else
    SelectByName(lbMacroses, Remembered);
}

TRecordedMacro* TFrmMain::SelectedMacro() const { return FLibrary.At(lbMacroses->currentRow()); }

TRecordedMacro* TFrmMain::SelectedMacroOrSay() {
  TRecordedMacro* Macro = SelectedMacro();
  if (!Macro)
    FPlatform.Dialogs.MessageDlg(Translate(QStringLiteral("Please select a macro first.")),
                                 TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
  return Macro;
}

void TFrmMain::bRenameClick() {
  // The macro of a running session is left alone until it ends.
  if (FSession->IsRunning() || FPlayer->IsPlaying()) return;
  TRecordedMacro* Macro = SelectedMacroOrSay();
  if (!Macro) return;
  QString Entered = Macro->Name();
  if (!FPlatform.Dialogs.InputQuery(Translate(QStringLiteral("Rename macro")),
                                    Translate(QStringLiteral("Enter new macro name:")), Entered))
    return;
  switch (FLibrary.Rename(*Macro, Entered)) {
    case TRenameResult::rnEmptyName:
      FPlatform.Dialogs.MessageDlg(Translate(QStringLiteral("Macro name cannot be empty.")),
                                   TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
      return;
    case TRenameResult::rnUnchanged:
      return;
    case TRenameResult::rnTaken:
      FPlatform.Dialogs.MessageDlg(
          Translate(QStringLiteral("A macro file with this name already exists.")),
          TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
      return;
    case TRenameResult::rnRenamed:
      break;
  }
  RefreshMacroList();
  SelectByName(lbMacroses, Macro->Name());
  SetStatus(Translate(QStringLiteral("Macro renamed.")));
}

void TFrmMain::bRemoveClick() {
  // Playback holds the selected macro; it stays until the session ends.
  if (FSession->IsRunning() || FPlayer->IsPlaying()) return;
  const TRecordedMacro* Macro = SelectedMacro();
  if (!Macro) return;
  if (FPlatform.Dialogs.MessageDlg(Translate(QStringLiteral("Delete selected macro?")),
                                   TMsgDlgType::mtConfirmation,
                                   TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
    return;
  // The confirmation box handles events: a recording saved meanwhile has
  // moved the selection to itself, so the macro asked about is the one
  // removed.
  FLibrary.Remove(*Macro);
  RefreshMacroList();
  SetStatus(Translate(QStringLiteral("Selected macro removed.")));
}
