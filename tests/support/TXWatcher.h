#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An independent X client for tests: on a connection of its own it maps an
// override-redirect input window over the whole root window and records the
// pointer events that reach it, as any application under the pointer would
// see them (and, once asked, the key events).
enum class TXEventKind { xekPress, xekRelease, xekMotion, xekKeyPress, xekKeyRelease };

struct TXPointerEvent {
  TXEventKind Kind = TXEventKind::xekMotion;
  int Button = 0;   // X button number: 1 left, 2 middle, 3 right; 0 for motion
  int Keycode = 0;  // key events only
  int RootX = 0;
  int RootY = 0;
  unsigned long ServerTime = 0;  // ms, the server's stamp
  std::int64_t ReceivedUs = 0;   // steady clock, when this client read it
};

class TXWatcher {
 public:
  explicit TXWatcher(const std::string& ADisplay);
  ~TXWatcher();
  TXWatcher(const TXWatcher&) = delete;
  TXWatcher& operator=(const TXWatcher&) = delete;

  // The connection is open and the window is mapped.
  bool IsReady() const;
  // Records key events from now on as well: those no grab takes away, for
  // the window under the pointer (the focus is set to follow the pointer).
  void WatchKeys();
  // Records key events as well, with the keyboard focus on this window
  // itself, as the focused application gets them wherever the pointer is.
  void TakeFocus();
  // Reads every event already queued or waiting on the socket.
  void Pump();
  // Pumps until at least ACount events are recorded in total or the time-out
  // passes; returns whether the count was reached.
  bool WaitForEvents(std::size_t ACount, int ATimeoutMs = 5000);
  // Pumps for ADurationMs, for checking that nothing arrives.
  void PumpFor(int ADurationMs);

  const std::vector<TXPointerEvent>& Events() const { return FEvents; }
  std::size_t Count(TXEventKind AKind, int AButton = -1) const;
  void Clear() { FEvents.clear(); }

  // The steady clock this watcher stamps with, in µs.
  static std::int64_t NowUs();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
  std::vector<TXPointerEvent> FEvents;
};
