#pragma once
// The macro library as the window shows it: the list (lbMacroses) with its
// selection, and the Remove and Rename buttons with their questions and
// answers. The library itself stays with the window, which plays, records
// and edits its macros.
#include <QString>
#include <functional>

class QListWidget;
class QPushButton;
class QWidget;
class TDialogs;
class TMacroLibrary;
class TRecordedMacro;

struct TMacroLibraryPanelActions {
  // A session or a playback runs: its macro is left alone until it ends.
  std::function<bool()> IsBusy;
  std::function<void(const QString&)> SetStatus;
};

class TMacroLibraryPanel {
 public:
  // The buttons and the list on AGroup, made now (in this order) so they
  // take their places in the tab order; all disabled until the macro target
  // is chosen.
  TMacroLibraryPanel(QWidget& AGroup, TMacroLibrary& ALibrary, TDialogs& ADialogs,
                     TMacroLibraryPanelActions AActions);

  QListWidget& List() const { return *FList; }
  QPushButton& RemoveButton() const { return *FRemove; }
  QPushButton& RenameButton() const { return *FRename; }

  // Loads AFolder and selects the row stored for it (or the first).
  void Load(const QString& AFolder);
  // The list again from the library, the selected macro kept by name.
  void Refresh();
  TRecordedMacro* Selected() const;
  // The selected macro; none, and the user asked to select one first.
  TRecordedMacro* SelectedOrSay();
  void Select(const TRecordedMacro* AMacro);
  void SelectLast();
  int SelectedRow() const;
  // The row Load selects (the stored selection), once.
  void SetPendingRow(int ARow) { FPendingRow = ARow; }
  void Rename();
  void Remove();
  // The list entry of a macro: its name, marked when it holds keys.
  void ShowItem(int ARow);
  void ShowItems();
  void SetEnabled(bool AEnabled);
  // The captions in the current language; AListName names the list.
  void TranslateTexts(const QString& AListName);

 private:
  TMacroLibrary& FLibrary;
  TDialogs& FDialogs;
  TMacroLibraryPanelActions FActions;
  QPushButton* FRemove;
  QPushButton* FRename;
  QListWidget* FList;
  int FPendingRow = -1;
};
