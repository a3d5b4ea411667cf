#include "macros/TMacroPlayer.h"

#include <algorithm>
#include <vector>

namespace {

// A schedule that has fallen this far behind (a handler blocked the loop)
// starts afresh from now rather than firing the missed events in a burst.
constexpr std::int64_t MaxLagUs = 1'000'000;

// Events due together are performed in one go, but no more than this many
// before the event loop gets a turn, so a huge macro without waits cannot
// freeze the window.
constexpr int MaxEventsPerTurn = 256;

constexpr int ButtonCount = 3;

// The highest key place there is; a code above it presses nothing.
constexpr std::int32_t MaxKeyCode = 767;

bool IsKeyCode(std::int32_t ACode) { return ACode > 0 && ACode <= MaxKeyCode; }

}  // namespace

struct TMacroPlayer::TImpl {
  // Either the runner of its own or the one given.
  TImpl(TMacroPlayer& AOwner, TSessionRunner& ARunner)
      : Owner(AOwner),
        Runner(ARunner),
        Input(Runner.Input()),
        Clock(Runner.Clock()),
        Timer(Clock.CreateTimer()) {
    Timer->OnTimeout = [this] { Perform(); };
  }

  void Begin(bool AUntilStopped, std::int32_t ARuns, std::uint32_t ALeadInMs);
  void Perform();
  // Arms the timer for the next event, or for the end of an empty run.
  void Arm();
  // Sets the due time of the next event from its wait, once per event.
  void ScheduleNext();
  void PerformEvent(const TMacroMouseEvent& AEvent);
  void ReleaseHeld();
  void ReleaseHeldKeys();
  // Ends the playback without callbacks; true when it was playing.
  bool End();
  // Runs ACall on the window's thread unless the playback has been stopped
  // or started again before it gets there.
  void Post(std::function<void()> ACall);

  TMacroPlayer& Owner;
  TSessionRunner& Runner;
  TInputSink& Input;
  TClock& Clock;
  std::unique_ptr<TTimerSource> Timer;

  bool UntilStopped = false;
  std::int32_t Runs = 1;
  std::int32_t RunsDone = 0;
  std::size_t Next = 0;  // index of the next event of the run
  std::uint32_t PreviousOffset = 0;
  // Due time of the last event scheduled; a run starts at the previous
  // run's last due time.
  std::int64_t DueUs = 0;
  // The part of a microsecond that the scaled waits so far left over, in
  // units of 1/Speed us: carried on, so rounding never adds up to drift.
  std::int64_t DueRemainder = 0;
  std::int32_t Speed = NormalSpeedPercent;  // of the playback under way
  std::int32_t NextSpeed = NormalSpeedPercent;
  struct TSpreadOptions {
    std::int32_t Radius = 0;
    bool MovesToo = false;
    TRect Desktop;
  };
  TSpreadOptions SpreadNow, NextSpread;
  TSpread Spread;
  // The offset of the press that holds the buttons down now.
  TPoint HeldOffset;
  bool NextScheduled = false;
  bool Held[ButtonCount] = {false, false, false};
  // Keys pressed and not yet released, in press order.
  std::vector<TKeyCode> HeldKeys;
  // Changes with every start and end, so a callback that stopped or
  // restarted the playback is noticed after it returns.
  std::uint64_t Generation = 0;
  // Changes with every Play and Stop from outside (not with the playback's
  // own end, whose reports must all arrive): a queued report of another
  // epoch is stale.
  std::uint64_t Epoch = 0;
  // Queued reports see through it whether the player still exists.
  std::shared_ptr<int> Alive = std::make_shared<int>(0);
};

void TMacroPlayer::TImpl::Begin(bool AUntilStopped, std::int32_t ARuns, std::uint32_t ALeadInMs) {
  ++Generation;
  UntilStopped = AUntilStopped;
  Runs = std::max<std::int32_t>(ARuns, 1);
  RunsDone = 0;
  Next = 0;
  PreviousOffset = 0;
  NextScheduled = false;
  Speed = NextSpeed;
  SpreadNow = NextSpread;
  DueRemainder = 0;
  DueUs = Clock.NowUs() + std::int64_t(ALeadInMs) * 1000;
  // Before the first event is due, so it costs no more than the others.
  Runner.WarmUp(MacroHoldsKeys(*Owner.FMacro));
  Arm();
}

