#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/TGeometry.h"
#include "platform/TKeyCode.h"
#include "platform/TMouseButton.h"

struct ei;
struct ei_device;
struct ei_event;
class QSocketNotifier;

// A libei sender on a socket of the compositor's EIS server: binds the
// pointer, scroll and keyboard capabilities of the first seat with an
// absolute pointer, and sends absolute motion, buttons, the wheel and keys
// through the devices the server adds, each event in a frame of its own.
// Every device is started before the first event, so that the first goes
// out as promptly as the rest. Driven by the event loop of the thread that
// made it.
class TEisSender : public QObject {
  Q_OBJECT
 public:
  using TConnected = std::function<void(bool AOk, const QString& AReason)>;
  TEisSender();
  ~TEisSender() override;
  TEisSender(const TEisSender&) = delete;
  TEisSender& operator=(const TEisSender&) = delete;

  // Works on a duplicate of AFd (the caller keeps AFd). ADone runs once from
  // the event loop: when an absolute pointer with regions and a device with
  // buttons are resumed, and the keyboard too where the seat has one (or
  // KeyboardGraceMs after the pointer), or on failure (disconnect, no
  // pointer within ATimeoutMs).
  void Connect(int AFd, int ATimeoutMs, TConnected ADone);
  // Ready to send: connected, with resumed devices.
  bool IsReady() const;
  bool IsConnected() const { return FConnected; }
  // The regions of the absolute pointer, as the server announced them.
  const std::vector<TRect>& Regions() const { return FRegions; }
  // False when nothing could be sent (not ready, or outside every region).
  bool MoveTo(TPoint APoint);
  bool Button(TMouseButton AButton, bool APress);
  // False when the desktop gave no keyboard (a portal that grants the
  // pointer alone) or it is paused.
  bool Key(TKeyCode AKey, bool APress);
  // Ready, with a keyboard device resumed.
  bool HasKeyboard() const;
  // AAmount in 1/120 of a notch, positive up or right. Whole notches go as
  // wheel steps, anything finer as a smooth scroll of ScrollPixelsPerNotch.
  bool Scroll(TScrollAxis AAxis, std::int32_t AAmount);
  // How long a seat with a keyboard may keep it back once the pointer is
  // there; after that the pointer alone is used.
  static constexpr int KeyboardGraceMs = 1000;
  // What a notch scrolls by on GNOME and in libinput's wheel emulation.
  static constexpr double ScrollPixelsPerNotch = 10.0;
  // The server went away, or disconnected us, after Connect succeeded.
  std::function<void(const QString& AReason)> OnLost;
  // Readiness or the regions may have changed: after the events at hand,
  // before ADone, and at a disconnect.
  std::function<void()> OnChanged;

 private:
  struct TDevice;
  void Dispatch();
  void Handle(ei_event* AEvent);
  void DeviceAdded(ei_device* ADevice);
  void DeviceRemoved(ei_device* ADevice);
  void DeviceResumed(ei_device* ADevice, bool AResumed);
  void CheckReady();
  void Finish(bool AOk, const QString& AReason);
  void Disconnected(const QString& AReason);
  TDevice* Find(ei_device* ADevice);
  TDevice* MotionDevice();
  TDevice* ButtonDevice();
  TDevice* KeyboardDevice();
  TDevice* ScrollDevice();
  bool Emulate(TDevice* ADevice);

  ei* FEi = nullptr;
  std::unique_ptr<QSocketNotifier> FNotifier;
  QTimer FTimeout;
  QTimer FKeyboardGrace;
  bool FSeatKeyboard = false;  // a seat bound has a keyboard
  TConnected FDone;
  bool FConnected = false;
  bool FGone = false;
  bool FDevicesChanged = false;  // since the last look, in this dispatch
  std::vector<std::unique_ptr<TDevice>> FDevices;
  std::vector<TRect> FRegions;
  std::uint32_t FSequence = 0;
};
