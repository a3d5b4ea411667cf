#include "platform/eis/TEisSender.h"

#include <fcntl.h>
#include <libei.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <limits>

#include "platform/eis/TEisRegions.h"

struct TEisSender::TDevice {
  ei_device* Device = nullptr;  // a reference of ours
  bool Absolute = false;
  bool Buttons = false;
  bool Keyboard = false;
  bool Scroll = false;
  bool Resumed = false;
  bool Emulating = false;
  std::vector<TRect> Regions;
};

TEisSender::TEisSender() {
  FTimeout.setSingleShot(true);
  connect(&FTimeout, &QTimer::timeout, this,
          [this] { Finish(false, QStringLiteral("The desktop offered no pointer for input.")); });
  FKeyboardGrace.setSingleShot(true);
  connect(&FKeyboardGrace, &QTimer::timeout, this, [this] {
    if (FDone && IsReady()) Finish(true, QString());
  });
}

TEisSender::~TEisSender() {
  FNotifier.reset();
  for (auto& D : FDevices) ei_device_unref(D->Device);
  FDevices.clear();
  if (FEi) ei_unref(FEi);
}

void TEisSender::Connect(int AFd, int ATimeoutMs, TConnected ADone) {
  FDone = std::move(ADone);
  // The descriptor belongs to the D-Bus reply; libei closes the one it gets.
  const int Fd = fcntl(AFd, F_DUPFD_CLOEXEC, 3);
  FEi = ei_new_sender(this);
  if (Fd < 0 || !FEi) {
    if (Fd >= 0) close(Fd);
    QTimer::singleShot(0, this, [this] {
      Finish(false, QStringLiteral("The desktop's input connection could not be used."));
    });
    return;
  }
  ei_configure_name(FEi, "Kivo Auto Clicker");
  if (ei_setup_backend_fd(FEi, Fd) != 0) {
    QTimer::singleShot(0, this, [this] {
      Finish(false, QStringLiteral("The desktop's input connection could not be used."));
    });
    return;
  }
  FNotifier = std::make_unique<QSocketNotifier>(ei_get_fd(FEi), QSocketNotifier::Read);
  connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { Dispatch(); });
  FTimeout.start(ATimeoutMs);
}

void TEisSender::Dispatch() {
  if (!FEi || FGone) return;
  ei_dispatch(FEi);
  while (ei_event* Event = ei_get_event(FEi)) {
    Handle(Event);
    ei_event_unref(Event);
    if (FGone) return;
  }
  // Once every event at hand is in: a keyboard added beside the pointer is
  // known before the sender reports itself ready.
  if (FDevicesChanged) {
    FDevicesChanged = false;
    CheckReady();
  }
}

void TEisSender::Handle(ei_event* AEvent) {
  switch (ei_event_get_type(AEvent)) {
    case EI_EVENT_CONNECT:
      FConnected = true;
      break;
    case EI_EVENT_DISCONNECT:
      Disconnected(FConnected ? QStringLiteral("The desktop closed the input connection.")
                              : QStringLiteral("The desktop refused the input connection."));
      break;
    case EI_EVENT_SEAT_ADDED: {
      ei_seat* Seat = ei_event_get_seat(AEvent);
      // GNOME and KDE put relative and absolute devices in one seat; we
      // need the absolute one and buttons. The wheel and the keyboard come
      // where the seat has them (a capability it lacks binds nothing).
      if (ei_seat_has_capability(Seat, EI_DEVICE_CAP_POINTER_ABSOLUTE) &&
          ei_seat_has_capability(Seat, EI_DEVICE_CAP_BUTTON)) {
        FSeatKeyboard = FSeatKeyboard || ei_seat_has_capability(Seat, EI_DEVICE_CAP_KEYBOARD);
        ei_seat_bind_capabilities(Seat, EI_DEVICE_CAP_POINTER, EI_DEVICE_CAP_POINTER_ABSOLUTE,
                                  EI_DEVICE_CAP_BUTTON, EI_DEVICE_CAP_SCROLL,
                                  EI_DEVICE_CAP_KEYBOARD, nullptr);
      }
      break;
    }
    case EI_EVENT_DEVICE_ADDED:
      DeviceAdded(ei_event_get_device(AEvent));
      break;
    case EI_EVENT_DEVICE_REMOVED:
      DeviceRemoved(ei_event_get_device(AEvent));
      break;
    case EI_EVENT_DEVICE_PAUSED:
      DeviceResumed(ei_event_get_device(AEvent), false);
      break;
    case EI_EVENT_DEVICE_RESUMED:
      DeviceResumed(ei_event_get_device(AEvent), true);
      break;
    default:
      break;
  }
}

