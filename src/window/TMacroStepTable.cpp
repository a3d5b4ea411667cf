/*
 * Presents the steps of a macro as a Qt table model and supplies the editors for its cells. The
 * model holds no rows of its own: data, flags and setData read the step at the index's row, and
 * the callbacks set on the steps become the begin, end and dataChanged notices that views rely on.
 * An edit runs from the delegate's editor through setModelData to setData, which checks the value,
 * changes a copy of the step and hands it to the steps. For the step and button columns the value
 * passed is a combo box index, so the order of the choices is part of that contract.
 */
#include "window/TMacroStepTable.h"

#include <QComboBox>
#include <algorithm>

#include "hotkeys/HotkeyText.h"
#include "i18n/Translation.h"
#include "platform/TKeyNames.h"
#include "platform/keycodes/KeyPlaces.h"
#include "platform/keycodes/VirtualKeyCodes.h"

namespace {

// For a table without the layout's names: the fixed names, else none.
class TNoKeyNames : public TKeyNames {
 public:
  // An empty name makes EventText fall back on the key's number.
  QString KeyName(TKey) override { return {}; }
};

}  // namespace

TMacroStepTable::TMacroStepTable(TMacroSteps& ASteps, QObject* AParent)
    : QAbstractTableModel(AParent), FSteps(ASteps) {
  // Qt wants the begin call before the rows change and the end call after, so each structural
  // change is tied to a pair of callbacks; calling one without the other leaves views and
  // persistent indexes wrong.
  FSteps.OnResetting = [this] { beginResetModel(); };
  FSteps.OnReset = [this] { endResetModel(); };
  FSteps.OnRemoving = [this](std::size_t AFirst, std::size_t ACount) {
    // Qt takes the last row, not a count: 3 steps from row 4 are rows 4 to 6. A count of 0 would
    // give a last row before the first, so these callbacks need at least one step.
    beginRemoveRows({}, int(AFirst), int(AFirst + ACount - 1));
  };
  FSteps.OnRemoved = [this] { endRemoveRows(); };
  FSteps.OnInserting = [this](std::size_t AFirst, std::size_t ACount) {
    beginInsertRows({}, int(AFirst), int(AFirst + ACount - 1));
  };
  FSteps.OnInserted = [this] { endInsertRows(); };
  FSteps.OnChanged = [this](std::size_t AFirst, std::size_t ACount) {
    // The whole row is announced, since a new kind also changes what the button and hold cells
    // show and whether they can be edited.
    emit dataChanged(index(int(AFirst), 0), index(int(AFirst + ACount - 1), tcCount - 1));
  };
}

// The callbacks capture this table, and the steps are only referenced and may live longer, so they
// are emptied before the table goes.
TMacroStepTable::~TMacroStepTable() {
  FSteps.OnResetting = FSteps.OnReset = FSteps.OnRemoved = FSteps.OnInserted = nullptr;
  FSteps.OnRemoving = FSteps.OnInserting = FSteps.OnChanged = nullptr;
}

int TMacroStepTable::rowCount(const QModelIndex& AParent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return AParent.isValid() ? 0 : int(FSteps.Count());
}

int TMacroStepTable::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : tcCount;
}

// Besides the X and Y cells this decides whether the kind may be changed: the kinds it accepts are
// those listed in EditableKinds, and the two have to stay in agreement.
bool TMacroStepTable::HasPosition(TStepKind AKind) {
  return AKind != TStepKind::skWait && AKind != TStepKind::skMoves && AKind != TStepKind::skOther;
}

bool TMacroStepTable::HasButton(TStepKind AKind) {
  switch (AKind) {
    case TStepKind::skPress:
    case TStepKind::skRelease:
    case TStepKind::skClick:
    case TStepKind::skDoubleClick:
    case TStepKind::skHold:
      return true;
    default:
      return false;
  }
}

