#include "engine/TClickSession.h"

#include <algorithm>

#include "engine/ClickTiming.h"

namespace {

// From a thread of its own the count goes to the window this often at most:
// the status needs no more, and every report wakes the window's thread.
constexpr std::int64_t ClickReportSpacingUs = 200'000;

}  // namespace

TClickSession::TClickSession(TSessionRunner& ARunner, TPointer& APointer)
    : FRunner(ARunner),
      FSynthesis(FRunner.Input(), APointer),
      FClock(FRunner.Clock()),
      FTimerClick(std::make_unique<TTimer>(FClock, 500)),
      FTimerDelay(std::make_unique<TTimer>(FClock, 1000)),
      FHoldTimer(FClock.CreateTimer()) {
  FTimerClick->OnTimer = [this] { ClickTimer(); };
  FTimerDelay->OnTimer = [this] { DelayTimer(); };
  FHoldTimer->OnTimeout = [this] { HoldTimer(); };
}

TClickSession::~TClickSession() { Stop(); }

void TClickSession::SetOptions(const TClickOptions& AOptions) {
  const auto Lock = FRunner.Lock();
  FOptions = AOptions;
}

TClickOptions TClickSession::Options() const {
  const auto Lock = FRunner.Lock();
  return FOptions;
}

TSessionState TClickSession::State() const {
  const auto Lock = FRunner.Lock();
  return FState;
}

bool TClickSession::IsRunning() const {
  const auto Lock = FRunner.Lock();
  return IsRunningNow();
}

std::uint64_t TClickSession::ClicksDone() const {
  const auto Lock = FRunner.Lock();
  return FClicksDone;
}

bool TClickSession::IsHolding() const {
  const auto Lock = FRunner.Lock();
  return FHeld.has_value() || FHeldKey.has_value();
}

void TClickSession::CountRun() {
  const auto Lock = FRunner.Lock();
  ++FClicksDone;
}

bool TClickSession::Start() {
  const auto Lock = FRunner.Lock();
  if (IsRunningNow()) return false;
  ++FGeneration;
  FClicksDone = 0;
  FTickDuringHold = false;
  FLastClickReportUs = FClock.NowUs();
  // Read here, on the window's thread: the runner's thread must not look at
  // a handler the window may be setting.
  FReportClicks = bool(OnClicked);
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
    Post([this] {
      if (OnPlaybackDue) OnPlaybackDue();
    });
    return;
  }
  FState = TSessionState::ssClicking;
  // Before the first deadline is armed, so the first click costs no more
  // than the others.
  FRunner.WarmUp(FOptions.Key.Key != TKey::keyNone);
  ScheduleNextClick();
}

void TClickSession::Stop() {
  const auto Lock = FRunner.Lock();
  StopNow();
}

void TClickSession::StopNow() {
  if (IsRunningNow()) ++FGeneration;
  FState = TSessionState::ssIdle;
  FTimerClick->SetEnabled(false);
  FTimerDelay->SetEnabled(false);
  FTickDuringHold = false;
  ReleaseHeld();
}

void TClickSession::DelayTimer() {
  FTimerDelay->SetEnabled(false);
  if (FState != TSessionState::ssStartDelay) return;
  if (FRunner.ReportsAtOnce()) {
    if (OnDelayOver) OnDelayOver();
    if (FState != TSessionState::ssStartDelay) return;  // stopped meanwhile
  } else {
    Post([this] {
      if (OnDelayOver) OnDelayOver();
    });
  }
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
  if (FHeld || FHeldKey) {
    FTickDuringHold = true;
    return;
  }
  // The limit compares the low 32 bits of the count as a signed number.
  const auto Done = static_cast<std::int32_t>(static_cast<std::uint32_t>(FClicksDone));
  if (FOptions.RepeatLimited && Done >= FOptions.RepeatCount) {
    Finish(TSessionEnd::seRepeatCountDone);
    return;
  }
  // Only a coordinate click moves the pointer, so only its point is needed;
  // asking for the cursor would cost a round trip to the display per click.
  PerformClick(FOptions.Target == TClickTarget::ctCoordinates
                   ? FSpread.Apply(FSynthesis.GetTargetPoint(FOptions), FOptions.SpreadPx,
                                   FOptions.Desktop)
                   : TPoint{});
  // A held click counts from its press, so a stop during the hold reports it.
  ++FClicksDone;
  ReportClicked();
  if (FState == TSessionState::ssClicking) ScheduleNextClick();
}

