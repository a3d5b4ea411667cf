#pragma once
// Stops a runaway session: a real move of the mouse while the session puts
// the pointer where it clicks, the pointer pushed into a chosen screen
// corner, or a time limit. Our own moves never count: they are told apart
// by the points the input tap saw us send. Window-free; runs on the
// window's thread, as the hook and the clock's timers do.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/TInputTap.h"
#include "platform/TClock.h"
#include "platform/TMouseHook.h"
#include "platform/TPointer.h"
#include "platform/TScreenMetrics.h"

enum class TScreenCorner : std::uint8_t {
  scNone,
  scTopLeft,
  scTopRight,
  scBottomLeft,
  scBottomRight
};

struct TFailsafeOptions {
  bool StopOnMove = true;
  TScreenCorner Corner = TScreenCorner::scNone;
  bool TimeLimited = false;
  std::int32_t TimeLimitS = 3600;  // counted from the start
  bool operator==(const TFailsafeOptions&) const = default;
};

enum class TFailsafeTrip : std::uint8_t { ftMouseMoved, ftCorner, ftTimeLimit };

class TFailsafe {
 public:
  // A real move by more than this (on either axis) from where the pointer
  // was stops; a hand resting on the mouse moves it by a pixel or two.
  static constexpr int MoveTolerancePx = 4;
  // How far into the corner the pointer must be, in pixels from the edge.
  static constexpr int CornerSizePx = 2;

  TFailsafe(TMouseHook& AHook, TPointer& APointer, TScreenMetrics& AScreens, TClock& AClock,
            TInputTap& ATap);
  ~TFailsafe();
  TFailsafe(const TFailsafe&) = delete;
  TFailsafe& operator=(const TFailsafe&) = delete;

  // Watches from now on. AWatchMoves: the session moves the pointer itself
  // (fixed coordinates, a macro), so a real move means the user wants it
  // back. False when the pointer was to be watched and the hook could not
  // be had; the time limit holds all the same.
  bool Arm(const TFailsafeOptions& AOptions, bool AWatchMoves);
  void Disarm();
  bool IsArmed() const { return FArmed; }

  // Disarmed before it runs.
  std::function<void(TFailsafeTrip AWhy)> OnTripped;

 private:
  void HookEvent(const TMouseEvent& AEvent);
  bool InCorner(TPoint APoint) const;
  TPoint OnDesktop(TPoint APoint) const;
  void Trip(TFailsafeTrip AWhy);

  TMouseHook& FHook;
  TPointer& FPointer;
  TScreenMetrics& FScreens;
  TClock& FClock;
  TInputTap& FTap;
  std::unique_ptr<TTimerSource> FTimer;
  TFailsafeOptions FOptions;
  bool FWatchMoves = false;
  bool FArmed = false;
  bool FHooked = false;
  TRect FDesktop;
  std::optional<TPoint> FReference;  // where the pointer last was for sure
};
