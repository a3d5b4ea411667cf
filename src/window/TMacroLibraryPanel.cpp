/*
 * Keeps a list widget in step with a macro library and carries out renaming and removing on it.
 * Row N of the list stands for macro N of the library, so the selection is turned into a macro by
 * its row alone, and a change in the library's order or size has to be followed by Refresh.
 * Refresh rebuilds the rows and finds the old selection again by the plain name kept in each
 * entry. Rename and Remove ask through the dialogs, change the library, refresh the list and
 * report through the SetStatus action.
 */
#include "window/TMacroLibraryPanel.h"

#include <QListWidget>
#include <QPushButton>

#include "i18n/Translation.h"
#include "macros/TMacroLibrary.h"
#include "platform/TDialogs.h"
#include "window/FixedControls.h"

namespace {

QPushButton* MakeButton(QWidget& AParent, const char* AName, const QString& ACaption,
                        QRect AGeometry) {
  QPushButton* Button = MakeFixedButton(&AParent, AName, ACaption, AGeometry);
  // Stays disabled until SetEnabled turns the buttons and the list on together.
  Button->setEnabled(false);
  return Button;
}

// By the plain name: the text shown may carry a mark.
void SelectByName(QListWidget* AList, const QString& AName) {
  for (int I = 0; I < AList->count(); ++I)
    if (AList->item(I)->data(Qt::UserRole).toString().compare(AName, Qt::CaseInsensitive) == 0) {
      AList->setCurrentRow(I);
      return;
    }
  // With no match the selection is cleared, so the row that happened to be current is not taken
  // for the macro looked for.
  AList->setCurrentRow(-1);
}

}  // namespace

TMacroLibraryPanel::TMacroLibraryPanel(QWidget& AGroup, TMacroLibrary& ALibrary, TDialogs& ADialogs,
                                       TMacroLibraryPanelActions AActions)
    : FLibrary(ALibrary),
      FDialogs(ADialogs),
      FActions(std::move(AActions)),
      FRemove(MakeButton(AGroup, "bRemove", QStringLiteral("Remove"), {94, 188, 80, 27})),
      FRename(MakeButton(AGroup, "bRename", QStringLiteral("Rename"), {178, 188, 80, 27})),
      // Between the buttons and the list: the keyboard check box, the
      // editor's buttons and the speed.
      FList(MakeFixed<QListWidget>(&AGroup, "lbMacroses", {10, 304, 248, 118})) {
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  // Lets the view measure one entry and use that size for the rest, which holds because each entry
  // is a single line of text.
  FList->setUniformItemSizes(true);
  FList->setEnabled(false);
}

void TMacroLibraryPanel::Load(const QString& AFolder) {
  FLibrary.Load(AFolder);
  Refresh();
  const int Count = FList->count();
  // Overrides whatever Refresh kept. With 5 macros a pending row of 3 is selected, while 7 is out
  // of range and row 0 is taken; an empty list keeps no selection.
  if (FPendingRow >= 0 && FPendingRow < Count)
    FList->setCurrentRow(FPendingRow);
  else if (Count > 0)
    FList->setCurrentRow(0);
  // Used up even when it did not fit, so a later Load starts at the first row unless SetPendingRow
  // is called again.
  FPendingRow = -1;
}

void TMacroLibraryPanel::Refresh() {
  const QListWidgetItem* Current = FList->currentRow() >= 0 ? FList->currentItem() : nullptr;
  // Copied before clear(), which deletes the items and would leave Current dangling.
  const QString Remembered = Current ? Current->data(Qt::UserRole).toString() : QString();
  FList->setUpdatesEnabled(false);
  FList->clear();
  for (int Row = 0; Row < int(FLibrary.Macros().size()); ++Row) {
    // ShowItem fills an existing entry, so an empty one is added first.
    FList->addItem(QString());
    ShowItem(Row);
  }
  FList->setUpdatesEnabled(true);
  if (Remembered.isEmpty())
    FList->setCurrentRow(-1);
  else
    SelectByName(FList, Remembered);
}

TRecordedMacro* TMacroLibraryPanel::Selected() const { return FLibrary.At(FList->currentRow()); }