// The position in this list is the number the step column's editor hands to setData; both read it
// from here, so a reordering carries through to both.
const std::vector<TStepKind>& TMacroStepTable::EditableKinds() {
  static const std::vector<TStepKind> Kinds = {
      TStepKind::skClick, TStepKind::skDoubleClick, TStepKind::skHold,
      TStepKind::skPress, TStepKind::skRelease,     TStepKind::skMove};
  return Kinds;
}

QString TMacroStepTable::KindText(const TMacroStep& AStep) {
  switch (AStep.Kind) {
    case TStepKind::skMove:
      return Translate(QStringLiteral("Move"));
    case TStepKind::skMoves:
      // One row stands for a whole run of pointer moves, told by its number of points: 12 points
      // read "12 moves".
      return FormatText(Translate(QStringLiteral("%s moves")),
                        {QString::number(AStep.Points.size())});
    case TStepKind::skPress:
      return Translate(QStringLiteral("Press"));
    case TStepKind::skRelease:
      return Translate(QStringLiteral("Release"));
    case TStepKind::skClick:
      return Translate(QStringLiteral("Click"));
    case TStepKind::skDoubleClick:
      return Translate(QStringLiteral("Double click"));
    case TStepKind::skHold:
      return Translate(QStringLiteral("Hold"));
    case TStepKind::skWait:
      return Translate(QStringLiteral("Wait"));
    case TStepKind::skOther:
      switch (AStep.OtherKind) {
        case mekKeyDown:
          return Translate(QStringLiteral("Key down"));
        case mekKeyUp:
          return Translate(QStringLiteral("Key up"));
        case mekWheel:
          return Translate(QStringLiteral("Wheel"));
        case mekHWheel:
          return Translate(QStringLiteral("Horizontal wheel"));
        default:
          // A number with no case here is still shown, so the step does not look blank.
          return FormatText(Translate(QStringLiteral("Unknown event %s")),
                            {QString::number(AStep.OtherKind)});
      }
  }
  return {};
}

QString TMacroStepTable::ButtonText(std::int32_t AButton) {
  switch (AButton) {
    case 0:
      return Translate(QStringLiteral("Left"));
    case 1:
      return Translate(QStringLiteral("Right"));
    case 2:
      return Translate(QStringLiteral("Middle"));
    default:
      // Buttons past the three named ones show their number, such as "3".
      return QString::number(AButton);
  }
}

QString TMacroStepTable::EventText(const TMacroStep& AStep, TKeyNames* AKeyNames) {
  if (AStep.Kind != TStepKind::skOther) return {};
  switch (AStep.OtherKind) {
    case mekKeyDown:
    case mekKeyUp: {
      // For key events Button holds a key code. The range is checked before the cast to TKeyCode,
      // since a cut-off number could name a different key; 70000 becomes keyNone and reads "Key
      // 70000".
      const TKey Key = AStep.Button >= 0 && AStep.Button <= 0xFFFF
                           ? KeyFromKeyCode(TKeyCode(AStep.Button))
                           : TKey::keyNone;
      TNoKeyNames NoNames;
      const QString Name =
          Key == TKey::keyNone ? QString()
                               : HotkeyToText(VkFromKey(Key), 0, AKeyNames ? *AKeyNames : NoNames);
      // A place with no name of ours: its number, so the step still says
      // which key it is.
      return Name.isEmpty() ? FormatText(Translate(QStringLiteral("Key %s")),
                                         {QString::number(AStep.Button)})
                            : Name;
    }
    case mekWheel:
    case mekHWheel:
      // In 1/120 of a notch; the sign says the way (up or right positive).
      return AStep.Button > 0 ? QStringLiteral("+") + QString::number(AStep.Button)
                              : QString::number(AStep.Button);
    default:
      return {};
  }
}

