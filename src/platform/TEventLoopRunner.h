#pragma once
#include "platform/TSessionRunner.h"

// The runner of the window's own thread: timers of its event loop, its input
// sink, no lock, and reports that run at once. The tests' virtual clock
// drives sessions through this one.
class TEventLoopRunner : public TSessionRunner {
 public:
  TEventLoopRunner(TClock& AClock, TInputSink& AInput) : FClock(AClock), FInput(AInput) {}
  TClock& Clock() override { return FClock; }
  TInputSink& Input() override { return FInput; }
  std::unique_lock<std::mutex> Lock() override { return {}; }
  void Report(std::function<void()> AReport) override { AReport(); }
  bool ReportsAtOnce() const override { return true; }
  void WarmUp(bool AKeys) override { FInput.WarmUp(AKeys); }
  void Settle() override { FInput.Settle(); }

 private:
  TClock& FClock;
  TInputSink& FInput;
};
