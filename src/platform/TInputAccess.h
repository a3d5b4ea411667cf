#pragma once
#include <QString>
#include <cstdint>
#include <functional>

// Why an input sink could not be had, stopped, or left a call unsent.
enum class TInputFailure : std::uint8_t {
  ifUnavailable,      // no usable portal or compositor connection
  ifRefused,          // the user or the desktop did not allow input
  ifSessionClosed,    // the desktop ended the session
  ifConnectionLost,   // the compositor's input connection went away
  ifPositionRefused,  // a move to a point no screen covers; nothing was sent
};

// The other half of an input sink that needs the desktop's consent before
// it can send and may lose it later (TInputSink itself reports nothing).
// Everything runs on the thread of the event loop that owns the sink.
class TInputAccess {
 public:
  using TPrepared = std::function<void(bool AOk, const QString& AReason)>;
  virtual ~TInputAccess() = default;
  // Asks for input, showing the desktop's consent dialog when it needs to.
  // ADone runs once, from the event loop and never inside this call: true
  // when the sink can send, or false and a sentence for the status line.
  // Calls while a preparation runs wait for the same answer; a call when
  // ready answers true at once (on the next turn). After a failure or a
  // loss the next Prepare asks again.
  virtual void Prepare(TPrepared ADone) = 0;
  // Withdraws the waiting Prepare calls: their callbacks never run. A
  // consent dialog still open is closed; a session the desktop has already
  // allowed is kept, so the next Prepare need not ask again.
  virtual void CancelPrepare() = 0;
  virtual bool IsReady() const = 0;
  // After a successful Prepare: a refused position (the sink stays ready)
  // or a loss (ifSessionClosed, ifConnectionLost: buttons still held were
  // released first where the connection allowed it, and nothing more is
  // sent until the next Prepare).
  std::function<void(TInputFailure AFailure, const QString& AReason)> OnFailure;
};