QVariant TMacroStepTable::data(const QModelIndex& AIndex, int ARole) const {
  // The row is checked against the steps as they are now, as an index may be older than the last
  // change.
  if (!AIndex.isValid() || std::size_t(AIndex.row()) >= FSteps.Count()) return {};
  const TMacroStep& Step = FSteps.At(std::size_t(AIndex.row()));
  const bool Edit = ARole == Qt::EditRole;
  if (ARole != Qt::DisplayRole && !Edit) {
    // Relies on the column order of TColumn: X and all after it hold numbers and are aligned
    // right, the step and button columns keep the default.
    if (ARole == Qt::TextAlignmentRole && AIndex.column() >= tcX)
      return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  switch (AIndex.column()) {
    case tcStep:
      return KindText(Step);
    case tcButton:
      if (Step.Kind == TStepKind::skOther) return Edit ? QVariant() : EventText(Step, FKeyNames);
      if (!HasButton(Step.Kind)) return {};
      // The edit value is the bare button number, which setEditorData uses as the combo box index;
      // the display value is its name.
      return Edit ? QVariant(Step.Button) : QVariant(ButtonText(Step.Button));
    case tcX:
      return Step.Kind == TStepKind::skWait ? QVariant() : QVariant(Step.X);
    case tcY:
      return Step.Kind == TStepKind::skWait ? QVariant() : QVariant(Step.Y);
    case tcWait:
      return QVariant::fromValue<qlonglong>(Step.WaitMs);
    case tcHold:
      // A run of moves has no hold, so the cell shows the time within the run, for reading only.
      if (Step.Kind == TStepKind::skMoves)
        return Edit ? QVariant() : QVariant::fromValue<qlonglong>(Step.InnerMs());
      if (Step.Kind != TStepKind::skClick && Step.Kind != TStepKind::skDoubleClick &&
          Step.Kind != TStepKind::skHold)
        return {};
      // HoldMs means something for these three kinds only; other steps leave the cell empty even
      // if a value from an earlier kind is still stored.
      return QVariant::fromValue<qlonglong>(Step.HoldMs);
  }
  return {};
}

QVariant TMacroStepTable::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (ARole != Qt::DisplayRole) return {};
  // Rows count from 0 and the steps shown from 1.
  if (AOrientation == Qt::Vertical) return ASection + 1;
  switch (ASection) {
    case tcStep:
      return Translate(QStringLiteral("Step"));
    case tcButton:
      return Translate(QStringLiteral("Button"));
    case tcX:
      return QStringLiteral("X");
    case tcY:
      return QStringLiteral("Y");
    case tcWait:
      return Translate(QStringLiteral("Wait (ms)"));
    case tcHold:
      return Translate(QStringLiteral("Hold (ms)"));
  }
  return {};
}

Qt::ItemFlags TMacroStepTable::flags(const QModelIndex& AIndex) const {
  Qt::ItemFlags Flags = QAbstractTableModel::flags(AIndex);
  if (!AIndex.isValid() || std::size_t(AIndex.row()) >= FSteps.Count()) return Flags;
  const TMacroStep& Step = FSteps.At(std::size_t(AIndex.row()));
  bool Editable = false;
  switch (AIndex.column()) {
    case tcStep:
      Editable = HasPosition(Step.Kind);
      break;
    case tcButton:
      Editable = HasButton(Step.Kind);
      break;
    case tcX:
    case tcY:
      Editable = HasPosition(Step.Kind);
      break;
    case tcWait:
      // The wait can be changed for every kind, runs of moves and key or wheel events included.
      Editable = true;
      break;
    case tcHold:
      Editable = Step.Kind == TStepKind::skClick || Step.Kind == TStepKind::skDoubleClick ||
                 Step.Kind == TStepKind::skHold;
      break;
  }
  return Editable ? Flags | Qt::ItemIsEditable : Flags;
}

