// The macro editor driven as a user would: a click sequence built from
// picked points, saved, played and opened again; a recording edited, saved
// as the recorder writes, or left untouched by Cancel; a large recording
// opened and scrolled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include "macros/RecordedMacro.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/TfrmMacroEditor.h"

// The tests work the editor through its own buttons, spin boxes and table, then compare its steps,
// the saved file and the main window's library. A macro is a list of events, which the editor
// groups into steps such as a click or a run of moves, so event counts and row counts differ.
// DeltaMs holds the time since the start of the macro, not since the previous event. The clock and
// the pointer are fakes, and a pick ends only when a test advances the clock. PrintTo makes gtest
// show events readably and stands outside the unnamed namespace, because gtest looks it up in the
// namespace of the event type.
void PrintTo(const TMacroMouseEvent& AEvent, std::ostream* AOut) {
  *AOut << "E=" << AEvent.DeltaMs << "|" << int(AEvent.Kind) << "|" << AEvent.X << "|" << AEvent.Y
        << "|" << AEvent.Button;
}

namespace {

using TEvents = std::vector<TMacroMouseEvent>;

class TMacroEditorTest : public TWindowTest {
 protected:
  // Writes the recording and the settings first and creates the window afterwards, since both are
  // read at the start. The macro is then selected, which makes it the one that btnEditMacro opens.
  TFrmMain& CreateWithMacro(const TEvents& AEvents) {
    TRecordedMacro Macro;
    Macro.SetName(QStringLiteral("Recorded"));
    Macro.Events() = AEvents;
    // The duration is the time of the last event. An empty list has no last event, and back() on
    // it would be undefined.
    if (!AEvents.empty()) Macro.SetDurationMs(AEvents.back().DeltaMs);
    AppData.Write("Macros/rec.kivomac", Macro.SaveToBytes());
    AppData.Write("settings.ini", "[Target]\nmode=2\n");
    TFrmMain& F = Create();
    Control<QListWidget>("lbMacroses").setCurrentRow(0);
    return F;
  }
  // Picks APoint through the editor's countdown, as the user would.
  void PickInto(TfrmMacroEditor& AEditor, QPushButton* AButton, TPoint APoint) {
    AButton->click();
    EXPECT_EQ(AEditor.lblStatus->text(), "Move the pointer to the target: 3");
    // The pointer moves only after the countdown has begun, so the pick must use the position at
    // its end and not the one at the click.
    Fake.Pointer.Position = APoint;
    Fake.Clock.Advance(3000);
  }
  // Sorted by name, so a test can compare the whole list and notice a second file.
  QStringList MacroFiles() const {
    return QDir(AppData.MacrosFolder()).entryList(QDir::Files, QDir::Name);
  }
};

TEST_F(TMacroEditorTest, AClickSequenceBuiltFromPickedPointsIsSavedPlayedAndReopened) {
  // One repetition, so that the playback further down ends by itself.
  AppData.Write("settings.ini", "[Target]\nmode=2\n[Repeat]\nuntilStopped=0\ncount=1\n");
  TFrmMain& F = Create();
  ControlOf<QPushButton>(F, "btnNewMacro").click();
  TfrmMacroEditor* E = F.MacroEditor();
  ASSERT_NE(E, nullptr);
  EXPECT_TRUE(E->isVisible());
  EXPECT_EQ(E->Steps().Count(), 0u);

  // Wait, button and kind apply to the point added next, so they are set before each pick.
  E->sePointWait->SetValue(0);
  PickInto(*E, E->btnAddPoint, {300, 400});
  EXPECT_EQ(E->lblStatus->text(), "Picked point: 300, 400");
  E->cbPointButton->setCurrentIndex(1);
  E->sePointWait->SetValue(250);
  PickInto(*E, E->btnAddPoint, {500, 600});
  E->cbPointKind->setCurrentIndex(1);  // a double click
  E->cbPointButton->setCurrentIndex(0);
  E->sePointWait->SetValue(1000);
  PickInto(*E, E->btnAddPoint, {10, 20});
  ASSERT_EQ(E->Steps().Count(), 3u);
  EXPECT_EQ(E->tvSteps->model()->rowCount(), 3);
  // Column 0 shows the kind of step, column 1 the button and column 2 the X that is edited below.
  EXPECT_EQ(E->tvSteps->model()->index(1, 0).data().toString(), "Click");
  EXPECT_EQ(E->tvSteps->model()->index(1, 1).data().toString(), "Right");
  EXPECT_EQ(E->tvSteps->model()->index(2, 0).data().toString(), "Double click");

  // The second point typed anew in its cell.
  EXPECT_TRUE(E->tvSteps->model()->setData(E->tvSteps->model()->index(1, 2), 510));
  E->btnSave->click();
  EXPECT_FALSE(E->isVisible());
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Macro saved.");

  ASSERT_EQ(MacroFiles().size(), 1u);
  // The waits of 0, 250 and 1000 add up to the times 0, 250 and 1250. A click is a press and a
  // release at the same time, a double click two such pairs, and the X changed from 500 to 510
  // appears in both events of its click.
  const TEvents Expected = {
      {0, mekDown, 300, 400, 0},     {0, mekUp, 300, 400, 0},      {250, mekDown, 510, 600, 1},
      {250, mekUp, 510, 600, 1},     {1250, mekDown, 10, 20, 0},   {1250, mekUp, 10, 20, 0},
      {1250, mekDown, 10, 20, 0},    {1250, mekUp, 10, 20, 0}};
  auto Saved = TRecordedMacro::LoadFromFile(AppData.MacrosFolder() + "/" + MacroFiles()[0]);
  EXPECT_EQ(Saved->Events(), Expected);
  EXPECT_EQ(Saved->DurationMs(), 1250u);
  // The macro was never named by hand. The name it gets ends with the length, 1250 ms rounded to
  // one decimal.
  EXPECT_TRUE(Saved->Name().endsWith("(1.3s)")) << Saved->Name().toStdString();
  // The new macro is selected in the list and plays as any macro.
  ASSERT_EQ(Control<QListWidget>("lbMacroses").count(), 1);
  EXPECT_EQ(Control<QListWidget>("lbMacroses").currentRow(), 0);
  Fake.Input.Clear();
  ControlOf<QPushButton>(F, "btnStart").click();
  // The limit of 5000 steps of 1 ms is far beyond the 1250 ms of the macro, and keeps a playback
  // that never ends from hanging the test.
  for (int I = 0; I < 5000 && F.IsRunning(); ++I) Fake.Clock.Advance(1);
  std::vector<TPoint> Moves;
  // Every event sends a move of its own, even if the pointer is already there, so eight events
  // give eight moves.
  for (const TSentInput& Input : Fake.Input.Inputs())
    if (Input.Kind == TSentInput::siMove) Moves.push_back(Input.Point);
  EXPECT_EQ(Moves, (std::vector<TPoint>{{300, 400}, {300, 400}, {510, 600}, {510, 600},
                                        {10, 20}, {10, 20}, {10, 20}, {10, 20}}));

  // Opened again: the same steps.
  ControlOf<QPushButton>(F, "btnEditMacro").click();
  E = F.MacroEditor();
  ASSERT_EQ(E->Steps().Count(), 4u);  // the double click reads back as two clicks
  EXPECT_EQ(E->Steps().Events(), Expected);
  E->btnCancel->click();
}

TEST_F(TMacroEditorTest, AnEditIsSavedAsTheRecorderWritesAndCancelLeavesTheFile) {
  // Six events make four steps: the two moves, the click, the single move, and an event whose kind
  // is given only as a number. That last one has to come through editing and saving unchanged.
  const TEvents Events = {{500, mekMove, 1, 1, -1}, {520, mekMove, 2, 2, -1},
                          {600, mekDown, 2, 2, 0},  {650, mekUp, 2, 2, 0},
                          {900, mekMove, 9, 9, -1}, {950, static_cast<TMacroEventKind>(7), 1, 2, 3}};
  TFrmMain& F = CreateWithMacro(Events);
  auto& EditMacro = ControlOf<QPushButton>(F, "btnEditMacro");
  const QByteArray Before = AppData.Read("Macros/rec.kivomac");

  // Cancel after edits: nothing written, nothing changed in the library.
  EditMacro.click();
  TfrmMacroEditor* E = F.MacroEditor();
  ASSERT_EQ(E->Steps().Count(), 4u);
  // The arguments are the first row and the number of rows.
  E->SelectRows(0, 1);
  E->btnDelete->click();
  E->btnCancel->click();
  EXPECT_EQ(AppData.Read("Macros/rec.kivomac"), Before);
  EXPECT_EQ(F.Macros()[0]->Events(), Events);

  // Saved unchanged: the same bytes.
  EditMacro.click();
  F.MacroEditor()->btnSave->click();
  EXPECT_EQ(AppData.Read("Macros/rec.kivomac"), Before);

  // Trimmed at the start, with the last wait halved, undone once and redone.
  EditMacro.click();
  E = F.MacroEditor();
  E->SelectRows(0, 1);
  E->btnDelete->click();
  // With the first step deleted, row 1 is now the move that was recorded at 900.
  E->SelectRows(1, 1);
  E->seFactor->setValue(0.5);
  E->btnScale->click();
  // After undo and redo the wait must be halved exactly once. Were the redo lost, the move would
  // be at 130 + 250 = 380 instead of 255.
  E->btnUndo->click();
  E->btnRedo->click();
  E->btnSave->click();
  TRecordedMacro Expected;
  Expected.SetName("Recorded");
  // The press keeps its wait of 80 after the deleted move at 520, so it is now at 80 and the
  // release at 130. The wait of 250 before the next move is halved to 125, which gives 255, and
  // the last event follows 50 later at 305.
  Expected.Events() = {{80, mekDown, 2, 2, 0},
                       {130, mekUp, 2, 2, 0},
                       {255, mekMove, 9, 9, -1},
                       {305, static_cast<TMacroEventKind>(7), 1, 2, 3}};
  Expected.SetDurationMs(305);
  EXPECT_EQ(AppData.Read("Macros/rec.kivomac"), Expected.SaveToBytes());
  EXPECT_EQ(F.Macros()[0]->Events(), Expected.Events());
  // Saving an edited macro replaces its own file and adds no second one.
  EXPECT_EQ(MacroFiles(), QStringList{"rec.kivomac"});
}

TEST_F(TMacroEditorTest, StepsMoveDuplicateAndGetPickedPositions) {
  TFrmMain& F = CreateWithMacro({{100, mekDown, 1, 1, 0}, {100, mekUp, 1, 1, 0},
                                 {200, mekDown, 2, 2, 0}, {200, mekUp, 2, 2, 0}});
  ControlOf<QPushButton>(F, "btnEditMacro").click();
  TfrmMacroEditor* E = F.MacroEditor();
  E->SelectRows(1, 1);
  E->btnUp->click();
  EXPECT_EQ(E->Steps().At(0).X, 2);
  // The selection follows the moved step. Now that it is at the top, the button for moving up is
  // disabled.
  EXPECT_EQ(E->SelectedRange(), (std::pair<std::size_t, std::size_t>{0, 1}));
  EXPECT_FALSE(E->btnUp->isEnabled());
  // The steps now have the X values 2, 2 and 1, so row 2 below is the click that came first at the
  // start.
  E->btnDuplicate->click();
  ASSERT_EQ(E->Steps().Count(), 3u);
  EXPECT_EQ(E->Steps().At(1).X, 2);
  // The selected step's position picked on screen; Escape cancels a pick.
  E->SelectRows(2, 1);
  PickInto(*E, E->btnPickStep, {77, 88});
  EXPECT_EQ(E->Steps().At(2).X, 77);
  EXPECT_EQ(E->Steps().At(2).Y, 88);
  // The clock is not advanced after this click, so the countdown is still running when Escape
  // arrives.
  E->btnPickStep->click();
  EXPECT_TRUE(E->IsPicking());
  QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent straight to the table, which needs no keyboard focus. In a dialog an unhandled Escape
  // would close the window.
  QApplication::sendEvent(E->tvSteps, &Escape);
  EXPECT_FALSE(E->IsPicking());
  EXPECT_TRUE(E->isVisible()) << "the Escape went to the pick, not to the dialog";
  EXPECT_EQ(E->lblStatus->text(), "Pick cancelled.");
  E->btnCancel->click();
}

TEST_F(TMacroEditorTest, EveryControlOfTheEditorHasAName) {
  TFrmMain& F = CreateWithMacro({{100, mekMove, 1, 1, -1}});
  ControlOf<QPushButton>(F, "btnEditMacro").click();
  for (QWidget* Widget : F.MacroEditor()->findChildren<QWidget*>()) {
    const bool Control = qobject_cast<QAbstractButton*>(Widget) ||
                         qobject_cast<QAbstractSpinBox*>(Widget) ||
                         qobject_cast<QComboBox*>(Widget) || qobject_cast<QTableView*>(Widget);
    // isVisibleTo leaves out controls that are hidden inside the editor, whether or not the editor
    // itself is on screen.
    if (!Control || !Widget->isVisibleTo(F.MacroEditor())) continue;
    // Parts inside a control (the table's corner button) are announced as it.
    if (Widget->parentWidget() != F.MacroEditor()) continue;
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Widget);
    ASSERT_NE(Interface, nullptr);
    EXPECT_FALSE(Interface->text(QAccessible::Name).isEmpty()) << Widget->objectName().toStdString();
  }
}

