#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/TClickOptions.h"
#include "engine/TClickSynthesis.h"
#include "engine/TSpread.h"
#include "engine/TTimer.h"
#include "platform/TClock.h"
#include "platform/TSessionRunner.h"

enum class TSessionState : std::uint8_t { ssIdle, ssStartDelay, ssClicking, ssPlayback };

// How a session ended of its own accord.
enum class TSessionEnd : std::uint8_t {
  seRepeatCountDone,  // the click limit was reached
};

// One click session: the start delay, the click timer with jitter, the
// repeat limit, held clicks that release on time without blocking, and the
// count of clicks (or, in a macro session, of completed runs). A click is
// of the options' key combination when it names a key, else of the button.
//
// In a macro session the session only keeps the state and the count: when
// the start delay is over with the macro target selected it asks for the
// playback through OnPlaybackDue, and whoever plays reports each completed
// run with CountRun.
//
// The ticks run on a TSessionRunner. On a thread of their own the callbacks
// still reach the window on its thread, queued; the click count is reported
// a few times a second at most (ClicksDone is always exact), and a stop
// drops whatever was still on its way.
class TClickSession {
 public:
  // On the event loop of this thread: a TEventLoopRunner.
  TClickSession(TSessionRunner& ARunner, TPointer& APointer);
  ~TClickSession();  // a held button or key is released
  TClickSession(const TClickSession&) = delete;
  TClickSession& operator=(const TClickSession&) = delete;

  // The options of the next tick (and of the start, for Start).
  void SetOptions(const TClickOptions& AOptions);
  TClickOptions Options() const;

  TSessionState State() const;
  bool IsRunning() const;
  std::uint64_t ClicksDone() const;
  bool IsHolding() const;

  // Zeroes the count and begins: the start delay when it is 1 s or more,
  // else at once the first tick's wait or OnPlaybackDue. False, with nothing
  // changed, while a session runs.
  bool Start();
  // Ends the session at once: a held button or key is released now, no further
  // input is sent and no callback runs. Once it returns no click follows.
  void Stop();
  // A macro session has completed a run.
  void CountRun();

  TClickSynthesis& Synthesis() { return FSynthesis; }
  // Where coordinate clicks are spread from; seed it before Start.
  TSpread& Spread() { return FSpread; }

  // The start delay has passed; next comes the first tick's wait or
  // OnPlaybackDue, by the target selected now.
  std::function<void()> OnDelayOver;
  // The macro target: the macro's playback is to begin now.
  std::function<void()> OnPlaybackDue;
  // After a click action, with the count then; set before Start.
  std::function<void(std::uint64_t AClicksDone)> OnClicked;
  // The session ended of its own accord; it is still running while this
  // runs (the handler normally stops it), and stops afterwards if not.
  std::function<void(TSessionEnd AEnd, std::uint64_t AClicksDone)> OnFinished;

 private:
  bool IsRunningNow() const { return FState != TSessionState::ssIdle; }
  void StopNow();
  void BeginTicking();
  void DelayTimer();
  void ClickTimer();
  void HoldTimer();
  void ScheduleNextClick();
  void PerformClick(TPoint APoint);
  void PerformKeyClick(const TKeyCombination& ACombination, TKeyCode APlace);
  void ReleaseHeld();
  void ReportClicked();
  void Finish(TSessionEnd AEnd);
  // Hands ACall to the window's thread; dropped there if the session has
  // been stopped or started again (or destroyed) meanwhile.
  void Post(std::function<void()> ACall);

  TSessionRunner& FRunner;
  TClickSynthesis FSynthesis;
  TSpread FSpread;
  TClock& FClock;
  TClickOptions FOptions;
  TSessionState FState = TSessionState::ssIdle;
  std::uint64_t FClicksDone = 0;
  std::unique_ptr<TTimer> FTimerClick;
  std::unique_ptr<TTimer> FTimerDelay;
  std::unique_ptr<TTimerSource> FHoldTimer;
  std::optional<TMouseButton> FHeld;
  // Released where it was pressed, whatever the options say by then.
  struct THeldKey {
    TKeyCombination Combination;
    TKeyCode Place = 0;
  };
  std::optional<THeldKey> FHeldKey;
  bool FTickDuringHold = false;
  // Changes with every start and stop; a queued report of another one is stale.
  std::uint64_t FGeneration = 0;
  std::int64_t FLastClickReportUs = 0;
  bool FReportClicks = false;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};