bool TMacroStepTable::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  // The flags test also turns away an invalid index or a row past the end, as neither gets the
  // editable flag, so At below has a valid row.
  if (ARole != Qt::EditRole || !(flags(AIndex) & Qt::ItemIsEditable)) return false;
  // Work goes on in a copy: a refused value leaves the macro untouched, and an accepted one
  // reaches it through Set alone.
  TMacroStep Step = FSteps.At(std::size_t(AIndex.row()));
  bool Ok = false;
  const qlonglong Value = AValue.toLongLong(&Ok);
  // Each column takes a whole number, so text such as "abc" is refused here for all of them.
  if (!Ok) return false;
  switch (AIndex.column()) {
    case tcStep: {
      // The step column's editor gives the index into EditableKinds.
      if (Value < 0 || std::size_t(Value) >= EditableKinds().size()) return false;
      Step.Kind = EditableKinds()[std::size_t(Value)];
      // A move carries no button and gets -1. Going the other way, a button MacroButton does not
      // accept becomes 0 (Left), while an accepted one is kept: a right Click turned into a Hold
      // stays right. Position and times carry over.
      if (Step.Kind == TStepKind::skMove)
        Step.Button = -1;
      else if (!MacroButton(Step.Button))
        Step.Button = 0;
      break;
    }
    case tcButton:
      // The three buttons the combo box offers; this also refuses the -1 of a combo box with
      // nothing chosen.
      if (Value < 0 || Value > 2) return false;
      Step.Button = std::int32_t(Value);
      break;
    case tcX:
    case tcY:
      // Checked in 64 bits before narrowing, or a large number would wrap to some other
      // coordinate. Negative coordinates are accepted.
      if (Value < INT32_MIN || Value > INT32_MAX) return false;
      (AIndex.column() == tcX ? Step.X : Step.Y) = std::int32_t(Value);
      break;
    case tcWait:
    case tcHold:
      // Times run from 0 to 4294967295 ms; anything outside is refused rather than cut to fit.
      if (Value < 0 || Value > qlonglong(UINT32_MAX)) return false;
      (AIndex.column() == tcWait ? Step.WaitMs : Step.HoldMs) = Value;
      break;
  }
  // No dataChanged is emitted here; that is left to the OnChanged callback, which serves other
  // changes of the steps as well.
  FSteps.Set(std::size_t(AIndex.row()), std::move(Step));
  return true;
}

QWidget* TMacroStepDelegate::createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                                          const QModelIndex& AIndex) const {
  if (AIndex.column() == TMacroStepTable::tcStep) {
    auto* Combo = new QComboBox(AParent);
    for (TStepKind Kind : TMacroStepTable::EditableKinds()) {
      // KindText takes a step, so a blank one carries the kind; none of the editable kinds reads
      // more than that.
      TMacroStep Sample;
      Sample.Kind = Kind;
      Combo->addItem(TMacroStepTable::KindText(Sample));
    }
    return Combo;
  }
  if (AIndex.column() == TMacroStepTable::tcButton) {
    auto* Combo = new QComboBox(AParent);
    // Added from 0 up, so the index of an item is the button number itself.
    for (int Button = 0; Button < 3; ++Button) Combo->addItem(TMacroStepTable::ButtonText(Button));
    return Combo;
  }
  return QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
}

void TMacroStepDelegate::setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const {
  // The combo boxes come from createEditor for the step and button columns; any other editor is
  // Qt's own and is left to the base class.
  auto* Combo = qobject_cast<QComboBox*>(AEditor);
  if (!Combo) {
    QStyledItemDelegate::setEditorData(AEditor, AIndex);
    return;
  }
  if (AIndex.column() == TMacroStepTable::tcButton) {
    // A button above 2 has no item, so nothing is chosen; committing then sends -1, which setData
    // refuses, and the step keeps its button.
    Combo->setCurrentIndex(AIndex.data(Qt::EditRole).toInt());
    return;
  }
  // The step column gives its text for the edit role too, so the item is found by the text shown,
  // which KindText made for both. A text not found falls back to the first item.
  const QString Shown = AIndex.data(Qt::DisplayRole).toString();
  Combo->setCurrentIndex(std::max(0, Combo->findText(Shown)));
}

void TMacroStepDelegate::setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                                      const QModelIndex& AIndex) const {
  if (auto* Combo = qobject_cast<QComboBox*>(AEditor)) {
    // The index is sent, not the item's text, because setData reads a number.
    AModel->setData(AIndex, Combo->currentIndex(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
}
