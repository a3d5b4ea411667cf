/*
 * Counts down on a timer, then reads the pointer and hands the result to a callback. Start raises
 * FCounting, PickNow and Cancel lower it, and Tick ignores a timeout that arrives once it is down.
 */
#include "engine/TPointPicker.h"

namespace {

constexpr std::int64_t StepUs = 1'000'000;

}  // namespace

TPointPicker::TPointPicker(TPointer& APointer, TClock& AClock)
    : FPointer(APointer), FClock(AClock), FTimer(AClock.CreateTimer()) {
  FTimer->OnTimeout = [this] { Tick(); };
}

TPointPicker::~TPointPicker() { FTimer->Stop(); }

bool TPointPicker::CanReadPointer() {
  TPoint Unused;
  return FPointer.GetCursorPos(Unused);
}

void TPointPicker::Start() {
  FCounting = true;
  FLeft = CountdownFrom;
  // Deadlines from the start, so a late tick does not stretch the rest.
  FNextUs = FClock.NowUs() + StepUs;
  FTimer->StartAt(FNextUs);
  if (OnCountdown) OnCountdown(FLeft);
}

void TPointPicker::Tick() {
  if (!FCounting) return;
  if (--FLeft > 0) {
    // Started at 0, the ticks are due at 1,000,000, 2,000,000 and 3,000,000 us.
    FNextUs += StepUs;
    FTimer->StartAt(FNextUs);
    if (OnCountdown) OnCountdown(FLeft);
    return;
  }
  PickNow();
}

void TPointPicker::PickNow() {
  // Cleared before the callbacks, so one that calls Start again keeps its new countdown.
  FCounting = false;
  FTimer->Stop();
  TPoint Point;
  if (!FPointer.GetCursorPos(Point)) {
    if (OnFailed) OnFailed();
    return;
  }
  if (OnPicked) OnPicked(Point);
}

bool TPointPicker::Cancel() {
  if (!FCounting) return false;
  FCounting = false;
  FTimer->Stop();
  return true;
}