void TEisSender::DeviceAdded(ei_device* ADevice) {
  auto D = std::make_unique<TDevice>();
  D->Absolute = ei_device_has_capability(ADevice, EI_DEVICE_CAP_POINTER_ABSOLUTE);
  D->Buttons = ei_device_has_capability(ADevice, EI_DEVICE_CAP_BUTTON);
  // Key codes go as they are: they name places, as the server's keymap
  // does, so the keymap is not needed to send them.
  D->Keyboard = ei_device_has_capability(ADevice, EI_DEVICE_CAP_KEYBOARD);
  D->Scroll = ei_device_has_capability(ADevice, EI_DEVICE_CAP_SCROLL);
  if (!D->Absolute && !D->Buttons && !D->Keyboard && !D->Scroll) return;
  for (std::size_t I = 0;; ++I) {
    ei_region* Region = ei_device_get_region(ADevice, I);
    if (!Region) break;
    // A region we cannot address whole is left out rather than clipped.
    if (auto Rect = EisRegionRect(ei_region_get_x(Region), ei_region_get_y(Region),
                                  ei_region_get_width(Region), ei_region_get_height(Region)))
      D->Regions.push_back(*Rect);
  }
  D->Device = ei_device_ref(ADevice);
  FDevices.push_back(std::move(D));
  FDevicesChanged = true;
}

void TEisSender::DeviceRemoved(ei_device* ADevice) {
  for (auto It = FDevices.begin(); It != FDevices.end(); ++It)
    if ((*It)->Device == ADevice) {
      ei_device_unref((*It)->Device);
      FDevices.erase(It);
      break;
    }
  FDevicesChanged = true;
}

void TEisSender::DeviceResumed(ei_device* ADevice, bool AResumed) {
  TDevice* D = Find(ADevice);
  if (!D) return;
  D->Resumed = AResumed;
  // A pause ends the emulation; a resumed device must be started again.
  if (!AResumed) D->Emulating = false;
  FDevicesChanged = true;
}

TEisSender::TDevice* TEisSender::Find(ei_device* ADevice) {
  for (auto& D : FDevices)
    if (D->Device == ADevice) return D.get();
  return nullptr;
}

TEisSender::TDevice* TEisSender::MotionDevice() {
  for (auto& D : FDevices)
    if (D->Absolute && !D->Regions.empty()) return D.get();
  return nullptr;
}

TEisSender::TDevice* TEisSender::ButtonDevice() {
  TDevice* Motion = MotionDevice();
  if (Motion && Motion->Buttons) return Motion;
  for (auto& D : FDevices)
    if (D->Buttons) return D.get();
  return nullptr;
}

TEisSender::TDevice* TEisSender::KeyboardDevice() {
  for (auto& D : FDevices)
    if (D->Keyboard) return D.get();
  return nullptr;
}

TEisSender::TDevice* TEisSender::ScrollDevice() {
  // Beside the pointer that moves, so the wheel turns where it points.
  TDevice* Motion = MotionDevice();
  if (Motion && Motion->Scroll) return Motion;
  for (auto& D : FDevices)
    if (D->Scroll) return D.get();
  return nullptr;
}

bool TEisSender::IsReady() const {
  auto* Self = const_cast<TEisSender*>(this);
  TDevice* Motion = Self->MotionDevice();
  TDevice* Buttons = Self->ButtonDevice();
  return FConnected && !FGone && Motion && Motion->Resumed && Buttons && Buttons->Resumed;
}

bool TEisSender::HasKeyboard() const {
  const TDevice* Keyboard = const_cast<TEisSender*>(this)->KeyboardDevice();
  return IsReady() && Keyboard && Keyboard->Resumed;
}

