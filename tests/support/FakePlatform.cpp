/*
 * Records calls a window makes on its platform and plays back scripted answers, in a virtual time
 * that moves only when a test moves it. Timers made by the clock add themselves to its list;
 * RunUntil picks the earliest due timer or scheduled action, sets the time to it and runs its
 * handler, so input sent from there is logged with that time. Dialog answers must be queued before
 * the call that uses them, since an empty queue gives a default.
 */
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <algorithm>
#include <stdexcept>

void TFakeInputSink::MoveTo(TPoint APoint) {
  Log.push_back({FClock.NowUs(), {TSentInput::siMove, APoint, {}}});
}

void TFakeInputSink::WarmUp(bool AKeys) { WarmUps.push_back({FClock.NowUs(), AKeys}); }

void TFakeInputSink::Press(TMouseButton AButton) {
  Log.push_back({FClock.NowUs(), TSentInput::Press(AButton)});
}

void TFakeInputSink::Release(TMouseButton AButton) {
  Log.push_back({FClock.NowUs(), TSentInput::Release(AButton)});
}

void TFakeInputSink::PressKey(TKeyCode AKey) {
  Log.push_back({FClock.NowUs(), TSentInput::PressKey(AKey)});
}

void TFakeInputSink::ReleaseKey(TKeyCode AKey) {
  Log.push_back({FClock.NowUs(), TSentInput::ReleaseKey(AKey)});
}

void TFakeInputSink::Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
  Log.push_back({FClock.NowUs(), TSentInput::Scroll(AAxis, AAmount)});
}

void PrintTo(const TSentInput& AInput, std::ostream* AOut) {
  // Indexed by Kind, so the order must match the enumerators of TSentInput::TKind.
  static const char* const Kinds[] = {"move",      "press",       "release",
                                      "press key", "release key", "scroll"};
  *AOut << Kinds[AInput.Kind] << " ";
  switch (AInput.Kind) {
    case TSentInput::siMove:
      *AOut << AInput.Point.X << "," << AInput.Point.Y;
      break;
    case TSentInput::siPress:
    case TSentInput::siRelease:
      *AOut << "button " << int(AInput.Button);
      break;
    case TSentInput::siPressKey:
    case TSentInput::siReleaseKey:
      *AOut << "code " << AInput.Key;
      break;
    case TSentInput::siScroll:
      *AOut << (AInput.Axis == TScrollAxis::saVertical ? "vertical " : "horizontal ")
            << AInput.Amount;
      break;
  }
}

void PrintTo(const TSentAt& ASent, std::ostream* AOut) {
  *AOut << "{" << ASent.Ms << " ms ";
  PrintTo(ASent.Input, AOut);
  *AOut << "}";
}

std::vector<TSentAt> TFakeInputSink::SentSince(std::int64_t AFromMs) const {
  std::vector<TSentAt> Result;
  // Cut to whole milliseconds before the subtraction: an entry at 12999 us with AFromMs 10 comes
  // out as 2.
  for (const auto& Entry : Log) Result.push_back({Entry.AtUs / 1000 - AFromMs, Entry.Input});
  return Result;
}

std::vector<TSentInput> TFakeInputSink::Inputs() const {
  std::vector<TSentInput> Result;
  for (const auto& Entry : Log) Result.push_back(Entry.Input);
  return Result;
}

bool TFakeHotkeys::Register(int AId, const TKeyCombination& ACombination) {
  // Logged before the checks, so refused attempts show up in Calls too.
  Calls.push_back({true, AId, ACombination});
  if (Refused.count(AId)) return false;
  for (const TKeyCombination& Held : Taken)
    if (Held == ACombination) return false;
  Registered[AId] = ACombination;
  return true;
}

void TFakeHotkeys::FireRelease(int AId) {
  if (Releases && Registered.count(AId) && OnHotkeyReleased) OnHotkeyReleased(AId);
}

bool TFakeHotkeys::Unregister(int AId) {
  Calls.push_back({false, AId, {}});
  return Registered.erase(AId) > 0;
}

void TFakeHotkeys::Fire(int AId) {
  if (Registered.count(AId) && OnHotkey) OnHotkey(AId);
}

