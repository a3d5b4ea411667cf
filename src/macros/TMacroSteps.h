#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "macros/RecordedMacro.h"

// What a row of the macro editor is. A file holds only moves, presses and
// releases at offsets from the start; the steps are how a user reads them.
enum class TStepKind : std::uint8_t {
  skMove,         // one move
  skMoves,        // a run of moves, folded into one row
  skPress,
  skRelease,
  skClick,        // a press and, HoldMs later, its release at the same point
  skDoubleClick,  // two clicks, each press HoldMs before its release and after the last
  skHold,         // a click held for HoldMs
  skWait,         // no input: time before the next step
  skOther,        // an event of a kind the editor does not know, kept as read
};

// One point of a folded run of moves, with its wait after the point before.
struct TMovePoint {
  std::int64_t WaitMs = 0;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Button = -1;  // as the file has it; moves ignore it
  bool operator==(const TMovePoint&) const = default;
};

struct TMacroStep {
  TStepKind Kind = TStepKind::skMove;
  // Since the previous step's last event (or the start). Negative where a
  // file's offsets go back in time: played at once, kept for the save.
  std::int64_t WaitMs = 0;
  std::int32_t X = 0;  // a run of moves: its last point
  std::int32_t Y = 0;
  std::int32_t Button = 0;  // the file's numbers: 0 left, 1 right, 2 middle
  std::int64_t HoldMs = 0;  // clicks and holds
  std::uint8_t OtherKind = 0;  // skOther: the kind as read
  // skMoves: every point of the run; the first one's wait is WaitMs.
  std::vector<TMovePoint> Points;
  bool operator==(const TMacroStep&) const = default;

  static TMacroStep Move(std::int64_t AWaitMs, std::int32_t AX, std::int32_t AY);
  static TMacroStep Click(std::int64_t AWaitMs, std::int32_t AX, std::int32_t AY,
                          std::int32_t AButton, TStepKind AKind = TStepKind::skClick,
                          std::int64_t AHoldMs = 0);
  static TMacroStep Wait(std::int64_t AWaitMs);
  // The events this step is stored as.
  std::size_t EventCount() const;
  // Time from the step's first event to its last.
  std::int64_t InnerMs() const;
};

// A macro as a list of steps, with undo and redo of every edit. Loading
// turns the events into steps (runs of moves folded, a press followed by its
// release at the same point a click); saving turns them back into the very
// events they came from, so a file that is only opened and saved keeps its
// bytes, kinds the editor does not know included.
class TMacroSteps {
 public:
  void Load(const TRecordedMacro& AMacro);
  // The steps' events and the duration, into AMacro (name and file kept).
  void StoreInto(TRecordedMacro& AMacro) const;
  std::vector<TMacroMouseEvent> Events() const;

  std::size_t Count() const { return FSteps.size(); }
  const TMacroStep& At(std::size_t AIndex) const { return FSteps[AIndex]; }
  // From the start to the step's first event.
  std::int64_t OffsetOf(std::size_t AIndex) const;
  std::size_t EventCount() const;

  // Each edit is one undo step; indexes out of range do nothing.
  void Insert(std::size_t AIndex, std::vector<TMacroStep> ASteps);
  void Append(TMacroStep AStep);
  void Set(std::size_t AIndex, TMacroStep AStep);
  void Remove(std::size_t AFirst, std::size_t ACount);
  // Copies of the range, right after it.
  void Duplicate(std::size_t AFirst, std::size_t ACount);
  // The range one row up (ADelta -1) or down (+1); false at an end.
  bool Shift(std::size_t AFirst, std::size_t ACount, int ADelta);
  // Every wait in the range (a folded run's waits too) times AFactor,
  // rounded to the millisecond.
  void ScaleWaits(std::size_t AFirst, std::size_t ACount, double AFactor);
  // A folded run of moves as one row per move.
  void Expand(std::size_t AIndex);

  bool CanUndo() const { return FDone > 0; }
  bool CanRedo() const { return FDone < FHistory.size(); }
  void Undo();
  void Redo();
  // Changed since the load or the last MarkSaved.
  bool IsModified() const { return FDone != FSavedAt; }
  void MarkSaved() { FSavedAt = FDone; }

  // For a view over the list: a range is replaced, first the removed rows
  // go, then the new ones come; equal counts are a change in place.
  std::function<void()> OnResetting, OnReset;
  std::function<void(std::size_t AFirst, std::size_t ACount)> OnRemoving, OnInserting, OnChanged;
  std::function<void()> OnRemoved, OnInserted;
  // After every edit, undo and redo.
  std::function<void()> OnEdited;

 private:
  struct TEdit {
    std::size_t First;
    std::vector<TMacroStep> Old;
    std::vector<TMacroStep> New;
  };
  // Replaces FSteps[AFirst, AFirst + ACount) with ASteps, returning the old.
  std::vector<TMacroStep> Replace(std::size_t AFirst, std::size_t ACount,
                                  std::vector<TMacroStep> ASteps);
  void Do(std::size_t AFirst, std::size_t ACount, std::vector<TMacroStep> ASteps);
  bool ValidRange(std::size_t AFirst, std::size_t ACount) const;

  std::vector<TMacroStep> FSteps;
  std::vector<TEdit> FHistory;
  std::size_t FDone = 0;  // edits of FHistory in effect
  // FDone at the last save; none when that state was dropped from history.
  std::size_t FSavedAt = 0;
  std::uint32_t FLoadedDurationMs = 0;
};
