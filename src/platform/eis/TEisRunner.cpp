#include "platform/eis/TEisRunner.h"

#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace {

std::int64_t MonotonicUs() {
  timespec Now{};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  return std::int64_t(Now.tv_sec) * 1'000'000 + Now.tv_nsec / 1000;
}

timespec ToTimespec(std::int64_t AUs) {
  timespec Result{};
  Result.tv_sec = static_cast<time_t>(AUs / 1'000'000);
  Result.tv_nsec = static_cast<long>((AUs % 1'000'000) * 1000);
  return Result;
}

}  // namespace

// What a timer shares with the thread's notifier, which may outlive it by a
// turn of the loop.
struct TEisRunner::TTimerCore {
  int Fd = -1;
  QSocketNotifier* Notifier = nullptr;  // the thread's
  TRunnerTimer* Owner = nullptr;        // under the runner's lock
};

class TEisRunner::TRunnerTimer : public TTimerSource {
 public:
  explicit TRunnerTimer(TEisRunner& ARunner)
      : FRunner(ARunner), FCore(std::make_shared<TTimerCore>()) {
    FCore->Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (FCore->Fd < 0)
      throw std::runtime_error(std::string("timerfd_create: ") + std::strerror(errno));
    {
      const std::lock_guard Lock(FRunner.FMutex);
      FCore->Owner = this;
    }
    // Armed at once from any thread; read on the runner's.
    FRunner.Post([Runner = &FRunner, Core = FCore] {
      Core->Notifier = new QSocketNotifier(Core->Fd, QSocketNotifier::Read, Runner->FContext);
      QObject::connect(Core->Notifier, &QSocketNotifier::activated, Runner->FContext,
                       [Runner, Core] { Runner->Fire(Core); });
    });
  }
  ~TRunnerTimer() override {
    {
      const std::lock_guard Lock(FRunner.FMutex);
      FCore->Owner = nullptr;
    }
    FRunner.Post([Core = FCore] {
      delete Core->Notifier;
      Core->Notifier = nullptr;
      ::close(Core->Fd);
    });
  }
  void Start(std::uint32_t AIntervalMs) override {
    const std::int64_t Interval = std::int64_t(AIntervalMs > 0 ? AIntervalMs : 1) * 1000;
    Arm(MonotonicUs() + Interval, Interval);
  }
  void StartAt(std::int64_t ADeadlineUs) override { Arm(ADeadlineUs, 0); }
  void Stop() override {
    const itimerspec Off{};
    timerfd_settime(FCore->Fd, TFD_TIMER_ABSTIME, &Off, nullptr);
    FActive = false;
  }
  bool IsActive() const override { return FActive; }

  // With the runner's lock held.
  void Expired() {
    if (FOneShot) FActive = false;  // before the call, so the handler may arm it again
    if (OnTimeout) OnTimeout();
  }
  bool Armed() const { return FActive; }

 private:
  void Arm(std::int64_t AFirstUs, std::int64_t AIntervalUs) {
    itimerspec Setting{};
    // An all-zero value would disarm; such a deadline is long past anyway.
    Setting.it_value = ToTimespec(AFirstUs > 0 ? AFirstUs : 1);
    Setting.it_interval = ToTimespec(AIntervalUs);
    // Setting it also clears the expirations not yet read.
    timerfd_settime(FCore->Fd, TFD_TIMER_ABSTIME, &Setting, nullptr);
    FActive = true;
    FOneShot = AIntervalUs == 0;
  }

  TEisRunner& FRunner;
  std::shared_ptr<TTimerCore> FCore;
  bool FActive = false;
  bool FOneShot = false;
};

class TEisRunner::TRunnerClock : public TClock {
 public:
  explicit TRunnerClock(TEisRunner& ARunner) : FRunner(ARunner) {}
  std::uint32_t GetTickCount() override { return static_cast<std::uint32_t>(NowUs() / 1000); }
  std::int64_t NowUs() override { return MonotonicUs(); }
  std::unique_ptr<TTimerSource> CreateTimer() override {
    return std::make_unique<TRunnerTimer>(FRunner);
  }

 private:
  TEisRunner& FRunner;
};

TEisRunner::TEisRunner() : FContext(new QObject), FClock(std::make_unique<TRunnerClock>(*this)) {
  FThread.setObjectName(QStringLiteral("kivo-eis"));
  FContext->moveToThread(&FThread);
  FThread.start();
  // The default slack of 50 us would be most of the error we aim at.
  Post([] { prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); });
}

TEisRunner::~TEisRunner() {
  // Behind everything posted so far, so a last release still goes out.
  Post([this] { FThread.quit(); });
  FThread.wait();
  delete FContext;
}

TClock& TEisRunner::Clock() { return *FClock; }

void TEisRunner::Report(std::function<void()> AReport) {
  QMetaObject::invokeMethod(&FReportTarget, std::move(AReport), Qt::QueuedConnection);
}

void TEisRunner::Post(std::function<void()> AJob) {
  QMetaObject::invokeMethod(FContext, std::move(AJob), Qt::QueuedConnection);
}

void TEisRunner::Fire(const std::shared_ptr<TTimerCore>& ACore) {
  std::uint64_t Count = 0;
  const std::lock_guard Lock(FMutex);
  // Nothing to read: stopped or set anew since it woke the loop.
  if (::read(ACore->Fd, &Count, sizeof Count) != sizeof Count) return;
  TRunnerTimer* Timer = ACore->Owner;
  if (!Timer || !Timer->Armed()) return;
  // However many periods passed, one tick; the kernel keeps the rhythm.
  FInput->BeginBatch();
  Timer->Expired();
  FInput->EndBatch();
}
