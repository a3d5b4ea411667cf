#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/TSpread.h"
#include "macros/PlaybackSpeed.h"
#include "macros/RecordedMacro.h"
#include "platform/TClock.h"
#include "platform/TInputSink.h"
#include "platform/TSessionRunner.h"

// Replays a macro as input, on timers: every event is due at the previous
// event's due time plus its recorded wait (divided by the speed factor), so
// a long macro does not drift at any speed, and nothing blocks the thread. A schedule that falls
// more than a second behind (a blocked thread) starts afresh from now instead of bursting.
//
// Keys pressed and not released are let go at the end of each run (before
// the next one starts) and wherever the playback ends, as held buttons are
// at its end; a key event with a code outside 1..767 and a wheel event of
// amount 0 send nothing.
//
// On a runner of its own thread the callbacks reach the window on its
// thread, queued, and a stop drops those still on their way.
class TMacroPlayer {
 public:
  // On the event loop of this thread: a TEventLoopRunner.
  explicit TMacroPlayer(TSessionRunner& ARunner);
  ~TMacroPlayer();  // releases what it holds
  TMacroPlayer(const TMacroPlayer&) = delete;
  TMacroPlayer& operator=(const TMacroPlayer&) = delete;

  // Plays AMacro ARuns times (a count below 1 gives one run), or until
  // stopped; the first wait begins ALeadInMs from now. AMacro must stay
  // alive and unchanged until the playback ends.
  void Play(const TRecordedMacro& AMacro, bool AUntilStopped, std::int32_t ARuns,
            std::uint32_t ALeadInMs = 0);
  // Ends the playback at once: the event that was waiting is not performed,
  // every button and then every key it pressed and has not released is
  // released, and no callback runs.
  void Stop();
  // The speed of the next Play, in percent of the recorded pace; a value
  // outside 10..1000 plays at 100.
  void SetSpeedPercent(std::int32_t APercent);
  std::int32_t SpeedPercent() const;
  // The spread of the next Play: each press lands within ARadius pixels of
  // its recorded point (on ADesktop), and the moves and the release while a
  // button is down follow it by the same offset, so a drag keeps its shape.
  // Other moves keep their points unless AMovesToo.
  void SetSpread(std::int32_t ARadius, bool AMovesToo, const TRect& ADesktop);
  // Seed it before Play.
  TSpread& Spread();
  bool IsPlaying() const { return Macro() != nullptr; }
  // The macro being played, or null.
  const TRecordedMacro* Macro() const;

  // After each completed run.
  std::function<void()> OnRunDone;
  // Every run is done; the player is idle again (held buttons and keys
  // released).
  std::function<void()> OnFinished;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
  const TRecordedMacro* FMacro = nullptr;
};
