#pragma once
#include <sys/types.h>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/TGeometry.h"

class TSway;

// What the watcher client saw, one pointer or keyboard event each.
enum class TWlEventKind {
  wekEnter,
  wekLeave,
  wekMotion,
  wekButton,
  wekFrame,
  wekAxisSource,
  wekAxis,
  wekAxisDiscrete,
  wekAxisStop,
  wekKeyboardEnter,
  wekKeyboardLeave,
  wekKey,
  wekModifiers
};

struct TWlPointerEvent {
  TWlEventKind Kind = TWlEventKind::wekMotion;
  int Output = -1;           // index into TWlWatcher::Outputs()
  double X = 0, Y = 0;       // layout coordinates (enter, motion)
  std::uint32_t Button = 0;  // Linux code (button, key)
  bool Pressed = false;      // (button, key)
  std::uint32_t Axis = 0;    // wl_pointer.axis (axis, discrete, stop)
  std::uint32_t Source = 0;  // wl_pointer.axis_source (source)
  double Value = 0;          // (axis)
  std::int32_t Steps = 0;    // (discrete)
  // depressed, latched, locked, group (modifiers)
  std::uint32_t Modifiers[4] = {0, 0, 0, 0};
  std::uint32_t TimeMs = 0;     // the compositor's event time (motion, button, axis, key)
  std::int64_t ReceivedUs = 0;  // CLOCK_MONOTONIC when the watcher read it
  bool IsPosition() const {
    return Kind == TWlEventKind::wekEnter || Kind == TWlEventKind::wekMotion;
  }
};

// The test's side of kivo-wayland-watcher: starts it as a client of the
// compositor and reads its lines on a thread of its own, so the watcher
// never waits for the test (a compositor drops a client that reads too
// slowly).
class TWlWatcher {
 public:
  // With ATakeKeyboard it takes the keyboard focus (X11 windows lose it)
  // and logs the keyboard too.
  explicit TWlWatcher(TSway& ASway, bool ATakeKeyboard = false);
  ~TWlWatcher();
  TWlWatcher(const TWlWatcher&) = delete;
  TWlWatcher& operator=(const TWlWatcher&) = delete;

  // Its surfaces cover every output.
  bool WaitReady(int ATimeoutMs = 10000);
  // It holds the seat's pointer: what is sent from now on reaches it.
  bool WaitPointer(int ATimeoutMs = 10000);
  // It holds the seat's keyboard and has the focus: keys sent from now on
  // reach it. The seat has a keyboard only once some device gives one.
  bool WaitKeyboard(int ATimeoutMs = 10000);
  // Waits until some event after the first AFrom ones satisfies APredicate.
  bool WaitFor(std::size_t AFrom, const std::function<bool(const TWlPointerEvent&)>& APredicate,
               int ATimeoutMs = 5000);
  // The first position event after the first AFrom events, once the frame
  // that closes its group has come; false on time-out.
  bool WaitForPosition(std::size_t AFrom, TWlPointerEvent& AEvent, int ATimeoutMs = 5000);

  // Events without frames, from AFrom on.
  std::vector<TWlPointerEvent> EventsFrom(std::size_t AFrom, bool AWithFrames = false) const;
  std::size_t Count() const;
  // Outputs as the watcher placed its surfaces, in its index order.
  std::vector<TRect> Outputs() const;
  // An "error" line, if the watcher printed one.
  std::string Error() const;

 private:
  void Read(int AFd);
  void Parse(const std::string& ALine);
  bool Wait(const std::function<bool()>& ADone, int ATimeoutMs);
  pid_t FPid = -1;
  std::thread FReader;
  mutable std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<TWlPointerEvent> FEvents;
  std::vector<TRect> FOutputs;
  bool FReady = false;
  bool FPointer = false;
  bool FKeyboard = false;
  bool FKeyboardFocus = false;
  bool FEnded = false;
  std::string FError;
};
