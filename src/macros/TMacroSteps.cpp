/*
 * Turns a recorded macro's timed mouse events into editable steps and back. Load groups the events
 * and changes their offsets into waits; Events adds the waits up again through TEventWriter and
 * WriteStep, and StoreInto puts the result in a macro. The edits check their arguments, build new
 * rows and reach Do, which has Replace alter FSteps and logs the old and new rows in FHistory.
 * Undo and Redo send logged rows through Replace as well, so a view gets the same callbacks. FDone
 * divides FHistory into edits in effect and edits to redo; FSavedAt is compared with it to detect
 * changes.
 */
#include "macros/TMacroSteps.h"

#include "platform/TGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// FDone is at most FHistory.size(), so it cannot equal this value and IsModified stays true until
// MarkSaved or Load sets FSavedAt again.
constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();

// Writes the events of steps, keeping the running offset. Offsets are kept
// exact in 64 bits and stored as the file's 32 bits, clamped.
class TEventWriter {
 public:
  explicit TEventWriter(std::vector<TMacroMouseEvent>& AOut) : FOut(AOut) {}
  void Wait(std::int64_t AMs) { FOffset += AMs; }
  void Event(TMacroEventKind AKind, std::int32_t AX, std::int32_t AY, std::int32_t AButton) {
    // Only the stored copy is clamped. Waits of -50 and then 80 give offsets of -50 and 30, stored
    // as 0 and 30; clamping FOffset itself would push the second event to 80.
    const std::int64_t Clamped =
        std::clamp<std::int64_t>(FOffset, 0, std::numeric_limits<std::uint32_t>::max());
    FOut.push_back({static_cast<std::uint32_t>(Clamped), AKind, AX, AY, AButton});
    FLast = {AX, AY};
  }
  TPoint Last() const { return FLast; }
  // Compares the running offset with the last stored one, or with 0 when nothing is written. A
  // negative offset differs from its clamped copy and counts as pending too, which is why Events
  // also tests Offset() > 0.
  bool Pending() const { return FOffset != FWritten(); }
  std::int64_t Offset() const { return FOffset; }

 private:
  std::int64_t FWritten() const { return FOut.empty() ? 0 : std::int64_t(FOut.back().DeltaMs); }
  std::vector<TMacroMouseEvent>& FOut;
  std::int64_t FOffset = 0;
  TPoint FLast;
};

void WriteStep(TEventWriter& AOut, const TMacroStep& AStep) {
  // Added before the kind is looked at, so a skWait step needs no code of its own: its time simply
  // lands on the next event.
  AOut.Wait(AStep.WaitMs);
  switch (AStep.Kind) {
    case TStepKind::skMove:
      AOut.Event(mekMove, AStep.X, AStep.Y, AStep.Button);
      break;
    case TStepKind::skMoves:
      for (std::size_t I = 0; I < AStep.Points.size(); ++I) {
        const TMovePoint& Point = AStep.Points[I];
        // The first point's wait is AStep.WaitMs, already added above. InnerMs skips point 0 for
        // the same reason.
        if (I > 0) AOut.Wait(Point.WaitMs);
        AOut.Event(mekMove, Point.X, Point.Y, Point.Button);
      }
      break;
    case TStepKind::skPress:
      AOut.Event(mekDown, AStep.X, AStep.Y, AStep.Button);
      break;
    case TStepKind::skRelease:
      AOut.Event(mekUp, AStep.X, AStep.Y, AStep.Button);
      break;
    case TStepKind::skClick:
    case TStepKind::skHold:
      AOut.Event(mekDown, AStep.X, AStep.Y, AStep.Button);
      AOut.Wait(AStep.HoldMs);
      AOut.Event(mekUp, AStep.X, AStep.Y, AStep.Button);
      break;
    case TStepKind::skDoubleClick:
      // With HoldMs 50 the events fall 0, 50, 100 and 150 ms after the step's wait, hence the
      // three holds in InnerMs.
      for (int I = 0; I < 2; ++I) {
        if (I > 0) AOut.Wait(AStep.HoldMs);
        AOut.Event(mekDown, AStep.X, AStep.Y, AStep.Button);
        AOut.Wait(AStep.HoldMs);
        AOut.Event(mekUp, AStep.X, AStep.Y, AStep.Button);
      }
      break;
    case TStepKind::skWait:
      break;
    case TStepKind::skOther:
      AOut.Event(static_cast<TMacroEventKind>(AStep.OtherKind), AStep.X, AStep.Y, AStep.Button);
      break;
  }
}

