#pragma once
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/TSessionRunner.h"

// The thread the libei connection lives on, and the runner whose sessions
// tick there: the portal hands over one EIS socket a session, so the
// connection cannot be doubled for a thread of its own, and moves instead.
// An event loop of its own reads the connection; deadlines are timerfds
// read from that loop, fired with the runner's lock held.
//
// Timers may be made, started and stopped from any thread (Start, StartAt
// and Stop with the lock held, as the engine calls them); making and ending
// one takes the lock itself. They all go before the runner. Input() is the
// sink given, which itself sends on this thread whoever calls it.
class TEisRunner : public TSessionRunner {
 public:
  TEisRunner();
  // Runs what was posted until now, then ends the thread.
  ~TEisRunner() override;
  TEisRunner(const TEisRunner&) = delete;
  TEisRunner& operator=(const TEisRunner&) = delete;

  // The sink whose sends go on this thread; set once, before any session.
  void SetInput(TInputSink& AInput) { FInput = &AInput; }

  TClock& Clock() override;
  TInputSink& Input() override { return *FInput; }
  std::unique_lock<std::mutex> Lock() override { return std::unique_lock<std::mutex>(FMutex); }
  void Report(std::function<void()> AReport) override;
  bool ReportsAtOnce() const override { return false; }

  // Runs AJob on the thread, after what was posted before it.
  void Post(std::function<void()> AJob);
  bool OnThread() const { return QThread::currentThread() == &FThread; }
  // Parent of the thread's own objects.
  QObject* Context() const { return FContext; }

 private:
  class TRunnerClock;
  class TRunnerTimer;
  struct TTimerCore;
  void Fire(const std::shared_ptr<TTimerCore>& ACore);

  std::mutex FMutex;
  TInputSink* FInput = nullptr;
  QThread FThread;
  QObject* FContext;      // lives on FThread
  QObject FReportTarget;  // lives on the thread that made the runner
  std::unique_ptr<TRunnerClock> FClock;
};
