/*
 * Edits a macro as a table of steps held in FSteps, which the table model shows and the buttons
 * change. Edit loads the steps and Save writes them into a fresh macro that it hands to OnSave. A
 * screen pick runs through FPick: StartPick notes what the point is for, and Picked later either
 * appends a step or moves an existing one. Edits, selection changes and the start or end of a pick
 * all lead to UpdateButtons, which decides what may be pressed.
 */
#include "window/TfrmMacroEditor.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "platform/EKivoError.h"
#include "widgets/TSpinEdit.h"
#include "window/TMacroStepTable.h"

namespace {

// A new point's kinds in the order of the kind box.
const TStepKind PointKinds[] = {TStepKind::skClick, TStepKind::skDoubleClick, TStepKind::skHold};
// How long a newly added hold step keeps the button down; other kinds get 0.
constexpr std::int64_t HoldStepMs = 500;

// Returns the control with its own type, so creating, naming and assigning it fit in one
// expression.
template <class T>
T* Named(T* AControl, const char* AName) {
  AControl->setObjectName(QString::fromLatin1(AName));
  return AControl;
}

// In a dialog Qt makes push buttons auto-default, and Enter in a spin box or table cell could then
// press one of them.
QPushButton* MakeButton(QWidget* AParent, const char* AName) {
  auto* Button = Named(new QPushButton(AParent), AName);
  Button->setAutoDefault(false);
  return Button;
}

}  // namespace

// The controls come first because the callbacks, the captions and UpdateButtons all use them.
// FPick is made even earlier, in the initialiser list, since the last two ask it whether picking
// is available.
TfrmMacroEditor::TfrmMacroEditor(TPointer& APointer, TClock& AClock, QWidget* AParent)
    : QDialog(AParent), FPick(std::make_unique<TPickAction>(APointer, AClock)) {
  setObjectName(QStringLiteral("frmMacroEditor"));
  CreateControls();
  FPick->OnStatus = [this](const QString& AText) { lblStatus->setText(AText); };
  FPick->OnPicked = [this](TPoint APoint) { Picked(APoint); };
  FPick->OnCountingChanged = [this](bool) { UpdateButtons(); };
  FSteps.OnEdited = [this] { UpdateButtons(); };
  TranslateControls();
  UpdateButtons();
}

TfrmMacroEditor::~TfrmMacroEditor() {
  // The table goes with the dialog's children; the steps must not call it.
  FSteps.OnEdited = nullptr;
  // The view goes before its model, and both while FSteps still lives. Left to the QDialog base
  // they would be deleted only after the members, FSteps among them, were gone.
  delete tvSteps;
  delete FTable;
}

void TfrmMacroEditor::SetKeyNames(TKeyNames* AKeyNames) { FTable->SetKeyNames(AKeyNames); }