std::int64_t Scaled(std::int64_t AMs, double AFactor) {
  if (AMs <= 0) return AMs;  // a step back in time stays one
  // Halves round away from zero: 5 ms at 0.5 is 2.5 and becomes 3. Clamping while the value is
  // still a double keeps a huge factor from overflowing the cast.
  const double Value = std::round(double(AMs) * AFactor);
  return std::int64_t(std::clamp(Value, 0.0, double(std::numeric_limits<std::uint32_t>::max())));
}

}  // namespace

TMacroStep TMacroStep::Move(std::int64_t AWaitMs, std::int32_t AX, std::int32_t AY) {
  TMacroStep Step;
  Step.Kind = TStepKind::skMove;
  Step.WaitMs = AWaitMs;
  Step.X = AX;
  Step.Y = AY;
  Step.Button = -1;
  return Step;
}

TMacroStep TMacroStep::Click(std::int64_t AWaitMs, std::int32_t AX, std::int32_t AY,
                             std::int32_t AButton, TStepKind AKind, std::int64_t AHoldMs) {
  TMacroStep Step;
  Step.Kind = AKind;
  Step.WaitMs = AWaitMs;
  Step.X = AX;
  Step.Y = AY;
  Step.Button = AButton;
  Step.HoldMs = AHoldMs;
  return Step;
}

TMacroStep TMacroStep::Wait(std::int64_t AWaitMs) {
  TMacroStep Step;
  Step.Kind = TStepKind::skWait;
  Step.WaitMs = AWaitMs;
  return Step;
}

// Has to agree with the events WriteStep emits for each kind, as Events reserves its buffer from
// the sum. The default covers the kinds with one event: move, press, release and other.
std::size_t TMacroStep::EventCount() const {
  switch (Kind) {
    case TStepKind::skMoves:
      return Points.size();
    case TStepKind::skClick:
    case TStepKind::skHold:
      return 2;
    case TStepKind::skDoubleClick:
      return 4;
    case TStepKind::skWait:
      return 0;
    default:
      return 1;
  }
}

// Has to equal the waits WriteStep adds after the step's first event; otherwise OffsetOf would
// drift from the written offsets for the steps that follow.
std::int64_t TMacroStep::InnerMs() const {
  switch (Kind) {
    case TStepKind::skMoves: {
      std::int64_t Sum = 0;
      for (std::size_t I = 1; I < Points.size(); ++I) Sum += Points[I].WaitMs;
      return Sum;
    }
    case TStepKind::skClick:
    case TStepKind::skHold:
      return HoldMs;
    case TStepKind::skDoubleClick:
      return 3 * HoldMs;
    default:
      return 0;
  }
}

