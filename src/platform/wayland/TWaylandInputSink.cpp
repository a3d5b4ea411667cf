#include "platform/wayland/TWaylandInputSink.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "platform/wayland/TWaylandConnection.h"
#include "platform/wayland/TWaylandVirtualKeyboard.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

constexpr int CapabilityTimeoutMs = 3000;
// sway 1.7 crashes when a virtual pointer goes within a few ms of its
// creation; keep every pointer at least this long.
constexpr std::int64_t MinLifetimeUs = 100'000;
// Absolute positions are sent in 1/Subpixel steps, aimed just past the top
// left corner of the pixel: the compositor's x / extent * width then cannot
// round to just below the pixel, which on an output's left edge would be the
// neighbouring output. Clients still see the exact pixel (wl_fixed has 1/256).
constexpr std::uint64_t Subpixel = 1024;
// libinput's axis value for one wheel notch (its angle in degrees), which
// clients scale their scrolling by.
constexpr std::int64_t AxisValuePerNotch = 15;
// The largest wl_fixed_t (24.8 bits).
constexpr double MaxAxisValue = 8388607.0;

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Event times on the monotonic clock, as libinput gives them.
std::uint32_t EventTimeMs() { return static_cast<std::uint32_t>(NowUs() / 1000); }

std::uint32_t ButtonCode(TMouseButton AButton) {
  switch (AButton) {
    case TMouseButton::mbLeft:
      return BTN_LEFT;
    case TMouseButton::mbRight:
      return BTN_RIGHT;
    case TMouseButton::mbMiddle:
      return BTN_MIDDLE;
  }
  return BTN_LEFT;
}

std::uint8_t ButtonBit(TMouseButton AButton) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(AButton));
}

}  // namespace

std::unique_ptr<TWaylandInputSink> TWaylandInputSink::OpenOwn(const QString& ADisplayName,
                                                              QString& AError) {
  std::unique_ptr<TWaylandConnection> Connection = TWaylandConnection::Open(ADisplayName, AError);
  if (!Connection) return nullptr;
  std::unique_ptr<TWaylandInputSink> Sink(new TWaylandInputSink(std::move(Connection), AError));
  if (!Sink->IsReady()) return nullptr;
  return Sink;
}

TWaylandInputSink::TWaylandInputSink(std::unique_ptr<TWaylandConnection> AConnection,
                                     QString& AError)
    : TWaylandInputSink(*AConnection, AError) {
  FOwnConnection = std::move(AConnection);
}

TWaylandInputSink::TWaylandInputSink(TWaylandConnection& AConnection, QString& AError)
    : FConnection(AConnection) {
  if (!FConnection.VirtualPointerManager()) {
    AError = QStringLiteral(
                 "the compositor at %1 offers no virtual pointer "
                 "(zwlr_virtual_pointer_manager_v1)")
                 .arg(FConnection.Name());
    return;
  }
  if (!FConnection.Seat()) {
    AError = QStringLiteral("the compositor at %1 offers no seat").arg(FConnection.Name());
    return;
  }
  zwlr_virtual_pointer_v1* Pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
      FConnection.VirtualPointerManager(), FConnection.Seat());
  FCreatedUs = NowUs();
  // Events sent before the device has joined the seat would be dropped. On
  // sway 1.7 it has joined once the creation is handled (the round trip
  // brings the new capability; no settle time is needed), but another
  // compositor may add it later, so wait for the capability.
  const bool HasPointer =
      FConnection.Roundtrip() &&
      FConnection.DispatchUntil(
          [this] { return (FConnection.SeatCapabilities() & WL_SEAT_CAPABILITY_POINTER) != 0; },
          CapabilityTimeoutMs);
  FCapabilityWaitUs = NowUs() - FCreatedUs;
  if (!HasPointer) {
    AError = FConnection.IsAlive()
                 ? QStringLiteral(
                       "the compositor at %1 did not add the virtual pointer to its "
                       "seat within %2 ms")
                       .arg(FConnection.Name())
                       .arg(CapabilityTimeoutMs)
                 : QStringLiteral("lost the connection to %1").arg(FConnection.Name());
    Destroy(Pointer);
    return;
  }
  FPointer = Pointer;
}

TWaylandInputSink::~TWaylandInputSink() {
  // Nothing stays held on the desktop after us.
  FKeyboard.reset();
  if (FPointer && FConnection.IsAlive()) {
    for (TMouseButton Button :
         {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle})
      if (FButtonsDown & ButtonBit(Button)) SendButton(Button, false);
  }
  if (FPointer) Destroy(FPointer);
}

void TWaylandInputSink::Destroy(zwlr_virtual_pointer_v1* APointer) {
  const std::int64_t Age = NowUs() - FCreatedUs;
  if (FConnection.IsAlive() && Age < MinLifetimeUs)
    std::this_thread::sleep_for(std::chrono::microseconds(MinLifetimeUs - Age));
  zwlr_virtual_pointer_v1_destroy(APointer);
  FConnection.Flush();
}

void TWaylandInputSink::Finish() {
  zwlr_virtual_pointer_v1_frame(FPointer);
  FConnection.Flush();
}