// Lays out the table, three rows of tools, the status line and the closing buttons without
// captions, which TranslateControls adds. Controls are made in reading order because the tab order
// follows it.
void TfrmMacroEditor::CreateControls() {
  resize(620, 520);
  auto* Layout = new QVBoxLayout(this);
  FTable = new TMacroStepTable(FSteps, this);
  tvSteps = Named(new QTableView(this), "tvSteps");
  tvSteps->setModel(FTable);
  // setItemDelegate does not take ownership, so the view is made the delegate's parent to have it
  // deleted.
  tvSteps->setItemDelegate(new TMacroStepDelegate(tvSteps));
  tvSteps->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Matches SelectedRange, which reports one unbroken block of rows.
  tvSteps->setSelectionMode(QAbstractItemView::ContiguousSelection);
  tvSteps->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  // Every row as high as the next: nothing is measured per row, so a large
  // recording opens and scrolls at once.
  tvSteps->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tvSteps->verticalHeader()->setDefaultSectionSize(tvSteps->fontMetrics().height() + 6);
  tvSteps->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  tvSteps->horizontalHeader()->setStretchLastSection(true);
  tvSteps->setColumnWidth(TMacroStepTable::tcStep, 150);
  for (int Column : {TMacroStepTable::tcButton, TMacroStepTable::tcX, TMacroStepTable::tcY})
    tvSteps->setColumnWidth(Column, 70);
  tvSteps->setColumnWidth(TMacroStepTable::tcWait, 90);
  tvSteps->setWordWrap(false);
  Layout->addWidget(tvSteps, 1);

  auto Row = [this, Layout] {
    auto* Line = new QHBoxLayout;
    Layout->addLayout(Line);
    return Line;
  };
  QHBoxLayout* Points = Row();
  btnAddPoint = MakeButton(this, "btnAddPoint");
  cbPointKind = Named(new QComboBox(this), "cbPointKind");
  cbPointButton = Named(new QComboBox(this), "cbPointButton");
  lblPointWait = Named(new QLabel(this), "lblPointWait");
  sePointWait = Named(new TSpinEdit(this), "sePointWait");
  // From no wait up to one hour, in milliseconds.
  sePointWait->SetRange(0, 3'600'000);
  sePointWait->SetValue(500);
  lblPointWait->setBuddy(sePointWait);
  btnAddWait = MakeButton(this, "btnAddWait");
  for (QWidget* Control : std::initializer_list<QWidget*>{btnAddPoint, cbPointKind, cbPointButton,
                                                          lblPointWait, sePointWait, btnAddWait})
    Points->addWidget(Control);
  Points->addStretch();

  QHBoxLayout* Edits = Row();
  btnPickStep = MakeButton(this, "btnPickStep");
  btnDelete = MakeButton(this, "btnDelete");
  btnDuplicate = MakeButton(this, "btnDuplicate");
  btnUp = MakeButton(this, "btnUp");
  btnDown = MakeButton(this, "btnDown");
  btnExpand = MakeButton(this, "btnExpand");
  for (QWidget* Control : std::initializer_list<QWidget*>{btnPickStep, btnDelete, btnDuplicate,
                                                          btnUp, btnDown, btnExpand})
    Edits->addWidget(Control);
  Edits->addStretch();

  QHBoxLayout* Range = Row();
  lblFactor = Named(new QLabel(this), "lblFactor");
  seFactor = Named(new QDoubleSpinBox(this), "seFactor");
  seFactor->setRange(0.0, 100.0);
  seFactor->setDecimals(2);
  seFactor->setSingleStep(0.1);
  seFactor->setValue(0.5);
  lblFactor->setBuddy(seFactor);
  btnScale = MakeButton(this, "btnScale");
  btnUndo = MakeButton(this, "btnUndo");
  btnRedo = MakeButton(this, "btnRedo");
  btnUndo->setShortcut(QKeySequence::Undo);
  btnRedo->setShortcut(QKeySequence::Redo);
  for (QWidget* Control :
       std::initializer_list<QWidget*>{lblFactor, seFactor, btnScale, btnUndo, btnRedo})
    Range->addWidget(Control);
  Range->addStretch();

  lblStatus = Named(new QLabel(this), "lblStatus");
  Layout->addWidget(lblStatus);
  QHBoxLayout* Bottom = Row();
  Bottom->addStretch();
  btnSave = MakeButton(this, "btnSave");
  btnCancel = MakeButton(this, "btnCancel");
  Bottom->addWidget(btnSave);
  Bottom->addWidget(btnCancel);

  connect(btnAddPoint, &QPushButton::clicked, this, [this] { StartPick(TPickFor::pfNewPoint); });
  connect(btnPickStep, &QPushButton::clicked, this, [this] { StartPick(TPickFor::pfStep); });
  connect(btnAddWait, &QPushButton::clicked, this, [this] {
    const auto [First, Count] = SelectedRange();
    // The wait goes right behind the selection, or at the end without one: rows 2 to 4 give First
    // 2 and Count 3, so it becomes row 5.
    const std::size_t At = Count ? First + Count : FSteps.Count();
    FSteps.Insert(At, {TMacroStep::Wait(sePointWait->Value())});
    SelectRows(At, 1);
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    const auto [First, Count] = SelectedRange();
    FSteps.Remove(First, Count);
    // Selects the step that moved up into the gap, or the new last one: deleting rows 3 and 4 of
    // five leaves three steps, and min(3, 2) selects row 2. An emptied list has nothing to select.
    if (FSteps.Count()) SelectRows(std::min(First, FSteps.Count() - 1), 1);
  });
  connect(btnDuplicate, &QPushButton::clicked, this, [this] {
    const auto [First, Count] = SelectedRange();
    FSteps.Duplicate(First, Count);
    // Selects the rows right behind the originals, so duplicating rows 1 and 2 leaves 3 and 4
    // selected and a repeat works on those.
    if (Count) SelectRows(First + Count, Count);
  });
  connect(btnUp, &QPushButton::clicked, this, [this] { ShiftSelection(-1); });
  connect(btnDown, &QPushButton::clicked, this, [this] { ShiftSelection(+1); });
  connect(btnExpand, &QPushButton::clicked, this, [this] {
    const auto [First, Count] = SelectedRange();
    // Works on the first selected row; UpdateButtons offers it only for a single row of kind
    // skMoves.
    if (Count) FSteps.Expand(First);
  });
  connect(btnScale, &QPushButton::clicked, this, [this] {
    const auto [First, Count] = SelectedRange();
    FSteps.ScaleWaits(First, Count, seFactor->value());
  });
  connect(btnUndo, &QPushButton::clicked, this, [this] { FSteps.Undo(); });
  connect(btnRedo, &QPushButton::clicked, this, [this] { FSteps.Redo(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    // Ends a countdown under way, so that no point arrives after the dialog is dismissed.
    FPick->Cancel();
    reject();
  });
  // Must come after setModel, which gives the view a new selection model; a connection to an
  // earlier one would miss every change.
  connect(tvSteps->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateButtons(); });
}

