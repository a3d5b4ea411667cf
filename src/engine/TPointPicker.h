#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/TClock.h"
#include "platform/TGeometry.h"
#include "platform/TPointer.h"

// Picking a target on screen: a countdown of three one-second steps while
// the user moves the pointer there, then the pointer's position. Nothing
// blocks; a cancel during the countdown picks nothing.
class TPointPicker {
 public:
  static constexpr std::int32_t CountdownFrom = 3;

  TPointPicker(TPointer& APointer, TClock& AClock);
  ~TPointPicker();
  TPointPicker(const TPointPicker&) = delete;
  TPointPicker& operator=(const TPointPicker&) = delete;

  // Whether the backend can tell where the pointer is (Wayland cannot).
  bool CanReadPointer();
  bool IsCounting() const { return FCounting; }

  // OnCountdown(3) now, (2) and (1) a second apart, then the pick a second
  // later. A countdown under way starts afresh.
  void Start();
  // Picks at once (a countdown under way ends with it).
  void PickNow();
  // Ends a countdown without picking; false when none was under way.
  bool Cancel();

  std::function<void(std::int32_t ASecondsLeft)> OnCountdown;
  std::function<void(TPoint APoint)> OnPicked;
  // The pointer could not be read at the moment of the pick.
  std::function<void()> OnFailed;

 private:
  void Tick();

  TPointer& FPointer;
  TClock& FClock;
  std::unique_ptr<TTimerSource> FTimer;
  bool FCounting = false;
  std::int32_t FLeft = 0;
  std::int64_t FNextUs = 0;
};
