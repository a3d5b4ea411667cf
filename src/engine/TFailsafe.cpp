/*
 * Watches a session and calls OnTripped at most once per arming. Arm takes a snapshot of the
 * desktop, notes where the pointer is, starts the deadline and installs the hook only if moves or
 * a corner matter. Each hooked move is first matched against the points the tap saw sent, then
 * tested for the corner, then for its distance from FReference. The deadline and the hook both end
 * in Trip, which disarms before it reports.
 */
#include "engine/TFailsafe.h"

#include <algorithm>
#include <cstdlib>

TFailsafe::TFailsafe(TMouseHook& AHook, TPointer& APointer, TScreenMetrics& AScreens,
                     TClock& AClock, TInputTap& ATap)
    : FHook(AHook),
      FPointer(APointer),
      FScreens(AScreens),
      FClock(AClock),
      FTap(ATap),
      FTimer(AClock.CreateTimer()) {
  FTimer->OnTimeout = [this] { Trip(TFailsafeTrip::ftTimeLimit); };
}

TFailsafe::~TFailsafe() { Disarm(); }

bool TFailsafe::Arm(const TFailsafeOptions& AOptions, bool AWatchMoves) {
  Disarm();
  FOptions = AOptions;
  FWatchMoves = AWatchMoves && AOptions.StopOnMove;
  FArmed = true;
  FDesktop = FScreens.VirtualScreen();
  FTap.Forget();
  TPoint Now;
  if (FPointer.GetCursorPos(Now))
    FReference = Now;
  else
    FReference.reset();
  // One deadline set against the clock: a long session does not drift.
  if (FOptions.TimeLimited && FOptions.TimeLimitS > 0)
    FTimer->StartAt(FClock.NowUs() + std::int64_t{FOptions.TimeLimitS} * 1'000'000);
  // The deadline is already running, so a time limit alone needs no hook; when Install fails, the
  // object stays armed for that deadline.
  if (!FWatchMoves && FOptions.Corner == TScreenCorner::scNone) return true;
  FHooked = FHook.Install([this](const TMouseEvent& AEvent) { HookEvent(AEvent); });
  return FHooked;
}

void TFailsafe::Disarm() {
  FArmed = false;
  FTimer->Stop();
  if (FHooked) {
    FHooked = false;
    FHook.Remove();
  }
}

TPoint TFailsafe::OnDesktop(TPoint APoint) const {
  // Where the pointer lands for a point we sent: the desktop keeps it inside.
  if (FDesktop.Width() <= 0 || FDesktop.Height() <= 0) return APoint;
  // Right and Bottom lie just outside the desktop: with Right 1920 the last column is 1919.
  return {std::clamp(APoint.X, FDesktop.Left, FDesktop.Right - 1),
          std::clamp(APoint.Y, FDesktop.Top, FDesktop.Bottom - 1)};
}

bool TFailsafe::InCorner(TPoint APoint) const {
  const bool Left = APoint.X < FDesktop.Left + CornerSizePx;
  const bool Right = APoint.X >= FDesktop.Right - CornerSizePx;
  const bool Top = APoint.Y < FDesktop.Top + CornerSizePx;
  const bool Bottom = APoint.Y >= FDesktop.Bottom - CornerSizePx;
  switch (FOptions.Corner) {
    case TScreenCorner::scTopLeft:
      return Top && Left;
    case TScreenCorner::scTopRight:
      return Top && Right;
    case TScreenCorner::scBottomLeft:
      return Bottom && Left;
    case TScreenCorner::scBottomRight:
      return Bottom && Right;
    case TScreenCorner::scNone:
      break;
  }
  return false;
}

void TFailsafe::HookEvent(const TMouseEvent& AEvent) {
  if (!FArmed || AEvent.Kind != TMouseEventKind::mkMove) return;
  const TPoint Point = AEvent.Point;
  // Comes before the corner test, so a move the session itself sends into the corner doesn't trip.
  if (FTap.MatchSent(Point, MoveTolerancePx, [this](TPoint P) { return OnDesktop(P); })) {
    FReference = Point;
    return;
  }
  if (InCorner(Point)) {
    Trip(TFailsafeTrip::ftCorner);
    return;
  }
  if (!FWatchMoves) return;
  if (!FReference) {
    FReference = Point;
    return;
  }
  // Small moves add up: the reference stays until our own move resets it.
  const int Dx = std::abs(Point.X - FReference->X);
  // From a reference at x 100, moves to 102 and 104 pass, and 105 trips because 5 exceeds 4.
  const int Dy = std::abs(Point.Y - FReference->Y);
  if (std::max(Dx, Dy) > MoveTolerancePx) Trip(TFailsafeTrip::ftMouseMoved);
}

void TFailsafe::Trip(TFailsafeTrip AWhy) {
  if (!FArmed) return;
  // Done first, so that OnTripped may call Arm again without this call undoing it.
  Disarm();
  if (OnTripped) OnTripped(AWhy);
}