void TfrmMacroEditor::TranslateControls() {
  const auto T = [](const char* AText) { return Translate(QString::fromUtf8(AText)); };
  setWindowTitle(T("Macro editor"));
  btnAddPoint->setText(T("Add point"));
  btnAddPoint->setToolTip(T("Pick a point on screen and add a click there after the wait."));
  // Refilling puts the box back on its first entry. The entries must stay in the order of
  // PointKinds, because AddPoint uses the box's index to look up the kind.
  cbPointKind->clear();
  for (TStepKind Kind : PointKinds) {
    TMacroStep Sample;
    Sample.Kind = Kind;
    cbPointKind->addItem(TMacroStepTable::KindText(Sample));
  }
  cbPointKind->setAccessibleName(T("Kind of the new point"));
  cbPointButton->clear();
  // The index in the box is the button number itself: AddPoint stores 0, 1 or 2 in the step
  // unchanged.
  for (int Button = 0; Button < 3; ++Button)
    cbPointButton->addItem(TMacroStepTable::ButtonText(Button));
  cbPointButton->setAccessibleName(T("Button of the new point"));
  lblPointWait->setText(T("Wait (ms)"));
  sePointWait->setAccessibleName(lblPointWait->text());
  btnAddWait->setText(T("Add wait"));
  btnPickStep->setText(T("Pick position"));
  btnPickStep->setToolTip(T("Pick the position of the selected step on screen."));
  btnDelete->setText(T("Delete"));
  btnDuplicate->setText(T("Duplicate"));
  btnUp->setText(T("Up"));
  btnDown->setText(T("Down"));
  btnExpand->setText(T("Expand moves"));
  lblFactor->setText(T("Factor"));
  seFactor->setAccessibleName(T("Factor for the waits of the selected steps"));
  btnScale->setText(T("Scale waits"));
  btnUndo->setText(T("Undo"));
  btnRedo->setText(T("Redo"));
  btnSave->setText(T("Save"));
  btnCancel->setText(T("Cancel"));
  tvSteps->setAccessibleName(T("Steps"));
  // Stays after the ordinary tooltips, which it replaces when the pointer cannot be read.
  if (!FPick->IsAvailable()) {
    for (QPushButton* Button : {btnAddPoint, btnPickStep}) Button->setToolTip(TPickAction::UnavailableText());
  }
}

