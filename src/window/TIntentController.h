#pragma once
// What the window is asked to do, whichever way it is asked: a hotkey going
// down or up, or a command of the remote control. Both arrive here and
// leave as one intent, decided on the window's state of the moment; the
// window carries it out. A remote command is a command of its own, not a
// key press in disguise: it never holds a session, and its toggle ends a
// recording as well. Widget-free, so a table of cases pins it.
#include <cstdint>

#include "hotkeys/HotkeyActions.h"
#include "remote/TRemoteCommand.h"

enum class TIntent : std::uint8_t {
  inNone,            // nothing applies now
  inStart,           // start clicking (or playing a macro), as the Start button does
  inStartHeld,       // the same, ending when the start key goes up
  inStop,            // stop what runs, waits for consent, records, or counts down a pick
  inBeginRecording,  // the record countdown ends now: recording begins
  inRecordNow,       // a new recording, begun at once without its countdown
  inActivate,        // the window back from the tray, in front
};

// The window's state, as far as the intents depend on it.
struct TIntentState {
  bool Running = false;          // a session (or its start delay) runs
  bool WaitingForInput = false;  // a start waits for the desktop's consent
  bool Recording = false;
  bool RecordCountdown = false;  // a recording counts down to its start
  THotkeyMode StartMode = hmPress;
  bool ReportsReleases = false;  // the hotkeys tell when a key goes up
};

class TIntentController {
 public:
  // A hotkey went down; AId is the identifier it was registered under.
  TIntent HotkeyPressed(int AId, const TIntentState& AState) const;
  // A hotkey went up: the end of a session the start key holds.
  TIntent HotkeyReleased(int AId, const TIntentState& AState);
  TIntent Command(TRemoteCommand ACommand, const TIntentState& AState) const;

  // What a start has begun: a session held by the start key (true), or one
  // that no key holds (false, also when nothing started).
  void SetHeld(bool AHeld) { FHeld = AHeld; }
  bool Held() const { return FHeld; }

 private:
  bool FHeld = false;
};
