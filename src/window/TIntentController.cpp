#include "window/TIntentController.h"

namespace {

// A start from idle; a recording (or its countdown) and a session already
// running are in the way. A start waiting for consent asks again.
bool CanStart(const TIntentState& AState) {
  return !AState.Running && !AState.Recording && !AState.RecordCountdown;
}

}  // namespace

TIntent TIntentController::HotkeyPressed(int AId, const TIntentState& AState) const {
  switch (AId) {
    case StartHotkeyId:
      if (AState.StartMode == hmToggle && AState.Running) return TIntent::inStop;
      if (!CanStart(AState)) return TIntent::inNone;
      // Without releases a held key could never stop it: then it is a press.
      return AState.StartMode == hmHold && AState.ReportsReleases ? TIntent::inStartHeld
                                                                  : TIntent::inStart;
    case StopHotkeyId:
      // Also when idle: a pick counting down has no state of its own here.
      return TIntent::inStop;
    case StartMacrosHotkeyId:
      return AState.RecordCountdown ? TIntent::inBeginRecording : TIntent::inNone;
    default:
      return TIntent::inNone;
  }
}

TIntent TIntentController::HotkeyReleased(int AId, const TIntentState& AState) {
  if (AId != StartHotkeyId || !FHeld) return TIntent::inNone;
  FHeld = false;
  // The session this key started, not one started some other way since.
  return AState.Running ? TIntent::inStop : TIntent::inNone;
}

TIntent TIntentController::Command(TRemoteCommand ACommand, const TIntentState& AState) const {
  switch (ACommand) {
    case TRemoteCommand::rcStart:
      // A start, whatever the start hotkey's mode.
      return CanStart(AState) ? TIntent::inStart : TIntent::inNone;
    case TRemoteCommand::rcStop:
      return TIntent::inStop;
    case TRemoteCommand::rcToggle:
      // One desktop shortcut may be all a user binds: it also ends a
      // recording and a wait for consent.
      if (AState.Running || AState.WaitingForInput || AState.Recording) return TIntent::inStop;
      return CanStart(AState) ? TIntent::inStart : TIntent::inNone;
    case TRemoteCommand::rcRecord:
      if (AState.RecordCountdown) return TIntent::inBeginRecording;
      if (AState.Running || AState.Recording) return TIntent::inNone;
      return TIntent::inRecordNow;
    case TRemoteCommand::rcActivate:
      return TIntent::inActivate;
  }
  return TIntent::inNone;
}