void TClickSession::ReportClicked() {
  if (FRunner.ReportsAtOnce()) {
    if (OnClicked) OnClicked(FClicksDone);
    return;
  }
  // Each report wakes the window's thread: none when nobody listens.
  if (!FReportClicks) return;
  const std::int64_t NowUs = FClock.NowUs();
  if (NowUs - FLastClickReportUs < ClickReportSpacingUs) return;
  FLastClickReportUs = NowUs;
  Post([this] {
    if (OnClicked) OnClicked(ClicksDone());
  });
}

void TClickSession::PerformClick(TPoint APoint) {
  if (FOptions.Target == TClickTarget::ctCoordinates) FSynthesis.MoveMouseTo(APoint.X, APoint.Y);
  if (FOptions.Key.Key != TKey::keyNone) {
    PerformKeyClick(FOptions.Key, FOptions.KeyPlace);
    return;
  }
  const TMouseButton Button = FOptions.Button;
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

void TClickSession::PerformKeyClick(const TKeyCombination& ACombination, TKeyCode APlace) {
  switch (FOptions.Kind) {
    case TClickKind::ckSingle:
      FSynthesis.KeyClick(ACombination, APlace);
      break;
    case TClickKind::ckDouble:
      FSynthesis.KeyDoubleClick(ACombination, APlace);
      break;
    case TClickKind::ckHold:
      FSynthesis.KeyDown(ACombination, APlace);
      if (FOptions.HoldMs > 0) {
        // Held as a button is: released by the hold timer or any end.
        FHeldKey = THeldKey{ACombination, APlace};
        FHoldTimer->StartAt(FClock.NowUs() + std::int64_t(FOptions.HoldMs) * 1000);
      } else {
        FSynthesis.KeyUp(ACombination, APlace);
      }
      break;
  }
}

void TClickSession::ReleaseHeld() {
  FHoldTimer->Stop();
  if (FHeld) {
    const TMouseButton Button = *FHeld;
    FHeld.reset();
    FSynthesis.MouseUp(Button);
  }
  if (FHeldKey) {
    const THeldKey Held = *FHeldKey;
    FHeldKey.reset();
    FSynthesis.KeyUp(Held.Combination, Held.Place);
  }
}

void TClickSession::HoldTimer() {
  ReleaseHeld();
  if (FTickDuringHold) {
    FTickDuringHold = false;
    ClickTimer();
  }
}

void TClickSession::Finish(TSessionEnd AEnd) {
  const std::uint64_t Count = FClicksDone;
  if (FRunner.ReportsAtOnce()) {
    if (OnFinished) OnFinished(AEnd, Count);
    if (IsRunningNow()) StopNow();
    return;
  }
  // The window stops the session when the report reaches it; till then it
  // runs on with nothing armed, so that stop still finds it running.
  FTimerClick->SetEnabled(false);
  Post([this, AEnd, Count] {
    if (OnFinished)
      OnFinished(AEnd, Count);
    else
      Stop();
  });
}

void TClickSession::Post(std::function<void()> ACall) {
  if (FRunner.ReportsAtOnce()) {
    ACall();
    return;
  }
  FRunner.Report([this, Token = std::weak_ptr<int>(FAlive), Generation = FGeneration,
                  Call = std::move(ACall)] {
    if (Token.expired()) return;
    {
      const auto Lock = FRunner.Lock();
      if (Generation != FGeneration) return;
    }
    Call();
  });
}