void TMacroPlayer::TImpl::ScheduleNext() {
  if (NextScheduled) return;
  const TMacroMouseEvent& Event = Owner.FMacro->Events()[Next];
  if (Event.DeltaMs > PreviousOffset) {
    const std::int64_t NowUs = Clock.NowUs();
    if (NowUs - DueUs > MaxLagUs) {
      DueUs = NowUs;
      DueRemainder = 0;
    }
    // wait / (Speed / 100) in us, its remainder kept for the next one.
    const std::int64_t Scaled =
        std::int64_t(Event.DeltaMs - PreviousOffset) * 100'000 + DueRemainder;
    DueUs += Scaled / Speed;
    DueRemainder = Scaled % Speed;
  }
  // An earlier offset (an edited file) is due at once, and the next wait
  // counts from it.
  PreviousOffset = Event.DeltaMs;
  NextScheduled = true;
}

void TMacroPlayer::TImpl::Arm() {
  if (Next < Owner.FMacro->Events().size()) ScheduleNext();
  // An empty run, or one that takes no time, still ends on a turn of its
  // own: until-stopped playback of such a macro must not hold the thread.
  Timer->StartAt(DueUs);
}

void TMacroPlayer::TImpl::Perform() {
  if (!Owner.FMacro) return;
  const std::vector<TMacroMouseEvent>& Events = Owner.FMacro->Events();
  int Performed = 0;
  while (Next < Events.size()) {
    ScheduleNext();
    if (DueUs > Clock.NowUs()) {
      Timer->StartAt(DueUs);
      return;
    }
    if (Performed == MaxEventsPerTurn) {
      Timer->StartAt(Clock.NowUs());
      return;
    }
    PerformEvent(Events[Next]);
    ++Next;
    NextScheduled = false;
    ++Performed;
  }

  ++RunsDone;
  const bool LastRun = !UntilStopped && RunsDone >= Runs;
  // A run that ends with a key down must not type into the next one; the
  // last run's keys go with its buttons at the end.
  if (!LastRun) ReleaseHeldKeys();
  const std::uint64_t Started = Generation;
  Post([this] {
    if (Owner.OnRunDone) Owner.OnRunDone();
  });
  if (Generation != Started) return;  // stopped or replaced meanwhile
  if (LastRun) {
    End();
    Post([this] {
      if (Owner.OnFinished) Owner.OnFinished();
    });
    return;
  }
  Next = 0;
  PreviousOffset = 0;
  NextScheduled = false;
  Arm();
}

void TMacroPlayer::TImpl::PerformEvent(const TMacroMouseEvent& AEvent) {
  TPoint Point{AEvent.X, AEvent.Y};
  const bool AnyHeld = Held[0] || Held[1] || Held[2];
  if (SpreadNow.Radius > 0) {
    const bool Press = AEvent.Kind == mekDown && MacroButton(AEvent.Button);
    if (Press && !AnyHeld) HeldOffset = Spread.DrawOffset(SpreadNow.Radius);
    if (Press || AnyHeld) {
      Point = TSpread::Shift(Point, HeldOffset, SpreadNow.Desktop);
    } else if (AEvent.Kind == mekMove && SpreadNow.MovesToo) {
      Point = Spread.Apply(Point, SpreadNow.Radius, SpreadNow.Desktop);
    }
  }
  switch (AEvent.Kind) {
    case mekMove:
      Input.MoveTo(Point);
      break;
    case mekDown:
    case mekUp: {
      // The move comes first, so the press lands where it was recorded even
      // when its own move was dropped as a duplicate.
      Input.MoveTo(Point);
      const std::optional<TMouseButton> Button = MacroButton(AEvent.Button);
      if (!Button) break;
      const bool Down = AEvent.Kind == mekDown;
      if (Down)
        Input.Press(*Button);
      else
        Input.Release(*Button);
      Held[int(*Button)] = Down;
      break;
    }
    case mekKeyDown:
    case mekKeyUp: {
      // Keys go where the keyboard focus is: no move, and no spread.
      if (!IsKeyCode(AEvent.Button)) break;
      const auto Code = static_cast<TKeyCode>(AEvent.Button);
      const auto It = std::find(HeldKeys.begin(), HeldKeys.end(), Code);
      if (AEvent.Kind == mekKeyDown) {
        Input.PressKey(Code);
        if (It == HeldKeys.end()) HeldKeys.push_back(Code);
      } else {
        Input.ReleaseKey(Code);
        if (It != HeldKeys.end()) HeldKeys.erase(It);
      }
      break;
    }
    case mekWheel:
    case mekHWheel:
      // Wherever the pointer is: the recorded move before it put it there.
      if (AEvent.Button != 0)
        Input.Scroll(AEvent.Kind == mekWheel ? TScrollAxis::saVertical : TScrollAxis::saHorizontal,
                     AEvent.Button);
      break;
    default:
      break;  // other kinds are waited for and skipped
  }
}