void TMacroSteps::Load(const TRecordedMacro& AMacro) {
  if (OnResetting) OnResetting();
  FSteps.clear();
  FHistory.clear();
  FDone = FSavedAt = 0;
  FLoadedDurationMs = AMacro.DurationMs();
  const std::vector<TMacroMouseEvent>& Events = AMacro.Events();
  std::int64_t Previous = 0;
  // Gives the distance from the event before and moves Previous on, so it must be called once per
  // event, in order. Moves at 100, 110 and 125 yield 100, 10 and 15.
  const auto WaitOf = [&Previous](const TMacroMouseEvent& AEvent) {
    const std::int64_t Wait = std::int64_t(AEvent.DeltaMs) - Previous;
    Previous = AEvent.DeltaMs;
    return Wait;
  };
  for (std::size_t I = 0; I < Events.size();) {
    const TMacroMouseEvent& Event = Events[I];
    TMacroStep Step;
    Step.WaitMs = WaitOf(Event);
    Step.X = Event.X;
    Step.Y = Event.Y;
    Step.Button = Event.Button;
    if (Event.Kind == mekMove) {
      std::size_t End = I + 1;
      while (End < Events.size() && Events[End].Kind == mekMove) ++End;
      if (End - I == 1) {
        Step.Kind = TStepKind::skMove;
      } else {
        Step.Kind = TStepKind::skMoves;
        Step.Points.reserve(End - I);
        Step.Points.push_back({0, Event.X, Event.Y, Event.Button});
        for (std::size_t J = I + 1; J < End; ++J)
          Step.Points.push_back({WaitOf(Events[J]), Events[J].X, Events[J].Y, Events[J].Button});
        // The row stands for the end of the run. The buttons as read stay in Points, from which
        // WriteStep writes them back.
        Step.X = Events[End - 1].X;
        Step.Y = Events[End - 1].Y;
        Step.Button = -1;
      }
      I = End;
    } else if (Event.Kind == mekDown && I + 1 < Events.size() && Events[I + 1].Kind == mekUp &&
               Events[I + 1].X == Event.X && Events[I + 1].Y == Event.Y &&
               Events[I + 1].Button == Event.Button) {
      // The release must be the very next event; a press with a move before its release stays
      // skPress. Two quick clicks load as two skClick steps, since Load does not build
      // skDoubleClick, skHold or skWait.
      Step.Kind = TStepKind::skClick;
      Step.HoldMs = WaitOf(Events[I + 1]);
      I += 2;
    } else {
      if (Event.Kind == mekDown) {
        Step.Kind = TStepKind::skPress;
      } else if (Event.Kind == mekUp) {
        Step.Kind = TStepKind::skRelease;
      } else {
        Step.Kind = TStepKind::skOther;
        Step.OtherKind = static_cast<std::uint8_t>(Event.Kind);
      }
      ++I;
    }
    FSteps.push_back(std::move(Step));
  }
  if (OnReset) OnReset();
}

std::vector<TMacroMouseEvent> TMacroSteps::Events() const {
  std::vector<TMacroMouseEvent> Out;
  Out.reserve(EventCount() + 1);
  TEventWriter Writer(Out);
  for (const TMacroStep& Step : FSteps) WriteStep(Writer, Step);
  // A wait at the end is kept as a move to where the pointer already is:
  // the next run then begins only after it.
  if (!Out.empty() && Writer.Pending() && Writer.Offset() > 0) {
    // A click at 100 held for 50, then a wait of 200, ends with a move at 350. Loaded again, that
    // wait shows as a move. Steps that are all waits give no events at all.
    const TPoint Last = Writer.Last();
    Writer.Event(mekMove, Last.X, Last.Y, -1);
  }
  return Out;
}

void TMacroSteps::StoreInto(TRecordedMacro& AMacro) const {
  AMacro.Events() = Events();
  // An unchanged macro keeps the duration it was read with.
  if (!IsModified())
    AMacro.SetDurationMs(FLoadedDurationMs);
  else
    AMacro.SetDurationMs(AMacro.Events().empty() ? 0 : AMacro.Events().back().DeltaMs);
}

// A click with wait 100 and hold 50, then a move with wait 30, puts the move at 180. An index past
// the end gives the total time, trailing waits included.
std::int64_t TMacroSteps::OffsetOf(std::size_t AIndex) const {
  std::int64_t Offset = 0;
  for (std::size_t I = 0; I < AIndex && I < FSteps.size(); ++I)
    Offset += FSteps[I].WaitMs + FSteps[I].InnerMs();
  if (AIndex < FSteps.size()) Offset += FSteps[AIndex].WaitMs;
  return Offset;
}

