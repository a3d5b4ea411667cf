// The editor's step model: events read as steps and written back unchanged,
// clicks stored as a press and a release, runs of moves folded, every edit
// undone and redone, waits scaled and ranges trimmed.
#include <gtest/gtest.h>

#include <functional>

#include "macros/TMacroSteps.h"

// GoogleTest finds this by the namespace of the event type, so it has to stay outside the unnamed
// namespace below. A failed comparison then shows events as they look in the file, with the kind
// as a number so that unnamed kinds are readable too.
void PrintTo(const TMacroMouseEvent& AEvent, std::ostream* AOut) {
  *AOut << "E=" << AEvent.DeltaMs << "|" << int(AEvent.Kind) << "|" << AEvent.X << "|" << AEvent.Y
        << "|" << AEvent.Button;
}

namespace {

using TEvents = std::vector<TMacroMouseEvent>;
using TKinds = std::vector<TStepKind>;
using K = TStepKind;

// Takes the kind as a plain int so that cases can use values with no name in the enum, such as 9
// or 255.
TMacroMouseEvent Ev(std::uint32_t AMs, int AKind, std::int32_t AX, std::int32_t AY,
                    std::int32_t AButton) {
  return {AMs, static_cast<TMacroEventKind>(AKind), AX, AY, AButton};
}

TRecordedMacro MacroOf(const TEvents& AEvents, std::uint32_t ADurationMs = 0) {
  TRecordedMacro Macro;
  Macro.SetName(QStringLiteral("M"));
  Macro.Events() = AEvents;
  Macro.SetDurationMs(ADurationMs);
  return Macro;
}

TKinds KindsOf(const TMacroSteps& ASteps) {
  TKinds Kinds;
  for (std::size_t I = 0; I < ASteps.Count(); ++I) Kinds.push_back(ASteps.At(I).Kind);
  return Kinds;
}

// Waits are signed 64-bit because offsets may run backwards and may span the whole unsigned 32-bit
// range.
std::vector<std::int64_t> WaitsOf(const TMacroSteps& ASteps) {
  std::vector<std::int64_t> Waits;
  for (std::size_t I = 0; I < ASteps.Count(); ++I) Waits.push_back(ASteps.At(I).WaitMs);
  return Waits;
}

// Two or more moves in a row fold into one skMoves, and a press followed at once by a release of
// the same button at the same point becomes a click. A wait runs from the last event of the step
// before to the first event of this one. In the recording, the run ends at 530 and the press comes
// at 600, so the click waits 70. Where offsets go back from 1000 to 400, the wait is -600 and is
// kept, because clamping it would change the events written back.
TEST(TMacroSteps, EventsReadAsStepsAndWrittenBackUnchanged) {
  const struct {
    const char* Name;
    TEvents Events;
    TKinds Kinds;
    std::vector<std::int64_t> Waits;
  } Cases[] = {
      {"empty", {}, {}, {}},
      {"a recording",
       {Ev(500, 0, 1, 1, -1), Ev(520, 0, 2, 2, -1), Ev(530, 0, 3, 3, -1), Ev(600, 1, 3, 3, 0),
        Ev(680, 2, 3, 3, 0), Ev(700, 0, 9, 9, -1)},
       {K::skMoves, K::skClick, K::skMove},
       {500, 70, 20}},
      {"a press and a release apart (a drag)",
       {Ev(10, 1, 1, 1, 1), Ev(20, 0, 5, 5, -1), Ev(30, 2, 5, 5, 1)},
       {K::skPress, K::skMove, K::skRelease},
       {10, 10, 10}},
      {"a release elsewhere or of another button is no click",
       {Ev(10, 1, 1, 1, 0), Ev(20, 2, 1, 2, 0), Ev(30, 1, 1, 1, 0), Ev(40, 2, 1, 1, 2)},
       {K::skPress, K::skRelease, K::skPress, K::skRelease},
       {10, 10, 10, 10}},
      {"kinds and buttons the editor does not know, kept",
       {Ev(5, 9, 1, 2, 3), Ev(6, 255, -1, -2, 77), Ev(7, 1, 4, 4, 7), Ev(8, 2, 4, 4, 7),
        Ev(9, 0, 1, 1, 3)},
       {K::skOther, K::skOther, K::skClick, K::skMove},
       {5, 1, 1, 1}},
      {"offsets that go back in time",
       {Ev(1000, 0, 1, 1, -1), Ev(400, 1, 1, 1, 0), Ev(600, 2, 1, 1, 0), Ev(4294967295u, 0, 2, 2, -1)},
       {K::skMove, K::skClick, K::skMove},
       {1000, -600, 4294966695LL}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TMacroSteps Steps;
    Steps.Load(MacroOf(Case.Events));
    EXPECT_EQ(KindsOf(Steps), Case.Kinds);
    EXPECT_EQ(WaitsOf(Steps), Case.Waits);
    EXPECT_EQ(Steps.Events(), Case.Events);
    EXPECT_EQ(Steps.EventCount(), Case.Events.size());
    // Loading is not an edit, even where presses and moves were folded into steps.
    EXPECT_FALSE(Steps.IsModified());
  }
}

TEST(TMacroSteps, AFileOpenedAndSavedKeepsItsBytes) {
  // The duration of 99999 matches no offset, one offset goes back from 300 to 250, and kind 9 is
  // unknown. All of it must survive while no edit is in effect.
  const QByteArray File =
      "\xEF\xBB\xBFName=Hand edited\r\nDurationMs=99999\r\n"
      "E=100|0|10|20|-1\r\nE=150|0|11|21|-1\r\nE=200|1|11|21|0\r\nE=260|2|11|21|0\r\n"
      "E=300|9|1|2|3\r\nE=250|0|5|5|4\r\nE=400|1|6|6|1\r\nE=500|0|7|7|-1\r\nE=600|2|7|7|1\r\n"
      "E=-1|0|0|0|-1\r\n";
  auto Macro = TRecordedMacro::LoadFromBytes(File);
  TMacroSteps Steps;
  Steps.Load(*Macro);
  Steps.StoreInto(*Macro);
  EXPECT_EQ(Macro->SaveToBytes(), File);
  // An edit writes the duration the recorder would: the last offset.
  Steps.Remove(Steps.Count() - 1, 1);
  Steps.StoreInto(*Macro);
  // The removed step held the event written as -1, which is offset 4294967295. The release at 600
  // is then the last event.
  EXPECT_EQ(Macro->DurationMs(), 600u);
  // Undone, the macro is the one read again.
  Steps.Undo();
  Steps.StoreInto(*Macro);
  EXPECT_EQ(Macro->SaveToBytes(), File);
}

TEST(TMacroSteps, ClicksAreAPressAndAReleaseAtTheirPoint) {
  // The last argument of Click is the hold time, or the gap between the events of a double click.
  // A hold of 700 after a wait of 100 releases at 800, and a gap of 30 puts the four events at 0,
  // 30, 60 and 90. A plain click presses and releases at the same offset.
  const struct {
    TMacroStep Step;
    TEvents Events;
  } Cases[] = {
      {TMacroStep::Click(100, 5, 6, 0), {Ev(100, 1, 5, 6, 0), Ev(100, 2, 5, 6, 0)}},
      {TMacroStep::Click(100, 5, 6, 1, K::skHold, 700), {Ev(100, 1, 5, 6, 1), Ev(800, 2, 5, 6, 1)}},
      {TMacroStep::Click(0, 5, 6, 2, K::skDoubleClick, 30),
       {Ev(0, 1, 5, 6, 2), Ev(30, 2, 5, 6, 2), Ev(60, 1, 5, 6, 2), Ev(90, 2, 5, 6, 2)}},
      {TMacroStep::Move(40, -3, 4), {Ev(40, 0, -3, 4, -1)}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(int(Case.Step.Kind));
    TMacroSteps Steps;
    Steps.Append(Case.Step);
    EXPECT_EQ(Steps.Events(), Case.Events);
  }
}

TEST(TMacroSteps, ASequenceOfPointsWithWaits) {
  TMacroSteps Steps;
  Steps.Append(TMacroStep::Click(0, 100, 100, 0));
  Steps.Append(TMacroStep::Wait(250));
  Steps.Append(TMacroStep::Click(500, 300, 200, 1));
  // The offset is 0 + 250 + 500: a wait step has no event of its own and pushes back the step
  // after it.
  EXPECT_EQ(Steps.OffsetOf(2), 750);
  // A wait at the end holds the next run back: a move to where it is.
  Steps.Append(TMacroStep::Wait(1000));
  EXPECT_EQ(Steps.Events(), (TEvents{Ev(0, 1, 100, 100, 0), Ev(0, 2, 100, 100, 0),
                                     Ev(750, 1, 300, 200, 1), Ev(750, 2, 300, 200, 1),
                                     Ev(1750, 0, 300, 200, -1)}));
  // Waits alone give no events.
  TMacroSteps OnlyWaits;
  OnlyWaits.Append(TMacroStep::Wait(100));
  EXPECT_TRUE(OnlyWaits.Events().empty());
}

TEST(TMacroSteps, AFoldedRunExpandsIntoItsMoves) {
  const TEvents Events = {Ev(100, 0, 1, 1, -1), Ev(110, 0, 2, 2, 5), Ev(130, 0, 3, 3, -1),
                          Ev(200, 1, 3, 3, 0)};
  TMacroSteps Steps;
  Steps.Load(MacroOf(Events));
  ASSERT_EQ(KindsOf(Steps), (TKinds{K::skMoves, K::skPress}));
  EXPECT_EQ(Steps.At(0).Points.size(), 3u);
  // A run reports its last point as its position, and its inner time is the span from first to
  // last move, 130 - 100 = 30.
  EXPECT_EQ(Steps.At(0).X, 3);
  EXPECT_EQ(Steps.At(0).InnerMs(), 30);
  Steps.Expand(0);
  EXPECT_EQ(KindsOf(Steps), (TKinds{K::skMove, K::skMove, K::skMove, K::skPress}));
  // The first move takes over the wait of the run, the others get the gaps between them, and the
  // press keeps its 70. The offsets, and the odd button 5 on the second move, stay as they were.
  EXPECT_EQ(WaitsOf(Steps), (std::vector<std::int64_t>{100, 10, 20, 70}));
  EXPECT_EQ(Steps.Events(), Events);
  Steps.Undo();
  EXPECT_EQ(KindsOf(Steps), (TKinds{K::skMoves, K::skPress}));
}

// Four clicks at x = 1..4, a second apart.
TMacroSteps FourClicks() {
  TMacroSteps Steps;
  for (int I = 1; I <= 4; ++I) Steps.Append(TMacroStep::Click(1000, I, 0, 0));
  // The clicks were added by edits, so without this the list would already count as modified
  // before a test makes its own change.
  Steps.MarkSaved();
  return Steps;
}

std::vector<int> XsOf(const TMacroSteps& ASteps) {
  std::vector<int> Xs;
  for (std::size_t I = 0; I < ASteps.Count(); ++I) Xs.push_back(ASteps.At(I).X);
  return Xs;
}

TEST(TMacroSteps, EditsUndoAndRedo) {
  // Each edit starts from a fresh list, and the x values show the resulting order. Inserting at
  // index 4, the count, is allowed and appends. A duplicate goes right after its range, and
  // shifting two steps up from index 2 carries 3 and 4 past 2 as a block.
  const struct {
    const char* Name;
    std::function<void(TMacroSteps&)> Edit;
    std::vector<int> Xs;
  } Cases[] = {
      {"insert", [](TMacroSteps& S) { S.Insert(1, {TMacroStep::Click(5, 9, 0, 0)}); }, {1, 9, 2, 3, 4}},
      {"insert at the end", [](TMacroSteps& S) { S.Insert(4, {TMacroStep::Move(5, 8, 0)}); }, {1, 2, 3, 4, 8}},
      {"delete", [](TMacroSteps& S) { S.Remove(1, 2); }, {1, 4}},
      {"delete all", [](TMacroSteps& S) { S.Remove(0, 4); }, {}},
      {"duplicate", [](TMacroSteps& S) { S.Duplicate(1, 2); }, {1, 2, 3, 2, 3, 4}},
      {"up", [](TMacroSteps& S) { EXPECT_TRUE(S.Shift(2, 2, -1)); }, {1, 3, 4, 2}},
      {"down", [](TMacroSteps& S) { EXPECT_TRUE(S.Shift(0, 1, +1)); }, {2, 1, 3, 4}},
      {"set", [](TMacroSteps& S) { S.Set(3, TMacroStep::Click(0, 7, 7, 1)); }, {1, 2, 3, 7}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TMacroSteps Steps = FourClicks();
    const TEvents Before = Steps.Events();
    Case.Edit(Steps);
    EXPECT_EQ(XsOf(Steps), Case.Xs);
    EXPECT_TRUE(Steps.IsModified());
    const TEvents After = Steps.Events();
    Steps.Undo();
    EXPECT_EQ(Steps.Events(), Before);
    // Undo has to reach the saved state itself, not just equal events, for the list to count as
    // unmodified again.
    EXPECT_FALSE(Steps.IsModified());
    Steps.Redo();
    EXPECT_EQ(Steps.Events(), After);
    EXPECT_FALSE(Steps.CanRedo());
  }
}

TEST(TMacroSteps, EditsOutsideTheListDoNothing) {
  TMacroSteps Steps = FourClicks();
  Steps.Remove(4, 1);
  // A range that runs past the end is refused as a whole, not cut to the two steps that exist.
  // Index 5 for the insert below is one beyond the last allowed place.
  Steps.Remove(2, 5);
  Steps.Remove(1, 0);
  Steps.Duplicate(9, 1);
  Steps.Insert(5, {TMacroStep::Wait(1)});
  Steps.Set(4, TMacroStep::Wait(1));
  Steps.Set(0, Steps.At(0));  // no change, no undo step
  Steps.Expand(0);            // not a run of moves
  EXPECT_FALSE(Steps.Shift(0, 1, -1));
  EXPECT_FALSE(Steps.Shift(3, 1, +1));
  Steps.ScaleWaits(0, 4, -1);
  // One check covers all the calls above, since a single accepted edit would leave the list
  // modified.
  EXPECT_FALSE(Steps.IsModified());
  EXPECT_EQ(XsOf(Steps), (std::vector<int>{1, 2, 3, 4}));
}

TEST(TMacroSteps, WaitsOfARangeScaleAndARangeTrims) {
  TMacroSteps Steps;
  Steps.Load(MacroOf({Ev(3000, 0, 1, 1, -1), Ev(3010, 0, 2, 2, -1), Ev(3033, 0, 3, 3, -1),
                      Ev(4000, 1, 3, 3, 0), Ev(4050, 2, 3, 3, 0), Ev(9000, 0, 0, 0, -1)}));
  ASSERT_EQ(KindsOf(Steps), (TKinds{K::skMoves, K::skClick, K::skMove}));
  // At half speed the wait of 3000 becomes 1500, the gaps of 10 and 23 become 5 and 12, and the
  // click's wait of 967 becomes 484. That puts the press at 1517 + 484 = 2001. The hold of 50 and
  // the last wait of 4950 stay, giving 2051 and 7001.
  Steps.ScaleWaits(0, 2, 0.5);
  // The run's own waits too, rounded; the click's hold is no wait, and
  // the move after the range waits as before.
  EXPECT_EQ(Steps.Events(), (TEvents{Ev(1500, 0, 1, 1, -1), Ev(1505, 0, 2, 2, -1),
                                     Ev(1517, 0, 3, 3, -1), Ev(2001, 1, 3, 3, 0),
                                     Ev(2051, 2, 3, 3, 0), Ev(7001, 0, 0, 0, -1)}));
  Steps.Undo();
  // Trimmed at both ends: the click is what is left, its wait unchanged.
  Steps.Remove(2, 1);
  Steps.Remove(0, 1);
  // Removing the run takes its time along: the click now starts at its own wait of 967 and
  // releases 50 later.
  EXPECT_EQ(Steps.Events(), (TEvents{Ev(967, 1, 3, 3, 0), Ev(1017, 2, 3, 3, 0)}));
  Steps.Undo();
  Steps.Undo();
  EXPECT_FALSE(Steps.IsModified());
}

TEST(TMacroSteps, ASaveAmongUndoneEditsIsRemembered) {
  TMacroSteps Steps = FourClicks();
  Steps.Remove(0, 1);
  Steps.MarkSaved();
  Steps.Undo();
  EXPECT_TRUE(Steps.IsModified());
  Steps.Redo();
  EXPECT_FALSE(Steps.IsModified());
  Steps.Undo();
  // A new edit drops the saved state from reach.
  Steps.Remove(3, 1);
  // This returns to the four clicks, which are not what was saved. The saved state, without the
  // first click, could be reached only by the redo that the new edit discarded.
  Steps.Undo();
  EXPECT_TRUE(Steps.IsModified());
}

TEST(TMacroSteps, AViewHearsOfEveryChange) {
  TMacroSteps Steps = FourClicks();
  std::vector<std::string> Heard;
  Steps.OnRemoving = [&](std::size_t F, std::size_t C) {
    Heard.push_back("remove " + std::to_string(F) + "+" + std::to_string(C));
  };
  Steps.OnInserting = [&](std::size_t F, std::size_t C) {
    Heard.push_back("insert " + std::to_string(F) + "+" + std::to_string(C));
  };
  Steps.OnChanged = [&](std::size_t F, std::size_t C) {
    Heard.push_back("change " + std::to_string(F) + "+" + std::to_string(C));
  };
  Steps.Remove(1, 2);
  Steps.Undo();
  Steps.Shift(0, 1, 1);
  // The arguments are the first index and the count. Undoing a removal is heard as an insertion at
  // the same place, and a shift as one change over both steps that traded places.
  EXPECT_EQ(Heard, (std::vector<std::string>{"remove 1+2", "insert 1+2", "change 0+2"}));
}

}  // namespace
