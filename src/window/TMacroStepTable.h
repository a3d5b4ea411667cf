#pragma once
#include <QAbstractTableModel>

#include "macros/TMacroSteps.h"

class TKeyNames;

// The macro editor's list: one row per step of a TMacroSteps, read straight
// from it (no copy per row, so a large recording opens at once), and edits
// of its cells made as undoable edits of the steps.
class TMacroStepTable : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { tcStep, tcButton, tcX, tcY, tcWait, tcHold, tcCount };

  explicit TMacroStepTable(TMacroSteps& ASteps, QObject* AParent = nullptr);
  ~TMacroStepTable() override;

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;

  // The kinds a step of this kind may become in the kind column.
  static bool HasPosition(TStepKind AKind);
  static bool HasButton(TStepKind AKind);
  static QString KindText(const TMacroStep& AStep);
  static QString ButtonText(std::int32_t AButton);
  // The button column of an event the editor shows but does not edit: a
  // key's name (AKeyNames for keys outside the fixed names) or a wheel's
  // amount; empty for any other step.
  static QString EventText(const TMacroStep& AStep, TKeyNames* AKeyNames);
  // Names of keys for the button column; none: the fixed names only.
  void SetKeyNames(TKeyNames* AKeyNames) { FKeyNames = AKeyNames; }
  // The kinds offered in the step column's editor, in its order.
  static const std::vector<TStepKind>& EditableKinds();

 private:
  TMacroSteps& FSteps;
  TKeyNames* FKeyNames = nullptr;
};

#include <QStyledItemDelegate>

// Choices for the step and button columns, the other cells edited as text.
class TMacroStepDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                        const QModelIndex& AIndex) const override;
  void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override;
  void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                    const QModelIndex& AIndex) const override;
};