void TWaylandInputSink::MoveTo(TPoint APoint) {
  if (!FPointer || !FConnection.IsAlive()) return;
  // Take in layout changes before placing the point.
  FConnection.TakeInEvents();
  const TWaylandOutputLayout& Layout = FConnection.Outputs();
  const TRect Box = Layout.Bounds();
  if (Box.Width() <= 0 || Box.Height() <= 0) return;
  const TPoint Target = Layout.Nearest(APoint);
  constexpr std::uint64_t Limit = std::numeric_limits<std::uint32_t>::max();
  const std::uint64_t Step = std::uint64_t(Box.Width()) * Subpixel <= Limit &&
                                     std::uint64_t(Box.Height()) * Subpixel <= Limit
                                 ? Subpixel
                                 : 1;
  const std::uint64_t Nudge = Step > 1 ? 1 : 0;
  zwlr_virtual_pointer_v1_motion_absolute(
      FPointer, EventTimeMs(),
      static_cast<std::uint32_t>(std::uint64_t(Target.X - Box.Left) * Step + Nudge),
      static_cast<std::uint32_t>(std::uint64_t(Target.Y - Box.Top) * Step + Nudge),
      static_cast<std::uint32_t>(std::uint64_t(Box.Width()) * Step),
      static_cast<std::uint32_t>(std::uint64_t(Box.Height()) * Step));
  Finish();
}

void TWaylandInputSink::Press(TMouseButton AButton) { SendButton(AButton, true); }

void TWaylandInputSink::Release(TMouseButton AButton) { SendButton(AButton, false); }

void TWaylandInputSink::SendButton(TMouseButton AButton, bool APressed) {
  if (!FPointer || !FConnection.IsAlive()) return;
  if (APressed)
    FButtonsDown |= ButtonBit(AButton);
  else
    FButtonsDown &= static_cast<std::uint8_t>(~ButtonBit(AButton));
  zwlr_virtual_pointer_v1_button(
      FPointer, EventTimeMs(), ButtonCode(AButton),
      APressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  Finish();
}

bool TWaylandInputSink::PrepareKeyboard(QString& AError) {
  if (FKeyboard) return true;
  if (!FPointer || !FConnection.IsAlive()) {
    AError = QStringLiteral("no connection to %1").arg(FConnection.Name());
    return false;
  }
  auto Keyboard = std::make_unique<TWaylandVirtualKeyboard>(FConnection, AError);
  if (!Keyboard->IsReady()) return false;
  FKeyboard = std::move(Keyboard);
  return true;
}

bool TWaylandInputSink::HaveKeyboard() {
  if (FKeyboard) return true;
  if (FKeyboardRefused) return false;
  QString Error;
  if (!PrepareKeyboard(Error)) {
    FKeyboardRefused = true;
    qWarning("Wayland: keys cannot be sent: %s", qPrintable(Error));
    return false;
  }
  return true;
}

bool TWaylandInputSink::SendsKeys() const {
  // The globals are bound once, when the connection opens.
  return FConnection.VirtualKeyboardManager() && FConnection.Seat() && !FKeyboardRefused;
}

void TWaylandInputSink::WarmUp(bool AKeys) {
  if (!FPointer || !FConnection.IsAlive()) return;
  if (AKeys) HaveKeyboard();
  // Also takes in layout changes, as a move would.
  FConnection.Roundtrip();
}

void TWaylandInputSink::Settle() {
  if (FConnection.IsAlive()) FConnection.Roundtrip();
}

void TWaylandInputSink::PressKey(TKeyCode AKey) {
  if (AKey == 0 || !FPointer || !FConnection.IsAlive()) return;
  if (!HaveKeyboard()) return;
  FKeyboard->Press(AKey, EventTimeMs());
  FConnection.Flush();
}

void TWaylandInputSink::ReleaseKey(TKeyCode AKey) {
  // Without a keyboard nothing of ours is down.
  if (!FKeyboard || !FConnection.IsAlive()) return;
  FKeyboard->Release(AKey, EventTimeMs());
  FConnection.Flush();
}

void TWaylandInputSink::Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
  if (AAmount == 0 || !FPointer || !FConnection.IsAlive()) return;
  const std::uint32_t Axis = AAxis == TScrollAxis::saVertical ? WL_POINTER_AXIS_VERTICAL_SCROLL
                                                              : WL_POINTER_AXIS_HORIZONTAL_SCROLL;
  // Wayland counts down and right as positive; our amounts count up and
  // right.
  const std::int64_t Toward = AAxis == TScrollAxis::saVertical ? -std::int64_t(AAmount) : AAmount;
  const double Value =
      std::clamp(double(Toward * AxisValuePerNotch) / WheelNotch, -MaxAxisValue, MaxAxisValue);
  const std::uint32_t Time = EventTimeMs();
  zwlr_virtual_pointer_v1_axis_source(FPointer, WL_POINTER_AXIS_SOURCE_WHEEL);
  if (Toward % WheelNotch == 0)
    zwlr_virtual_pointer_v1_axis_discrete(FPointer, Time, Axis, wl_fixed_from_double(Value),
                                          static_cast<std::int32_t>(Toward / WheelNotch));
  else
    zwlr_virtual_pointer_v1_axis(FPointer, Time, Axis, wl_fixed_from_double(Value));
  Finish();
}