void TEisSender::CheckReady() {
  TDevice* Motion = MotionDevice();
  FRegions = Motion ? Motion->Regions : std::vector<TRect>{};
  if (OnChanged) OnChanged();
  if (!IsReady()) return;
  // Before the first event, and again for devices that replace others.
  Emulate(Motion);
  Emulate(ButtonDevice());
  Emulate(ScrollDevice());
  TDevice* Keyboard = KeyboardDevice();
  Emulate(Keyboard);
  if (!FDone) return;
  // The keyboard often comes a moment after the pointer: a key sent at
  // once must not find none.
  if (FSeatKeyboard && !(Keyboard && Keyboard->Resumed)) {
    if (!FKeyboardGrace.isActive()) FKeyboardGrace.start(KeyboardGraceMs);
    return;
  }
  Finish(true, QString());
}

bool TEisSender::Emulate(TDevice* ADevice) {
  if (!ADevice || !ADevice->Resumed) return false;
  if (!ADevice->Emulating) {
    ei_device_start_emulating(ADevice->Device, ++FSequence);
    ADevice->Emulating = true;
  }
  return true;
}

bool TEisSender::MoveTo(TPoint APoint) {
  if (!IsReady() || !EisRegionAt(FRegions, APoint)) return false;
  TDevice* D = MotionDevice();
  Emulate(D);
  ei_device_pointer_motion_absolute(D->Device, APoint.X, APoint.Y);
  ei_device_frame(D->Device, ei_now(FEi));
  return true;
}

bool TEisSender::Button(TMouseButton AButton, bool APress) {
  if (!IsReady()) return false;
  std::uint32_t Code = BTN_LEFT;
  switch (AButton) {
    case TMouseButton::mbLeft:
      Code = BTN_LEFT;
      break;
    case TMouseButton::mbRight:
      Code = BTN_RIGHT;
      break;
    case TMouseButton::mbMiddle:
      Code = BTN_MIDDLE;
      break;
  }
  TDevice* D = ButtonDevice();
  Emulate(D);
  ei_device_button_button(D->Device, Code, APress);
  ei_device_frame(D->Device, ei_now(FEi));
  return true;
}

bool TEisSender::Key(TKeyCode AKey, bool APress) {
  if (!IsReady() || AKey == 0) return false;
  TDevice* D = KeyboardDevice();
  if (!Emulate(D)) return false;
  ei_device_keyboard_key(D->Device, AKey, APress);
  ei_device_frame(D->Device, ei_now(FEi));
  return true;
}

bool TEisSender::Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
  if (!IsReady() || AAmount == 0) return false;
  // Its negation would not fit.
  AAmount = std::max(AAmount, -std::numeric_limits<std::int32_t>::max());
  TDevice* D = ScrollDevice();
  if (!Emulate(D)) return false;
  // libei counts down and right as positive, in 1/120 of a notch as we do.
  const bool Vertical = AAxis == TScrollAxis::saVertical;
  const std::int32_t Steps = Vertical ? -AAmount : AAmount;
  if (Steps % WheelNotch == 0) {
    ei_device_scroll_discrete(D->Device, Vertical ? 0 : Steps, Vertical ? Steps : 0);
  } else {
    // Compositors drop parts of a wheel step; a smooth scroll keeps them.
    const double Pixels = double(Steps) * ScrollPixelsPerNotch / WheelNotch;
    ei_device_scroll_delta(D->Device, Vertical ? 0.0 : Pixels, Vertical ? Pixels : 0.0);
  }
  ei_device_frame(D->Device, ei_now(FEi));
  return true;
}

void TEisSender::Finish(bool AOk, const QString& AReason) {
  FTimeout.stop();
  FKeyboardGrace.stop();
  TConnected Done = std::move(FDone);
  FDone = nullptr;
  if (Done) Done(AOk, AReason);
}

void TEisSender::Disconnected(const QString& AReason) {
  if (FGone) return;
  FGone = true;
  FConnected = false;
  if (FNotifier) FNotifier->setEnabled(false);
  if (OnChanged) OnChanged();
  if (FDone) {
    Finish(false, AReason);
    return;
  }
  if (OnLost) OnLost(AReason);
}