TRecordedMacro* TMacroLibraryPanel::SelectedOrSay() {
  TRecordedMacro* Macro = Selected();
  if (!Macro)
    FDialogs.MessageDlg(Translate(QStringLiteral("Please select a macro first.")),
                        TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
  return Macro;
}

// A macro that is not in the library leaves the selection as it was.
void TMacroLibraryPanel::Select(const TRecordedMacro* AMacro) {
  for (int I = 0; I < FList->count(); ++I)
    if (FLibrary.At(I) == AMacro) FList->setCurrentRow(I);
}

// On an empty list this gives row -1, which means no selection.
void TMacroLibraryPanel::SelectLast() { FList->setCurrentRow(FList->count() - 1); }

int TMacroLibraryPanel::SelectedRow() const { return FList->currentRow(); }

void TMacroLibraryPanel::Rename() {
  // The macro of a running session is left alone until it ends.
  if (FActions.IsBusy()) return;
  TRecordedMacro* Macro = SelectedOrSay();
  if (!Macro) return;
  // The question opens with the present name, so accepting it untouched is a rename to the same
  // name.
  QString Entered = Macro->Name();
  if (!FDialogs.InputQuery(Translate(QStringLiteral("Rename macro")),
                           Translate(QStringLiteral("Enter new macro name:")), Entered))
    return;
  switch (FLibrary.Rename(*Macro, Entered)) {
    case TRenameResult::rnEmptyName:
      FDialogs.MessageDlg(Translate(QStringLiteral("Macro name cannot be empty.")),
                          TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
      return;
    case TRenameResult::rnUnchanged:
      return;
    case TRenameResult::rnTaken:
      FDialogs.MessageDlg(Translate(QStringLiteral("A macro file with this name already exists.")),
                          TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
      return;
    case TRenameResult::rnRenamed:
      break;
  }
  Refresh();
  // Refresh looked for the old name, which the entry no longer carries, so the renamed macro has
  // to be selected by its new one.
  SelectByName(FList, Macro->Name());
  FActions.SetStatus(Translate(QStringLiteral("Macro renamed.")));
}

void TMacroLibraryPanel::Remove() {
  // Playback holds the selected macro; it stays until the session ends.
  if (FActions.IsBusy()) return;
  const TRecordedMacro* Macro = Selected();
  // Without a selection this ends silently, where Rename asks the user to select a macro.
  if (!Macro) return;
  if (FDialogs.MessageDlg(Translate(QStringLiteral("Delete selected macro?")),
                          TMsgDlgType::mtConfirmation,
                          TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
    return;
  // The confirmation box handles events: a recording saved meanwhile has
  // moved the selection to itself, so the macro asked about is the one
  // removed.
  FLibrary.Remove(*Macro);
  // If the removed macro was still selected, its name is no longer found and the list is left
  // without a selection.
  Refresh();
  FActions.SetStatus(Translate(QStringLiteral("Selected macro removed.")));
}

void TMacroLibraryPanel::ShowItem(int ARow) {
  QListWidgetItem* Item = FList->item(ARow);
  const TRecordedMacro* Macro = FLibrary.At(ARow);
  if (!Item || !Macro) return;
  // The plain name stays with the entry: finding an entry again goes by it.
  Item->setData(Qt::UserRole, Macro->Name());
  if (!MacroHoldsKeys(*Macro)) {
    Item->setText(Macro->Name());
    Item->setToolTip(QString());
    // An entry may have been marked before and hold no keys now, so tooltip and accessible text
    // are cleared; an invalid value lets the shown text be read out instead.
    Item->setData(Qt::AccessibleTextRole, QVariant());
    return;
  }
  Item->setText(FormatText(Translate(QStringLiteral("%s (keys)")), {Macro->Name()}));
  Item->setToolTip(
      Translate(QStringLiteral("Holds recorded keys, which may include a typed password.")));
  Item->setData(
      Qt::AccessibleTextRole,
      FormatText(
          Translate(QStringLiteral("%s, holds recorded keys, which may include a typed password")),
          {Macro->Name()}));
}

// Rewrites the entries in place, so rows and selection stay; enough when only the marks or the
// language changed, but not when macros were added or removed.
void TMacroLibraryPanel::ShowItems() {
  for (int Row = 0; Row < FList->count(); ++Row) ShowItem(Row);
}

void TMacroLibraryPanel::SetEnabled(bool AEnabled) {
  FRemove->setEnabled(AEnabled);
  FRename->setEnabled(AEnabled);
  FList->setEnabled(AEnabled);
}

// The "(keys)" marks in the list are not touched here; ShowItems renews them.
void TMacroLibraryPanel::TranslateTexts(const QString& AListName) {
  FRemove->setText(Translate(QStringLiteral("Remove")));
  FRename->setText(Translate(QStringLiteral("Rename")));
  FList->setAccessibleName(AListName);
}