std::size_t TMacroSteps::EventCount() const {
  std::size_t Count = 0;
  for (const TMacroStep& Step : FSteps) Count += Step.EventCount();
  return Count;
}

bool TMacroSteps::ValidRange(std::size_t AFirst, std::size_t ACount) const {
  // Subtracting after the AFirst test cannot wrap, while AFirst + ACount could for huge counts.
  // With 5 steps, 3 and 2 pass, 3 and 3 do not.
  return ACount > 0 && AFirst < FSteps.size() && ACount <= FSteps.size() - AFirst;
}

std::vector<TMacroStep> TMacroSteps::Replace(std::size_t AFirst, std::size_t ACount,
                                             std::vector<TMacroStep> ASteps) {
  std::vector<TMacroStep> Old(std::make_move_iterator(FSteps.begin() + std::ptrdiff_t(AFirst)),
                              std::make_move_iterator(FSteps.begin() +
                                                      std::ptrdiff_t(AFirst + ACount)));
  // Equal counts overwrite in place and report only OnChanged, so a view need not drop and rebuild
  // its rows.
  if (ACount == ASteps.size()) {
    std::move(ASteps.begin(), ASteps.end(), FSteps.begin() + std::ptrdiff_t(AFirst));
    if (ACount > 0 && OnChanged) OnChanged(AFirst, ACount);
  } else {
    if (ACount > 0) {
      if (OnRemoving) OnRemoving(AFirst, ACount);
      FSteps.erase(FSteps.begin() + std::ptrdiff_t(AFirst),
                   FSteps.begin() + std::ptrdiff_t(AFirst + ACount));
      if (OnRemoved) OnRemoved();
    }
    if (!ASteps.empty()) {
      // The erase has closed the gap, so AFirst is also where the new rows go. Each callback pair
      // encloses its own change to FSteps.
      if (OnInserting) OnInserting(AFirst, ASteps.size());
      FSteps.insert(FSteps.begin() + std::ptrdiff_t(AFirst),
                    std::make_move_iterator(ASteps.begin()), std::make_move_iterator(ASteps.end()));
      if (OnInserted) OnInserted();
    }
  }
  return Old;
}

void TMacroSteps::Do(std::size_t AFirst, std::size_t ACount, std::vector<TMacroStep> ASteps) {
  // A new edit after undoing drops what could have been redone; a save
  // among those states can no longer be returned to.
  FHistory.resize(FDone);
  // Saved after 3 edits, undone to 2, then edited: FDone is 3 again but the content differs.
  // Without this, IsModified would report no change.
  if (FSavedAt > FDone) FSavedAt = Never;
  // Copied before the move below, because both FSteps and the history entry need the rows.
  std::vector<TMacroStep> New = ASteps;
  std::vector<TMacroStep> Old = Replace(AFirst, ACount, std::move(ASteps));
  FHistory.push_back({AFirst, std::move(Old), std::move(New)});
  ++FDone;
  // Called last, so a handler already sees the new CanUndo, CanRedo and IsModified.
  if (OnEdited) OnEdited();
}

void TMacroSteps::Undo() {
  if (!CanUndo()) return;
  TEdit& Edit = FHistory[--FDone];
  // The list now holds New at First, so its size is the length to take out. Old is passed as a
  // copy and the entry stays intact for Redo.
  Replace(Edit.First, Edit.New.size(), Edit.Old);
  if (OnEdited) OnEdited();
}

void TMacroSteps::Redo() {
  if (!CanRedo()) return;
  TEdit& Edit = FHistory[FDone++];
  Replace(Edit.First, Edit.Old.size(), Edit.New);
  if (OnEdited) OnEdited();
}

void TMacroSteps::Insert(std::size_t AIndex, std::vector<TMacroStep> ASteps) {
  if (AIndex > FSteps.size() || ASteps.empty()) return;
  Do(AIndex, 0, std::move(ASteps));
}

void TMacroSteps::Append(TMacroStep AStep) { Insert(FSteps.size(), {std::move(AStep)}); }