// Only holds the timer's state; RunUntil reads and changes it to do the firing. The clock keeps a
// plain pointer to it, so it signs off in its destructor, and the clock has to outlive it.
class TFakeTimerSource : public TTimerSource {
 public:
  explicit TFakeTimerSource(TFakeClock& AClock) : FClock(AClock) { FClock.FTimers.push_back(this); }
  ~TFakeTimerSource() override {
    auto& Timers = FClock.FTimers;
    Timers.erase(std::remove(Timers.begin(), Timers.end(), this), Timers.end());
  }
  void Start(std::uint32_t AIntervalMs) override {
    Interval = std::int64_t(AIntervalMs) * 1000;
    DueUs = FClock.NowUs() + Interval;
    Active = true;
    OneShot = false;
  }
  void StartAt(std::int64_t ADeadlineUs) override {
    Interval = 0;
    // A deadline in the past becomes due now, but the handler still waits for the next RunUntil
    // and is not called from here.
    DueUs = std::max(ADeadlineUs, FClock.NowUs());
    Active = true;
    OneShot = true;
  }
  void Stop() override { Active = false; }
  bool IsActive() const override { return Active; }

  std::int64_t Interval = 0;
  std::int64_t DueUs = 0;
  bool Active = false;
  bool OneShot = false;

 private:
  TFakeClock& FClock;
};

std::uint32_t TFakeClock::GetTickCount() {
  // Unsigned arithmetic wraps: with TickBase at 2^32 - 1, one millisecond later the count is 0.
  return TickBase + static_cast<std::uint32_t>(FNowUs / 1000);
}

std::unique_ptr<TTimerSource> TFakeClock::CreateTimer() {
  return std::make_unique<TFakeTimerSource>(*this);
}

void TFakeClock::Advance(std::int64_t AMs) { RunUntil(FNowUs + AMs * 1000); }

void TFakeClock::At(std::int64_t AAtMs, std::function<void()> AAction) {
  // The time is absolute, not counted from now. Actions with the same time run in the order they
  // were added.
  FActions.emplace(AAtMs * 1000, std::move(AAction));
}

// Fires whatever falls due up to ATargetUs, earliest first; a periodic timer
// keeps its rhythm, a one-shot timer is disarmed before its handler runs.
// A handler may move time on itself (Block).
void TFakeClock::RunUntil(std::int64_t ATargetUs) {
  int Guard = 0;
  for (;;) {
    // Ends a test whose handlers keep making new work due at or before the target, which would
    // otherwise loop forever.
    if (++Guard > 10'000'000) throw std::runtime_error("fake clock: runaway timer loop");
    // One past the target, so that the strict comparison below still takes a timer due exactly on
    // it. Among timers due together, the one created first wins.
    std::int64_t NextUs = ATargetUs + 1;
    TFakeTimerSource* NextTimer = nullptr;
    for (auto* Timer : FTimers)
      if (Timer->Active && Timer->DueUs < NextUs) {
        NextUs = Timer->DueUs;
        NextTimer = Timer;
      }
    // An action goes before a timer due at the same moment.
    bool ActionFirst = !FActions.empty() && FActions.begin()->first <= ATargetUs &&
                       FActions.begin()->first <= NextUs;
    if (!ActionFirst && !NextTimer) break;
    if (ActionFirst) {
      auto It = FActions.begin();
      // An overdue action must not turn time back.
      FNowUs = std::max(FNowUs, It->first);
      // Taken out of the map before it runs, so the action may itself schedule others or advance
      // the clock without being run twice.
      auto Action = std::move(It->second);
      FActions.erase(It);
      Action();
    } else {
      FNowUs = std::max(FNowUs, NextTimer->DueUs);
      // The next due time counts from the last due time, not from now: a 5 ms timer started at 0
      // and advanced by 12 fires at 5 and 10 and is left due at 15. An interval of 0 still steps 1
      // ms, so that time can reach the target.
      if (NextTimer->OneShot)
        NextTimer->Active = false;
      else
        NextTimer->DueUs += std::max<std::int64_t>(NextTimer->Interval, 1000);
      if (NextTimer->OnTimeout) NextTimer->OnTimeout();
      // A handler that was busy past the next due time gets one late tick
      // at once, as a timer read from the event loop gives. The handler may
      // also have deleted the timer.
      for (auto* Timer : FTimers)
        if (Timer == NextTimer && Timer->Active && !Timer->OneShot && Timer->DueUs < FNowUs)
          Timer->DueUs = FNowUs;
    }
    // Lets queued Qt events run at this virtual time, before the next timer or action moves it.
    QCoreApplication::processEvents();
  }
  // A handler that called Block may already have gone past the target; that later time stands.
  FNowUs = std::max(FNowUs, ATargetUs);
}

