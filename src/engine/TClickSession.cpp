#include "engine/TClickSession.h"

#include <algorithm>

#include "engine/ClickTiming.h"

TClickSession::TClickSession(TInputSink& AInput, TPointer& APointer, TClock& AClock)
    : FSynthesis(AInput, APointer),
      FClock(AClock),
      FTimerClick(std::make_unique<TTimer>(AClock, 500)),
      FTimerDelay(std::make_unique<TTimer>(AClock, 1000)),
      FHoldTimer(AClock.CreateTimer()) {
  FTimerClick->OnTimer = [this] { ClickTimer(); };
  FTimerDelay->OnTimer = [this] { DelayTimer(); };
  FHoldTimer->OnTimeout = [this] { HoldTimer(); };
}

TClickSession::~TClickSession() { Stop(); }

bool TClickSession::Start() {
  if (IsRunning()) return false;
  FClicksDone = 0;
  FTickDuringHold = false;
  const std::int32_t DelaySeconds = FOptions.StartDelaySeconds;
  if (DelaySeconds >= 1) {
    FState = TSessionState::ssStartDelay;
    // A typed value is used before the field clamps it; a huge one must
    // not wrap round to a short (or zero, never firing) delay.
    const std::uint64_t DelayMs = std::uint64_t(DelaySeconds) * 1000u;
    FTimerDelay->SetInterval(
        static_cast<std::uint32_t>(std::min<std::uint64_t>(DelayMs, UINT32_MAX)));
    FTimerDelay->SetEnabled(true);
    return true;
  }
  BeginTicking();
  return true;
}

void TClickSession::BeginTicking() {
  if (FOptions.Target == TClickTarget::ctMacro) {
    FState = TSessionState::ssPlayback;
    if (OnPlaybackDue) OnPlaybackDue();
    return;
  }
  FState = TSessionState::ssClicking;
  ScheduleNextClick();
}

void TClickSession::Stop() {
  FState = TSessionState::ssIdle;
  FTimerClick->SetEnabled(false);
  FTimerDelay->SetEnabled(false);
  FTickDuringHold = false;
  ReleaseHeld();
}

void TClickSession::DelayTimer() {
  FTimerDelay->SetEnabled(false);
  if (FState != TSessionState::ssStartDelay) return;
  if (OnDelayOver) OnDelayOver();
  if (FState != TSessionState::ssStartDelay) return;  // stopped meanwhile
  BeginTicking();
}

void TClickSession::ScheduleNextClick() {
  const std::int32_t Next = JitteredInterval(FOptions.IntervalMs, FOptions.JitterMs, DrawJitter());
  FTimerClick->SetInterval(static_cast<std::uint32_t>(Next));
  FTimerClick->SetEnabled(true);
}

void TClickSession::ClickTimer() {
  if (FState != TSessionState::ssClicking) return;
  // A tick that comes while a click is still held waits for its release,
  // as it did when the hold blocked the thread.
  if (FHeld) {
    FTickDuringHold = true;
    return;
  }
  // The limit compares the low 32 bits of the count as a signed number.
  const auto Done = static_cast<std::int32_t>(static_cast<std::uint32_t>(FClicksDone));
  if (FOptions.RepeatLimited && Done >= FOptions.RepeatCount) {
    Finish(TSessionEnd::seRepeatCountDone);
    return;
  }
  PerformClick(FSynthesis.GetTargetPoint(FOptions));
  // A held click counts from its press, so a stop during the hold reports it.
  ++FClicksDone;
  if (OnClicked) OnClicked(FClicksDone);
  if (FState == TSessionState::ssClicking) ScheduleNextClick();
}

void TClickSession::PerformClick(TPoint APoint) {
  const TMouseButton Button = FOptions.Button;
  if (FOptions.Target == TClickTarget::ctCoordinates) FSynthesis.MoveMouseTo(APoint.X, APoint.Y);
  switch (FOptions.Kind) {
    case TClickKind::ckSingle:
      FSynthesis.MouseClick(Button);
      break;
    case TClickKind::ckDouble:
      FSynthesis.MouseDoubleClick(Button);
      break;
    case TClickKind::ckHold:
      FSynthesis.MouseDown(Button);
      if (FOptions.HoldMs > 0) {
        // The release is due at press time + hold; the thread stays free.
        FHeld = Button;
        FHoldTimer->StartAt(FClock.NowUs() + std::int64_t(FOptions.HoldMs) * 1000);
      } else {
        FSynthesis.MouseUp(Button);
      }
      break;
  }
}

void TClickSession::ReleaseHeld() {
  FHoldTimer->Stop();
  if (!FHeld) return;
  const TMouseButton Button = *FHeld;
  FHeld.reset();
  FSynthesis.MouseUp(Button);
}

void TClickSession::HoldTimer() {
  ReleaseHeld();
  if (FTickDuringHold) {
    FTickDuringHold = false;
    ClickTimer();
  }
}

void TClickSession::Finish(TSessionEnd AEnd) {
  if (OnFinished) OnFinished(AEnd, FClicksDone);
  if (IsRunning()) Stop();
}