void TMacroSteps::Set(std::size_t AIndex, TMacroStep AStep) {
  // Setting an equal step is no edit: it adds no undo entry and keeps whatever could be redone.
  if (AIndex >= FSteps.size() || FSteps[AIndex] == AStep) return;
  Do(AIndex, 1, {std::move(AStep)});
}

void TMacroSteps::Remove(std::size_t AFirst, std::size_t ACount) {
  if (!ValidRange(AFirst, ACount)) return;
  Do(AFirst, ACount, {});
}

void TMacroSteps::Duplicate(std::size_t AFirst, std::size_t ACount) {
  if (!ValidRange(AFirst, ACount)) return;
  // The copies are made before Do changes FSteps. Steps 2 to 4 are repeated at 5 to 7.
  Do(AFirst + ACount, 0,
     std::vector<TMacroStep>(FSteps.begin() + std::ptrdiff_t(AFirst),
                             FSteps.begin() + std::ptrdiff_t(AFirst + ACount)));
}

bool TMacroSteps::Shift(std::size_t AFirst, std::size_t ACount, int ADelta) {
  if (!ValidRange(AFirst, ACount) || (ADelta != -1 && ADelta != 1)) return false;
  if (ADelta < 0 && AFirst == 0) return false;
  if (ADelta > 0 && AFirst + ACount >= FSteps.size()) return false;
  // The rows of the range and their neighbour, rotated.
  const std::size_t First = ADelta < 0 ? AFirst - 1 : AFirst;
  std::vector<TMacroStep> Rows(FSteps.begin() + std::ptrdiff_t(First),
                               FSteps.begin() + std::ptrdiff_t(First + ACount + 1));
  // In A B C D, moving B C up takes A B C and makes it B C A; moving them down takes B C D and
  // makes it D B C.
  if (ADelta < 0)
    std::rotate(Rows.begin(), Rows.begin() + 1, Rows.end());
  else
    std::rotate(Rows.begin(), Rows.end() - 1, Rows.end());
  Do(First, ACount + 1, std::move(Rows));
  return true;
}

void TMacroSteps::ScaleWaits(std::size_t AFirst, std::size_t ACount, double AFactor) {
  // The negated comparison also turns away NaN, which a plain AFactor < 0 would let through.
  if (!ValidRange(AFirst, ACount) || !(AFactor >= 0) || !std::isfinite(AFactor)) return;
  std::vector<TMacroStep> Rows(FSteps.begin() + std::ptrdiff_t(AFirst),
                               FSteps.begin() + std::ptrdiff_t(AFirst + ACount));
  for (TMacroStep& Step : Rows) {
    // HoldMs is left as it is, so clicks keep their length while the gaps between steps change.
    Step.WaitMs = Scaled(Step.WaitMs, AFactor);
    for (std::size_t I = 1; I < Step.Points.size(); ++I)
      Step.Points[I].WaitMs = Scaled(Step.Points[I].WaitMs, AFactor);
  }
  Do(AFirst, ACount, std::move(Rows));
}

void TMacroSteps::Expand(std::size_t AIndex) {
  if (AIndex >= FSteps.size() || FSteps[AIndex].Kind != TStepKind::skMoves) return;
  const TMacroStep& Run = FSteps[AIndex];
  std::vector<TMacroStep> Rows;
  Rows.reserve(Run.Points.size());
  for (std::size_t I = 0; I < Run.Points.size(); ++I) {
    const TMovePoint& Point = Run.Points[I];
    // The first row takes the run's own wait and the rest take their points' waits, so the macro's
    // timing is unchanged. Move sets the button to -1, so the point's own is put back after it.
    TMacroStep Step = TMacroStep::Move(I == 0 ? Run.WaitMs : Point.WaitMs, Point.X, Point.Y);
    Step.Button = Point.Button;
    Rows.push_back(std::move(Step));
  }
  Do(AIndex, 1, std::move(Rows));
}