bool TFakeWindowPlacement::SetTopMost(QWidget* AWindow, bool ATopMost) {
  Calls.push_back({"topmost", ATopMost});
  // The failed attempt stays in Calls, while TopMost keeps its former state.
  if (TopMostFails) return false;
  TopMost[AWindow] = ATopMost;
  return true;
}

void TFakeWindowPlacement::BringToFront(QWidget*) { Calls.push_back({"front", true}); }

bool TFakeUserStore::ReadString(const QString& AKeyPath, const QString& AName, QString& AValue) {
  const QString Key = AKeyPath + "|" + AName;
  if (!Values.contains(Key)) return false;
  AValue = Values.value(Key);
  return true;
}

TStoreResult TFakeUserStore::WriteString(const QString& AKeyPath, const QString& AName,
                                         const QString& AValue) {
  // Either failure leaves Values and Writes untouched, so Writes counts successful writes only.
  if (FailOpen) return TStoreResult::srOpenFailed;
  if (FailWrite) return TStoreResult::srWriteFailed;
  ++Writes;
  Values[AKeyPath + "|" + AName] = AValue;
  return TStoreResult::srOk;
}

TModalResult TFakeDialogs::MessageDlg(const QString& AText, TMsgDlgType AType,
                                      TMsgDlgButtons AButtons) {
  Shown.push_back({AText, AType, AButtons});
  // With no script, a yes/no question is declined and other messages are acknowledged.
  if (Answers.empty())
    return AButtons == TMsgDlgButtons::mbYesNo ? TModalResult::mrNo : TModalResult::mrOk;
  TModalResult Result = Answers.front();
  Answers.pop_front();
  return Result;
}

bool TFakeDialogs::InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) {
  // Recorded before AValue is replaced, so the prompt shows the text the caller proposed.
  InputPrompts << ACaption + "|" + APrompt + "|" + AValue;
  if (InputAnswers.empty()) return false;
  auto [Ok, Text] = InputAnswers.front();
  InputAnswers.pop_front();
  // A cancelled answer is used up as well, but leaves the caller's text alone.
  if (Ok) AValue = Text;
  return Ok;
}

bool TFakeDialogs::SaveFileDialog(const QString& ACaption, const QString& AFilter,
                                  QString& AFileName) {
  FilePrompts << ACaption + "|" + AFilter + "|" + AFileName;
  if (FileAnswers.empty()) return false;
  auto [Ok, Path] = FileAnswers.front();
  FileAnswers.pop_front();
  if (Ok) AFileName = Path;
  return Ok;
}

bool TFakeMouseHook::Install(THookProc AProc) {
  ++Installs;
  if (InstallFails) return false;
  FProc = std::move(AProc);
  // Fixed at installation: a later SetKeysWanted has no effect on delivery until Install succeeds
  // again.
  FKeysDelivered = FKeysWanted;
  return true;
}

void TFakeMouseHook::Remove() {
  ++Removes;
  FProc = nullptr;
}

void TFakeMouseHook::Emit(const TMouseEvent& AEvent) {
  const bool IsKey =
      AEvent.Kind == TMouseEventKind::mkKeyDown || AEvent.Kind == TMouseEventKind::mkKeyUp;
  if (IsKey && !FKeysDelivered && !KeysAlways) return;
  if (FProc) FProc(AEvent);
}

void TFakeMouseHook::EmitKey(TMouseEventKind AKind, TKeyCode AKey, TPoint APoint) {
  // The button is only a filler for key events.
  TMouseEvent Event{AKind, TMouseButton::mbLeft, APoint, FClock.GetTickCount()};
  Event.Key = AKey;
  Emit(Event);
}

void TFakeMouseHook::EmitWheel(TScrollAxis AAxis, std::int32_t AAmount, TPoint APoint) {
  TMouseEvent Event{TMouseEventKind::mkWheel, TMouseButton::mbLeft, APoint, FClock.GetTickCount()};
  Event.Axis = AAxis;
  Event.Amount = AAmount;
  Emit(Event);
}

void TFakeMouseHook::Emit(TMouseEventKind AKind, TPoint APoint, TMouseButton AButton) {
  Emit(TMouseEvent{AKind, AButton, APoint, FClock.GetTickCount()});
}
