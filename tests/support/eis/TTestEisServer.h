#pragma once
#include <QObject>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/TGeometry.h"

struct eis;
struct eis_client;
struct eis_device;
struct eis_event;
struct eis_seat;
class QSocketNotifier;

enum class TEisRecordKind : std::uint8_t {
  rkConnected,
  rkDisconnected,
  rkStartEmulating,
  rkStopEmulating,
  rkMotionAbsolute,
  rkMotionRelative,
  rkButton,
  rkFrame,
  rkKey,
  rkScrollDiscrete,
  rkScrollDelta,
  rkScrollStop,
};

// One thing the server received, with the time it was read (CLOCK_MONOTONIC µs).
struct TEisRecord {
  TEisRecordKind Kind = TEisRecordKind::rkFrame;
  std::string Device;   // the device's name, empty for client events
  double X = 0, Y = 0;  // absolute position or relative delta
  std::uint32_t Button = 0;  // or the key
  bool Press = false;
  // Discrete amounts (1/120 of a notch) or deltas in X and Y above.
  std::int32_t DiscreteX = 0, DiscreteY = 0;
  std::int64_t ReceivedUs = 0;
};

struct TEisServerConfig {
  // Regions of the absolute pointer; offsets are unsigned in libei.
  std::vector<TRect> Regions{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  // GNOME and KDE add a relative pointer beside the absolute one.
  bool RelativeDevice = true;
  // A slow compositor: devices come only at ReleaseDevices.
  bool HoldDevices = false;
  // The wheel on both pointers, as GNOME and KDE give it.
  bool Scroll = true;
  // A keyboard of its own with a keymap, as GNOME and KDE give it where the
  // portal granted one; false: a session with the pointer alone.
  bool Keyboard = true;
  // False: the seat names a keyboard but none ever comes.
  bool KeyboardDevice = true;
};

// An EIS server of our own on libeis, offering one seat with an absolute
// (and a relative) pointer and a keyboard, and recording every event its
// clients send.
// Lives on the thread that made it; Records may be read from any thread.
class TTestEisServer : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* AbsoluteName = "test absolute pointer";
  static constexpr const char* RelativeName = "test relative pointer";
  static constexpr const char* KeyboardName = "test keyboard";
  explicit TTestEisServer(TEisServerConfig AConfig = {});
  ~TTestEisServer() override;
  TTestEisServer(const TTestEisServer&) = delete;
  TTestEisServer& operator=(const TTestEisServer&) = delete;

  // A connected socket for a new client (ConnectToEIS); the caller owns it.
  int AddClient();
  // Drops every client, as a compositor that goes away.
  void DisconnectClients();
  // Removes the clients' devices and adds fresh ones in their place.
  void ReplaceDevices();
  // Gives the clients held back by HoldDevices their devices, and every
  // later client at once.
  void ReleaseDevices();

  std::vector<TEisRecord> Records() const;
  std::size_t RecordCount() const;
  TEisRecord RecordAt(std::size_t AIndex) const;
  void ClearRecords();
  int ConnectedClients() const;

 private:
  struct TClient;
  void Dispatch();
  void Handle(eis_event* AEvent);
  void AddDevices(TClient& AClient);
  void RemoveDevices(TClient& AClient);
  void AddKeymap(eis_device* ADevice);
  TClient* Find(eis_client* AClient);
  void Record(TEisRecord ARecord);

  TEisServerConfig FConfig;
  eis* FEis = nullptr;
  std::unique_ptr<QSocketNotifier> FNotifier;
  std::vector<std::unique_ptr<TClient>> FClients;
  mutable std::mutex FLock;
  std::vector<TEisRecord> FRecords;
  int FConnected = 0;
};