void TMacroPlayer::TImpl::ReleaseHeld() {
  // A press without its release would leave the button down for the whole
  // desktop after playback.
  for (int I = 0; I < ButtonCount; ++I)
    if (Held[I]) {
      Held[I] = false;
      Input.Release(TMouseButton(I));
    }
}

void TMacroPlayer::TImpl::ReleaseHeldKeys() {
  // Latest first, so a held modifier outlasts the key it modifies.
  while (!HeldKeys.empty()) {
    const TKeyCode Code = HeldKeys.back();
    HeldKeys.pop_back();
    Input.ReleaseKey(Code);
  }
}

bool TMacroPlayer::TImpl::End() {
  if (!Owner.FMacro) return false;
  ++Generation;
  Timer->Stop();
  Owner.FMacro = nullptr;
  // The buttons first: a drag with a modifier held ends as it was made.
  ReleaseHeld();
  ReleaseHeldKeys();
  return true;
}

void TMacroPlayer::TImpl::Post(std::function<void()> ACall) {
  if (Runner.ReportsAtOnce()) {
    ACall();
    return;
  }
  Runner.Report([this, Token = std::weak_ptr<int>(Alive), Started = Epoch,
                 Call = std::move(ACall)] {
    if (Token.expired()) return;
    {
      const auto Lock = Runner.Lock();
      if (Started != Epoch) return;
    }
    Call();
  });
}

TMacroPlayer::TMacroPlayer(TSessionRunner& ARunner)
    : F(std::make_unique<TImpl>(*this, ARunner)) {}

TMacroPlayer::~TMacroPlayer() {
  const auto Lock = F->Runner.Lock();
  F->End();
}

void TMacroPlayer::Play(const TRecordedMacro& AMacro, bool AUntilStopped, std::int32_t ARuns,
                        std::uint32_t ALeadInMs) {
  const auto Lock = F->Runner.Lock();
  ++F->Epoch;
  F->End();
  FMacro = &AMacro;
  F->Begin(AUntilStopped, ARuns, ALeadInMs);
}

void TMacroPlayer::Stop() {
  const auto Lock = F->Runner.Lock();
  ++F->Epoch;
  F->End();
}

void TMacroPlayer::SetSpeedPercent(std::int32_t APercent) {
  const auto Lock = F->Runner.Lock();
  F->NextSpeed = SpeedPercentOrNormal(APercent);
}

std::int32_t TMacroPlayer::SpeedPercent() const {
  const auto Lock = F->Runner.Lock();
  return F->NextSpeed;
}

void TMacroPlayer::SetSpread(std::int32_t ARadius, bool AMovesToo, const TRect& ADesktop) {
  const auto Lock = F->Runner.Lock();
  F->NextSpread = {std::max(ARadius, 0), AMovesToo, ADesktop};
}

TSpread& TMacroPlayer::Spread() { return F->Spread; }

const TRecordedMacro* TMacroPlayer::Macro() const {
  const auto Lock = F->Runner.Lock();
  return FMacro;
}
