#pragma once
#include <functional>
#include <mutex>

#include "platform/TClock.h"
#include "platform/TInputSink.h"

// Where a click session or a macro playback waits for its deadlines and
// sends its input: on the window's own event loop, or on a thread of its own
// with a display connection of its own.
//
// The timers of Clock() fire on the runner's thread with the runner's lock
// held, and the input of Input() is sent from that thread. Whoever calls in
// from the window's thread holds Lock() for the call; what the engine has to
// tell the window goes through Report.
class TSessionRunner {
 public:
  virtual ~TSessionRunner() = default;
  virtual TClock& Clock() = 0;
  virtual TInputSink& Input() = 0;
  // Held around each call from the window's thread; an empty lock for a
  // runner on that same thread.
  virtual std::unique_lock<std::mutex> Lock() = 0;
  // Runs AReport on the window's thread: at once when the runner lives
  // there, else queued (in order) to its event loop.
  virtual void Report(std::function<void()> AReport) = 0;
  // A session or a playback starts: readies the input (TInputSink::WarmUp)
  // on the runner's thread now, before the first deadline rather than at
  // it. Sends nothing. Called with Lock() held.
  virtual void WarmUp(bool AKeys) { (void)AKeys; }
  // Returns once the input asked for so far (the releases of a stop) has
  // been sent and handled by the display (TInputSink::Settle), at most a
  // short while. Called WITHOUT Lock() held.
  virtual void Settle() {}
  // Whether Report runs its argument before it returns.
  virtual bool ReportsAtOnce() const = 0;
};