TEST_F(TMacroEditorTest, ALargeRecordingOpensAndScrolls) {
  // 100,000 events: clicks a few pixels apart with moves between them.
  TEvents Events;
  Events.reserve(100'000);
  // 20,000 rounds of five events reach 100,000 exactly. They become one leading move, 20,000
  // clicks and 20,000 runs of moves, together 40,001 rows.
  for (std::uint32_t I = 0; Events.size() < 100'000; ++I) {
    Events.push_back({I * 10, mekMove, std::int32_t(I % 1000), 5, -1});
    Events.push_back({I * 10 + 1, mekDown, std::int32_t(I % 1000), 5, 0});
    Events.push_back({I * 10 + 2, mekUp, std::int32_t(I % 1000), 5, 0});
    Events.push_back({I * 10 + 3, mekMove, 7, 7, -1});
    Events.push_back({I * 10 + 4, mekMove, 8, 8, -1});
  }
  TFrmMain& F = CreateWithMacro(Events);
  ControlOf<QPushButton>(F, "btnEditMacro").click();
  TfrmMacroEditor* E = F.MacroEditor();
  // Keeps the table far too small for its rows, so that there is something to scroll.
  E->resize(600, 400);
  ASSERT_EQ(E->Steps().EventCount(), 100'000u);
  // A move, then a click and a run of three moves (two of one round, the
  // first of the next) each round; the last run has two.
  EXPECT_EQ(E->tvSteps->model()->rowCount(), 40'001);
  EXPECT_EQ(E->tvSteps->model()->index(2, 0).data().toString(), "3 moves");
  EXPECT_EQ(E->tvSteps->model()->index(40'000, 0).data().toString(), "2 moves");
  E->tvSteps->scrollToBottom();
  QScrollBar* Bar = E->tvSteps->verticalScrollBar();
  EXPECT_EQ(Bar->value(), Bar->maximum());
  // A loose lower bound, as the exact range depends on the size of the table.
  EXPECT_GT(Bar->maximum(), 1000);
  E->SelectRows(40'000, 1);
  E->btnDelete->click();
  EXPECT_EQ(E->tvSteps->model()->rowCount(), 40'000);
  E->btnCancel->click();
}

}  // namespace

namespace {

TEST_F(TMacroEditorTest, TheEditorIsLaidOutRightToLeftInArabic) {
  TFrmMain& F = CreateWithMacro({{100, mekMove, 1, 1, -1}});
  // Set before the editor is opened. Only the direction changes and no Arabic texts are loaded, so
  // the test is about placement alone.
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  ControlOf<QPushButton>(F, "btnEditMacro").click();
  TfrmMacroEditor* E = F.MacroEditor();
  E->resize(620, 520);
  E->show();
  // Lets the pending layout work run, as the positions read below are not final before it.
  QCoreApplication::processEvents();
  EXPECT_EQ(E->layoutDirection(), Qt::RightToLeft);
  // Save stands left of Cancel's mirror place: Cancel is now the leftmost.
  EXPECT_LT(E->btnCancel->geometry().left(), E->btnSave->geometry().left());
  // The same mirroring within a row of the editor: the button for a point comes first in reading
  // order and so stands on the right.
  EXPECT_GT(E->btnAddPoint->geometry().left(), E->btnAddWait->geometry().left());
  E->btnCancel->click();
}

}  // namespace