// FOriginal takes only the description of the macro, not its events; those live in FSteps from
// here on. The status text counts steps and events, so it has to follow Load.
void TfrmMacroEditor::Edit(const TRecordedMacro& AMacro) {
  FOriginal.SetName(AMacro.Name());
  FOriginal.SetFileName(AMacro.FileName());
  FOriginal.SetDurationMs(AMacro.DurationMs());
  FSteps.Load(AMacro);
  lblStatus->setText(FormatText(Translate(QStringLiteral("%s steps, %s events")),
                                {QString::number(FSteps.Count()),
                                 QString::number(FSteps.EventCount())}));
  UpdateButtons();
}

// Gives the first row and the number of rows, or {0, 0} without a selection. Row 0 is a valid
// start too, so callers must test the count and not the first value.
std::pair<std::size_t, std::size_t> TfrmMacroEditor::SelectedRange() const {
  const QModelIndexList Rows = tvSteps->selectionModel()->selectedRows();
  if (Rows.isEmpty()) return {0, 0};
  int First = Rows.front().row(), Last = First;
  // Qt does not promise the rows in ascending order, hence the search for both ends: rows 4, 2, 3
  // give {2, 3}.
  for (const QModelIndex& Row : Rows) {
    First = std::min(First, Row.row());
    Last = std::max(Last, Row.row());
  }
  return {std::size_t(First), std::size_t(Last - First + 1)};
}

