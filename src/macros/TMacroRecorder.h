#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "macros/RecordedMacro.h"
#include "macros/TMacroLibrary.h"
#include "platform/TClock.h"
#include "platform/TKey.h"
#include "platform/TMouseHook.h"
#include "platform/TPointer.h"

enum class TRecorderState : std::uint8_t { rsIdle, rsCountdown, rsRecording };

// What the countdown shows at a step: the first number, a short blank, or
// a later number.
enum class TCountdownStep : std::uint8_t { csFirst, csBlank, csNumber };

// Recording a macro: a countdown of ten one-second steps (each later number
// after a 100 ms blank), then the mouse hook turns every desktop move, press
// and release into an event, timed by the event's own source time; the
// stop saves the events as a new macro of the library.
//
// The wheel is always recorded (kind 5 vertical, 6 horizontal, the amount
// as Button, after a move to where the pointer is). Keys are recorded only
// when asked for before the recording begins, and then by these rules:
// - a key's auto-repeat is left out: one press, one release. It comes as
//   presses while the key is down (X11's RECORD and Windows' hook both
//   give it so), or, from a hook that gives it as X clients see it, as a
//   release and a press of the same time right after each other once the
//   key has been held a while; a key typed twice as fast by a program stays
//   two presses;
// - a release whose press came before the recording began is left out
//   (the release of the hotkey that started it), and so is a press of that
//   key at the same time right after it: the repeat, given as release and
//   press pairs, of a key held since before the start (a hook that gives
//   repeats as presses alone leaves those keys out itself);
// - at the end every key still down is left out with its press: that is
//   the combination that stopped the recording, modifiers included, and
//   a hotkey must never be replayed. Only those presses go; whatever was
//   recorded between them stays;
// - the hook can hand over the stop combination's releases before the
//   stop itself arrives (a quick tap, a busy window): then the first press
//   of the stop combination's key with exactly its modifiers held is the
//   stop, and it goes with those modifiers' presses and the releases of
//   all of them that follow.
// Key events a hook delivers unasked are ignored.
class TMacroRecorder {
 public:
  TMacroRecorder(TMouseHook& AHook, TPointer& APointer, TClock& AClock, TMacroLibrary& ALibrary);
  ~TMacroRecorder();  // removes the hook
  TMacroRecorder(const TMacroRecorder&) = delete;
  TMacroRecorder& operator=(const TMacroRecorder&) = delete;

  TRecorderState State() const { return FState; }

  enum TStartResult : std::uint8_t { srStarted, srBusy, srHookFailed };
  // Begins the countdown from 10 (OnCountdown with csFirst, 10). srBusy
  // while counting down or recording; srHookFailed, with nothing begun,
  // when the mouse hook cannot be had.
  TStartResult StartCountdown();
  // Ends a countdown without recording (the window closes).
  void CancelCountdown();
  // Installs the hook and begins collecting, from a countdown or at once.
  // srBusy while recording; srHookFailed leaves the recorder idle.
  TStartResult BeginRecording();
  // Removes the hook and stops collecting; the events stay until the next
  // recording begins. Nothing happens unless recording.
  void EndRecording();

  // Whether the next recording takes the keyboard too; the wheel is always
  // taken.
  void SetKeysRecorded(bool ARecorded) { FKeysRecorded = ARecorded; }
  bool KeysRecorded() const { return FKeysRecorded; }
  // The combination that stops a recording (the stop hotkey); none by
  // default.
  // APlace: where its key is on the user's layout; 0: where a standard
  // keyboard has it.
  void SetStopCombination(const TKeyCombination& ACombination, TKeyCode APlace = 0) {
    FStopCombination = ACombination;
    FStopPlace = APlace;
  }

  const std::vector<TMacroMouseEvent>& Events() const { return FEvents; }
  // DeltaMs of the last event; 0 with none.
  std::uint32_t DurationMs() const;
  // After EndRecording with events: the new macro, named and filed by the
  // stamp of AWhen, saved into the library's folder (the next free name
  // when the stamp's file is taken) and added to the library. Throws
  // EKivoError when the file cannot be written; the macro is then dropped
  // and the events kept.
  TRecordedMacro& SaveRecording(const QDateTime& AWhen);
  // The library file SaveRecording(AWhen) would write now.
  QString RecordingPath(const QDateTime& AWhen) const;
  // The same macro saved as AFileName (another try after a failure, maybe
  // elsewhere): added to the library when the file lies in its folder
  // (then returned), else only saved (nullptr). Throws as SaveRecording.
  TRecordedMacro* SaveRecordingTo(const QDateTime& AWhen, const QString& AFileName);

  std::function<void(TCountdownStep AStep, std::int32_t AValue)> OnCountdown;
  // The countdown is over, or was cut short; the recording has begun.
  std::function<void()> OnRecordingBegun;
  // The countdown is over but the hook could not be installed; the
  // recorder is idle again.
  std::function<void()> OnHookFailed;

 private:
  void CountdownTick();
  void AddEvent(const TMouseEvent& AEvent);
  void AddKeyEvent(const TMouseEvent& AEvent);
  // Drops the stop combination pressed within the recording.
  void DropStopCombination();
  // Drops the presses of the keys still down, and forgets them.
  void DropHeldKeys();
  void Append(TMacroEventKind AKind, TPoint APoint, std::int32_t AButton, std::uint32_t ATimeMs);

  TMouseHook& FHook;
  TPointer& FPointer;
  TClock& FClock;
  TMacroLibrary& FLibrary;
  TRecorderState FState = TRecorderState::rsIdle;
  std::unique_ptr<TTimerSource> FCountdownTimer;  // the 1000 ms steps
  std::unique_ptr<TTimerSource> FBlankTimer;      // the 100 ms blank of a step
  std::int32_t FCountdownValue = 0;
  bool FHookInstalled = false;
  std::vector<TMacroMouseEvent> FEvents;
  std::uint32_t FStartTick = 0;
  std::uint32_t FLastDeltaMs = 0;
  TPoint FLastPoint;
  bool FHasLastPoint = false;
  bool FKeysRecorded = false;
  TKeyCombination FStopCombination;
  TKeyCode FStopPlace = 0;
  // Whether the recording under way takes keys.
  bool FRecordingKeys = false;
  // Keys pressed in this recording and not yet released, with the source
  // time of their press.
  struct THeldKey {
    TKeyCode Code;
    std::uint32_t SinceMs;
  };
  std::vector<THeldKey> FKeysDown;
  // The last release recorded, while it is the last event: a press of the
  // same key at the same time takes it back as auto-repeat.
  struct TLastRelease {
    TKeyCode Code = 0;
    std::uint32_t AtMs = 0;
    std::uint32_t SinceMs = 0;  // when its press was
    bool Folds = false;         // held long enough to repeat
  };
  TLastRelease FLastRelease;
  // A release left out because its press came before the recording, while
  // it is the latest key event: a press of the same key and time is its
  // repeat.
  struct TReleaseFromBefore {
    TKeyCode Code = 0;
    std::uint32_t AtMs = 0;
  };
  TReleaseFromBefore FReleaseFromBefore;
};
