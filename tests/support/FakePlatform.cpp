#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <algorithm>
#include <stdexcept>

void TFakeInputSink::SendInput(const TMouseInputRecord& ARecord) {
  Log.push_back({FClock.NowUs(), ARecord});
}

std::vector<TMouseInputRecord> TFakeInputSink::Records() const {
  std::vector<TMouseInputRecord> Result;
  for (const auto& Entry : Log) Result.push_back(Entry.Record);
  return Result;
}

bool TFakeHotkeys::Register(int AId, std::uint32_t AModifiers, std::uint32_t AVk) {
  Calls.push_back({true, AId, AModifiers, AVk});
  if (Refused.count(AId)) return false;
  Registered[AId] = {AModifiers, AVk};
  return true;
}

bool TFakeHotkeys::Unregister(int AId) {
  Calls.push_back({false, AId, 0, 0});
  return Registered.erase(AId) > 0;
}

void TFakeHotkeys::Fire(int AId) {
  if (Registered.count(AId) && OnHotkey) OnHotkey(AId);
}

class TFakeTimerSource : public TTimerSource {
 public:
  explicit TFakeTimerSource(TFakeClock& AClock) : FClock(AClock) {
    FClock.FTimers.push_back(this);
  }
  ~TFakeTimerSource() override {
    auto& Timers = FClock.FTimers;
    Timers.erase(std::remove(Timers.begin(), Timers.end(), this), Timers.end());
  }
  void Start(std::uint32_t AIntervalMs) override {
    Interval = std::int64_t(AIntervalMs) * 1000;
    DueUs = FClock.NowUs() + Interval;
    Active = true;
  }
  void Stop() override { Active = false; }
  bool IsActive() const override { return Active; }

  std::int64_t Interval = 0;
  std::int64_t DueUs = 0;
  bool Active = false;

 private:
  TFakeClock& FClock;
};

std::uint32_t TFakeClock::GetTickCount() {
  return TickBase + static_cast<std::uint32_t>(FNowUs / 1000);
}

void TFakeClock::Sleep(std::uint32_t AMs) {
  Sleeps.push_back(AMs);
  FNowUs += std::int64_t(AMs) * 1000;
}

void TFakeClock::ProcessMessages() {
  QCoreApplication::processEvents();
  bool Stopped = false;
  RunUntil(FNowUs, nullptr, Stopped);
}

bool TFakeClock::WaitUntil(std::int64_t ADeadlineUs, const std::function<bool()>& AStop) {
  QCoreApplication::processEvents();
  if (AStop && AStop()) return true;
  bool Stopped = false;
  RunUntil(std::max(ADeadlineUs, FNowUs), AStop, Stopped);
  return Stopped;
}

std::unique_ptr<TTimerSource> TFakeClock::CreateTimer() {
  return std::make_unique<TFakeTimerSource>(*this);
}

void TFakeClock::Advance(std::int64_t AMs) {
  bool Stopped = false;
  RunUntil(FNowUs + AMs * 1000, nullptr, Stopped);
}

void TFakeClock::At(std::int64_t AAtMs, std::function<void()> AAction) {
  FActions.emplace(AAtMs * 1000, std::move(AAction));
}

// Fires whatever falls due up to ATargetUs, earliest first. A handler may
// move time on itself (a held click sleeps); a timer that fell behind fires
// once and keeps its rhythm, as a message-loop timer does.
void TFakeClock::RunUntil(std::int64_t ATargetUs, const std::function<bool()>& AStop,
                          bool& AStopped) {
  int Guard = 0;
  for (;;) {
    if (++Guard > 10'000'000) throw std::runtime_error("fake clock: runaway timer loop");
    std::int64_t NextUs = ATargetUs + 1;
    TFakeTimerSource* NextTimer = nullptr;
    for (auto* Timer : FTimers)
      if (Timer->Active && Timer->DueUs < NextUs) {
        NextUs = Timer->DueUs;
        NextTimer = Timer;
      }
    bool ActionFirst = !FActions.empty() && FActions.begin()->first <= ATargetUs &&
                       FActions.begin()->first <= NextUs;
    if (!ActionFirst && !NextTimer) break;
    if (ActionFirst) {
      auto It = FActions.begin();
      FNowUs = std::max(FNowUs, It->first);
      auto Action = std::move(It->second);
      FActions.erase(It);
      Action();
    } else {
      FNowUs = std::max(FNowUs, NextTimer->DueUs);
      NextTimer->DueUs += std::max<std::int64_t>(NextTimer->Interval, 1000);
      if (NextTimer->OnTimeout) NextTimer->OnTimeout();
      // A handler that ran past the next due time (a held click) gets one
      // late tick at once, as a message-loop timer gives. The handler may
      // also have deleted the timer.
      for (auto* Timer : FTimers)
        if (Timer == NextTimer && Timer->Active && Timer->DueUs < FNowUs) Timer->DueUs = FNowUs;
    }
    QCoreApplication::processEvents();
    if (AStop && AStop()) {
      AStopped = true;
      return;
    }
  }
  FNowUs = std::max(FNowUs, ATargetUs);
}

void TFakeWindowPlacement::SetTopMost(QWidget* AWindow, bool ATopMost) {
  TopMost[AWindow] = ATopMost;
  Calls.push_back({"topmost", ATopMost});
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
  if (FailOpen) return TStoreResult::srOpenFailed;
  if (FailWrite) return TStoreResult::srWriteFailed;
  ++Writes;
  Values[AKeyPath + "|" + AName] = AValue;
  return TStoreResult::srOk;
}

TModalResult TFakeDialogs::MessageDlg(const QString& AText, TMsgDlgType AType,
                                      TMsgDlgButtons AButtons) {
  Shown.push_back({AText, AType, AButtons});
  if (Answers.empty())
    return AButtons == TMsgDlgButtons::mbYesNo ? TModalResult::mrNo : TModalResult::mrOk;
  TModalResult Result = Answers.front();
  Answers.pop_front();
  return Result;
}

bool TFakeDialogs::InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) {
  InputPrompts << ACaption + "|" + APrompt + "|" + AValue;
  if (InputAnswers.empty()) return false;
  auto [Ok, Text] = InputAnswers.front();
  InputAnswers.pop_front();
  if (Ok) AValue = Text;
  return Ok;
}

bool TFakeMouseHook::Install(THookProc AProc) {
  ++Installs;
  if (InstallFails) return false;
  FProc = std::move(AProc);
  return true;
}

void TFakeMouseHook::Remove() {
  ++Removes;
  FProc = nullptr;
}

void TFakeMouseHook::Emit(std::uint32_t AMessage, TPoint APoint, int ACode) {
  if (FProc) FProc(ACode, AMessage, APoint);
}
