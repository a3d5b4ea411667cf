#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "macros/RecordedMacro.h"
#include "macros/TMacroSteps.h"
#include "window/TPickAction.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableView;
class TKeyNames;
class TMacroStepTable;
class TSpinEdit;

// The macro editor: a macro as a list of steps to edit, extend by picked
// points (a click sequence) and save in the recorder's format. Cancel
// leaves the file as it was.
class TfrmMacroEditor : public QDialog {
  Q_OBJECT

 public:
  TfrmMacroEditor(TPointer& APointer, TClock& AClock, QWidget* AParent = nullptr);
  ~TfrmMacroEditor() override;

  // The macro to edit: its name and file are kept for the save; an empty
  // macro with no file for a new one.
  void Edit(const TRecordedMacro& AMacro);
  TMacroSteps& Steps() { return FSteps; }
  // The keyboard layout's names of recorded keys outside the fixed names.
  void SetKeyNames(TKeyNames* AKeyNames);
  bool IsPicking() const { return FPick->IsCounting(); }
  // The pick hotkey: the pointer at once, for the pick under way (or for
  // a new point).
  void PickNow();

  // Writes the edited macro; throws EKivoError when it cannot, and the
  // editor stays open.
  std::function<void(TRecordedMacro& AEdited)> OnSave;
  std::function<void(const QString& AText)> OnError;

  // The rows selected, as one range from the first to the last.
  std::pair<std::size_t, std::size_t> SelectedRange() const;
  void SelectRows(std::size_t AFirst, std::size_t ACount);

  QTableView* tvSteps = nullptr;
  QPushButton* btnAddPoint = nullptr;
  QComboBox* cbPointKind = nullptr;
  QComboBox* cbPointButton = nullptr;
  QLabel* lblPointWait = nullptr;
  TSpinEdit* sePointWait = nullptr;
  QPushButton* btnAddWait = nullptr;
  QPushButton* btnPickStep = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnDuplicate = nullptr;
  QPushButton* btnUp = nullptr;
  QPushButton* btnDown = nullptr;
  QPushButton* btnExpand = nullptr;
  QLabel* lblFactor = nullptr;
  QDoubleSpinBox* seFactor = nullptr;
  QPushButton* btnScale = nullptr;
  QPushButton* btnUndo = nullptr;
  QPushButton* btnRedo = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  enum class TPickFor { pfNewPoint, pfStep };
  void CreateControls();
  void TranslateControls();
  void StartPick(TPickFor AFor);
  void Picked(TPoint APoint);
  void AddPoint(TPoint APoint);
  void ShiftSelection(int ADelta);
  void Save();
  void UpdateButtons();

  TMacroSteps FSteps;
  TMacroStepTable* FTable = nullptr;
  std::unique_ptr<TPickAction> FPick;
  TPickFor FPickFor = TPickFor::pfNewPoint;
  std::size_t FPickRow = 0;
  TRecordedMacro FOriginal;  // name, file and duration of what is edited
};
