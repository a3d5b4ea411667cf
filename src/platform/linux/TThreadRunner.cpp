#include "platform/linux/TThreadRunner.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

namespace {

std::int64_t MonotonicUs() {
  timespec Now{};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  return std::int64_t(Now.tv_sec) * 1'000'000 + Now.tv_nsec / 1000;
}

constexpr std::int64_t NoDeadline = std::numeric_limits<std::int64_t>::max();

}  // namespace

// One timer of the runner: periodic or one-shot, on absolute deadlines.
class TThreadRunner::TThreadTimer : public TTimerSource {
 public:
  explicit TThreadTimer(TThreadRunner& ARunner) : FRunner(ARunner) {
    const std::lock_guard Lock(FRunner.FMutex);
    FRunner.FTimers.push_back(this);
  }
  ~TThreadTimer() override {
    const std::lock_guard Lock(FRunner.FMutex);
    std::erase(FRunner.FTimers, this);
  }
  void Start(std::uint32_t AIntervalMs) override {
    FIntervalUs = std::int64_t(std::max<std::uint32_t>(AIntervalMs, 1)) * 1000;
    FDueUs = MonotonicUs() + FIntervalUs;
    FActive = true;
    FRunner.Rearmed();
  }
  void StartAt(std::int64_t ADeadlineUs) override {
    FIntervalUs = 0;
    FDueUs = ADeadlineUs;
    FActive = true;
    FRunner.Rearmed();
  }
  void Stop() override { FActive = false; }
  bool IsActive() const override { return FActive; }

  std::int64_t DueUs() const { return FActive ? FDueUs : NoDeadline; }
  void Fire(std::int64_t ANowUs) {
    if (FIntervalUs > 0) {
      // However many periods passed, one tick; the rhythm keeps its origin.
      FDueUs += FIntervalUs * (1 + (ANowUs - FDueUs) / FIntervalUs);
    } else {
      FActive = false;  // before the call, so the handler may arm it again
    }
    if (OnTimeout) OnTimeout();
  }

 private:
  TThreadRunner& FRunner;
  std::int64_t FDueUs = 0;
  std::int64_t FIntervalUs = 0;
  bool FActive = false;
};

class TThreadRunner::TRunnerClock : public TClock {
 public:
  explicit TRunnerClock(TThreadRunner& ARunner) : FRunner(ARunner) {}
  std::uint32_t GetTickCount() override { return static_cast<std::uint32_t>(NowUs() / 1000); }
  std::int64_t NowUs() override { return MonotonicUs(); }
  std::unique_ptr<TTimerSource> CreateTimer() override {
    return std::make_unique<TThreadTimer>(FRunner);
  }

 private:
  TThreadRunner& FRunner;
};

// The input of the runner's connection: sent on the spot from the runner's
// thread, queued to it from any other (whose caller holds the lock).
class TThreadRunner::TRunnerInput : public TInputSink {
 public:
  explicit TRunnerInput(TThreadRunner& ARunner) : FRunner(ARunner) {}
  void MoveTo(TPoint APoint) override {
    Send([APoint](TInputSink& AReal) { AReal.MoveTo(APoint); });
  }
  void Press(TMouseButton AButton) override {
    Send([AButton](TInputSink& AReal) { AReal.Press(AButton); });
  }
  void Release(TMouseButton AButton) override {
    Send([AButton](TInputSink& AReal) { AReal.Release(AButton); });
  }
  void PressKey(TKeyCode AKey) override {
    Send([AKey](TInputSink& AReal) { AReal.PressKey(AKey); });
  }
  void ReleaseKey(TKeyCode AKey) override {
    Send([AKey](TInputSink& AReal) { AReal.ReleaseKey(AKey); });
  }
  void Scroll(TScrollAxis AAxis, std::int32_t AAmount) override {
    Send([AAxis, AAmount](TInputSink& AReal) { AReal.Scroll(AAxis, AAmount); });
  }
  bool SendsKeys() const override { return FRunner.FRealInput->SendsKeys(); }

 private:
  template <class TSend>
  void Send(TSend ASend) {
    TInputSink& Real = *FRunner.FRealInput;
    if (FRunner.OnRunnerThread()) {
      ASend(Real);
      return;
    }
    FRunner.FJobs.emplace_back([ASend, &Real] { ASend(Real); });
    FRunner.FWake.notify_one();
  }
  TThreadRunner& FRunner;
};

TThreadRunner::TThreadRunner(std::unique_ptr<TInputSink> AInput)
    : FRealInput(std::move(AInput)),
      FClock(std::make_unique<TRunnerClock>(*this)),
      FInput(std::make_unique<TRunnerInput>(*this)) {
  FThread = std::thread([this] { Run(); });
}

TThreadRunner::~TThreadRunner() {
  {
    const std::lock_guard Lock(FMutex);
    FQuit = true;
  }
  FWake.notify_one();
  FThread.join();
}

TClock& TThreadRunner::Clock() { return *FClock; }
TInputSink& TThreadRunner::Input() { return *FInput; }

void TThreadRunner::Report(std::function<void()> AReport) {
  QMetaObject::invokeMethod(&FReportTarget, std::move(AReport), Qt::QueuedConnection);
}

void TThreadRunner::WarmUp(bool AKeys) {
  if (OnRunnerThread()) {
    FRealInput->WarmUp(AKeys);
    return;
  }
  // Jobs run before the thread looks at its timers again.
  FJobs.emplace_back([this, AKeys] { FRealInput->WarmUp(AKeys); });
  FWake.notify_one();
}

void TThreadRunner::Settle() {
  std::unique_lock Lock(FMutex);
  if (OnRunnerThread()) {
    FRealInput->Settle();
    return;
  }
  // Shared, so a job that runs after the wait gave up writes nowhere stale.
  auto Done = std::make_shared<bool>(false);
  FJobs.emplace_back([this, Done] {
    FRealInput->Settle();
    *Done = true;
    FSettled.notify_all();
  });
  FWake.notify_one();
  // A display that does not answer must not hold the window for long.
  FSettled.wait_for(Lock, std::chrono::seconds(1), [&Done] { return *Done; });
}

void TThreadRunner::Rearmed() {
  if (!OnRunnerThread()) FWake.notify_one();
}

void TThreadRunner::RunJobs() {
  while (!FJobs.empty()) {
    const std::function<void()> Job = std::move(FJobs.front());
    FJobs.pop_front();
    Job();
  }
}

void TThreadRunner::Run() {
#ifdef __linux__
  // The default slack of 50 us would be most of the error we aim at.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
  std::unique_lock Lock(FMutex);
  for (;;) {
    RunJobs();
    if (FQuit) break;
    const std::int64_t NowUs = MonotonicUs();
    TThreadTimer* Due = nullptr;
    std::int64_t NextUs = NoDeadline;
    for (TThreadTimer* Timer : FTimers) {
      const std::int64_t At = Timer->DueUs();
      if (At < NextUs) {
        NextUs = At;
        Due = Timer;
      }
    }
    if (Due && NextUs <= NowUs) {
      // A whole click goes out in one write.
      FRealInput->BeginBatch();
      Due->Fire(NowUs);
      FRealInput->EndBatch();
      continue;
    }
    // No final spin: it halved the lateness on a thread of its own, but the
    // clicks and the playback as the watcher saw them came out no better.
    if (NextUs == NoDeadline)
      FWake.wait(Lock);
    else
      FWake.wait_until(Lock, std::chrono::steady_clock::time_point(std::chrono::microseconds(NextUs)));
  }
}
