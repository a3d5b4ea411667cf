#pragma once
#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/TSessionRunner.h"

// A thread of its own for a session's deadlines and input, so that neither
// the window's event loop nor its repaints stand between a deadline and its
// click. The thread sleeps on an absolute CLOCK_MONOTONIC deadline with the
// least timer slack and sends the input itself, on a connection that only it
// uses; with nothing armed it sleeps without a time-out (no idle wake-ups).
//
// Timers fire with the runner's lock held. Their Start, StartAt and Stop
// expect that lock held too (the engine calls them from its timer callbacks
// or under Lock()); creating and destroying one takes it itself. Input asked
// for from another thread (a release at a stop) is queued to the runner's
// thread and sent at once.
class TThreadRunner : public TSessionRunner {
 public:
  // AInput: a connection of its own, used from the runner's thread alone.
  explicit TThreadRunner(std::unique_ptr<TInputSink> AInput);
  // Sends what is still queued (a release), then ends the thread.
  ~TThreadRunner() override;
  TThreadRunner(const TThreadRunner&) = delete;
  TThreadRunner& operator=(const TThreadRunner&) = delete;

  TClock& Clock() override;
  TInputSink& Input() override;
  std::unique_lock<std::mutex> Lock() override { return std::unique_lock<std::mutex>(FMutex); }
  void Report(std::function<void()> AReport) override;
  bool ReportsAtOnce() const override { return false; }
  // Queued to the runner's thread, ahead of any deadline.
  void WarmUp(bool AKeys) override;
  // Waits for the runner's thread to send what is queued and settle it.
  void Settle() override;

  class TThreadTimer;

 private:
  class TRunnerClock;
  class TRunnerInput;
  friend class TThreadTimer;
  friend class TRunnerInput;

  void Run();
  void RunJobs();
  bool OnRunnerThread() const { return std::this_thread::get_id() == FThread.get_id(); }
  // A timer armed anew may be due before the deadline the thread sleeps on.
  void Rearmed();

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FSettled;
  bool FQuit = false;
  std::vector<TThreadTimer*> FTimers;
  std::deque<std::function<void()>> FJobs;
  std::unique_ptr<TInputSink> FRealInput;
  std::unique_ptr<TRunnerClock> FClock;
  std::unique_ptr<TRunnerInput> FInput;
  QObject FReportTarget;  // lives on the window's thread
  std::thread FThread;
};