// Only the start is checked against the list, so callers pass a range that ends inside it.
void TfrmMacroEditor::SelectRows(std::size_t AFirst, std::size_t ACount) {
  if (ACount == 0 || AFirst >= FSteps.Count()) {
    tvSteps->clearSelection();
    return;
  }
  const QModelIndex Top = FTable->index(int(AFirst), 0);
  // Reaches to the last column because selectedRows, which SelectedRange reads, counts a row only
  // when all its columns are selected.
  const QModelIndex Bottom = FTable->index(int(AFirst + ACount - 1), TMacroStepTable::tcCount - 1);
  tvSteps->selectionModel()->select(QItemSelection(Top, Bottom),
                                    QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the keyboard position to the top row without disturbing the selection just
  // made.
  tvSteps->selectionModel()->setCurrentIndex(Top, QItemSelectionModel::NoUpdate);
  tvSteps->scrollTo(Top);
}

void TfrmMacroEditor::ShiftSelection(int ADelta) {
  const auto [First, Count] = SelectedRange();
  // The selection follows the steps only if Shift moved them. First is unsigned, so the sum is
  // done signed: 3 and -1 give row 2.
  if (FSteps.Shift(First, Count, ADelta)) SelectRows(std::size_t(std::int64_t(First) + ADelta), Count);
}

// For a step the row is remembered now, as the selection may be a different one when the point
// arrives. A missing selection or a step without a position ends the call before FPickFor changes.
void TfrmMacroEditor::StartPick(TPickFor AFor) {
  if (AFor == TPickFor::pfStep) {
    const auto [First, Count] = SelectedRange();
    if (!Count || !TMacroStepTable::HasPosition(FSteps.At(First).Kind)) return;
    FPickRow = First;
  }
  FPickFor = AFor;
  FPick->Start();
}

void TfrmMacroEditor::PickNow() {
  // With no countdown there is no pick to complete, and FPickFor may still hold the purpose of an
  // earlier one; without this line the point could overwrite that old step.
  if (!FPick->IsCounting()) FPickFor = TPickFor::pfNewPoint;
  FPick->PickNow();
}

void TfrmMacroEditor::Picked(TPoint APoint) {
  if (FPickFor == TPickFor::pfNewPoint) {
    AddPoint(APoint);
    return;
  }
  // The list may have become shorter since the pick began, so the remembered row is checked again.
  if (FPickRow >= FSteps.Count()) return;
  // Works on a copy and hands it back through Set, so X and Y change in one edit and the step's
  // other values are kept.
  TMacroStep Step = FSteps.At(FPickRow);
  Step.X = APoint.X;
  Step.Y = APoint.Y;
  FSteps.Set(FPickRow, std::move(Step));
  SelectRows(FPickRow, 1);
}

// Adds at the end whatever is selected, unlike Add wait, so points picked one after another form a
// sequence in that order.
void TfrmMacroEditor::AddPoint(TPoint APoint) {
  // currentIndex is -1 when a box has no current entry; the first kind, and below the first
  // button, then stand in.
  const int KindIndex = std::max(0, cbPointKind->currentIndex());
  const TStepKind Kind = PointKinds[KindIndex];
  FSteps.Append(TMacroStep::Click(sePointWait->Value(), APoint.X, APoint.Y,
                                  std::max(0, cbPointButton->currentIndex()), Kind,
                                  Kind == TStepKind::skHold ? HoldStepMs : 0));
  SelectRows(FSteps.Count() - 1, 1);
}

void TfrmMacroEditor::Save() {
  // Stops the countdown first, so a late point cannot change the steps while they are being saved.
  FPick->Cancel();
  TRecordedMacro Edited;
  // Name and file come from the macro given to Edit, so the handler can tell which one it is
  // writing; the events come from the steps.
  Edited.SetName(FOriginal.Name());
  Edited.SetFileName(FOriginal.FileName());
  FSteps.StoreInto(Edited);
  try {
    if (OnSave) OnSave(Edited);
  } catch (const EKivoError& AError) {
    if (OnError) OnError(AError.Message());
    // Leaves before MarkSaved and accept, so a failed save keeps both the dialog and its edits.
    // Exceptions of other types are not caught here.
    return;
  }
  FSteps.MarkSaved();
  accept();
}

// Everything set here is off during a countdown, which keeps these buttons from changing the list
// under the remembered row. Save and Cancel are not touched and stay usable.
void TfrmMacroEditor::UpdateButtons() {
  const auto [First, Count] = SelectedRange();
  const bool Picking = FPick->IsCounting();
  const bool Idle = !Picking;
  btnAddPoint->setEnabled(Idle && FPick->IsAvailable());
  // The test of Count must stand before At(First): without a selection First is 0, which need not
  // exist in an empty list.
  btnPickStep->setEnabled(Idle && FPick->IsAvailable() && Count == 1 &&
                          TMacroStepTable::HasPosition(FSteps.At(First).Kind));
  btnAddWait->setEnabled(Idle);
  btnDelete->setEnabled(Idle && Count > 0);
  btnDuplicate->setEnabled(Idle && Count > 0);
  btnUp->setEnabled(Idle && Count > 0 && First > 0);
  // Off once the block touches the end: with five steps, First 3 and Count 2 add up to 5, which is
  // not below 5.
  btnDown->setEnabled(Idle && Count > 0 && First + Count < FSteps.Count());
  btnExpand->setEnabled(Idle && Count == 1 && FSteps.At(First).Kind == TStepKind::skMoves);
  btnScale->setEnabled(Idle && Count > 0);
  btnUndo->setEnabled(Idle && FSteps.CanUndo());
  btnRedo->setEnabled(Idle && FSteps.CanRedo());
}
