/*
 * Plays the compositor's end of libeis over plain sockets and notes down what clients send. A
 * socket notifier calls Dispatch, which drains the queue into Handle; that sets up clients, seats
 * and devices, and turns input events into records. A client gets its devices only after it binds
 * the seat for absolute pointing, or later through ReleaseDevices if they are held back. FLock
 * covers the records and the connection count, so these can be read from another thread; FClients
 * has no lock and belongs to the server's thread.
 */
#include "eis/TTestEisServer.h"

#include <libeis.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <initializer_list>
#include <stdexcept>

// Holds one reference to the client, one to the seat and one to each device; they are dropped on
// disconnect or in the server's destructor.
struct TTestEisServer::TClient {
  eis_client* Client = nullptr;
  eis_seat* Seat = nullptr;
  std::vector<eis_device*> Devices;
  bool Held = false;  // bound, its devices held back
};

namespace {
std::int64_t NowUs() {
  // The monotonic clock doesn't jump when the wall clock is set. 2 s and 5000000 ns give 2005000.
  timespec T{};
  clock_gettime(CLOCK_MONOTONIC, &T);
  return std::int64_t(T.tv_sec) * 1000000 + T.tv_nsec / 1000;
}

// A virtual device on ASeat with its name and ACaps, not yet added.
eis_device* NewDevice(eis_seat* ASeat, const char* AName,
                      std::initializer_list<eis_device_capability> ACaps) {
  eis_device* Device = eis_seat_new_device(ASeat);
  eis_device_configure_name(Device, AName);
  eis_device_configure_type(Device, EIS_DEVICE_TYPE_VIRTUAL);
  for (eis_device_capability Cap : ACaps) eis_device_configure_capability(Device, Cap);
  return Device;
}

// Offers ADevice to the client, ready for input, and keeps it in ADevices.
void AddDevice(std::vector<eis_device*>& ADevices, eis_device* ADevice) {
  // Capabilities, regions and keymap must be set before the add. A new device starts paused, and
  // the client can't send through it until it is resumed.
  eis_device_add(ADevice);
  eis_device_resume(ADevice);
  ADevices.push_back(ADevice);
}
}  // namespace

TTestEisServer::TTestEisServer(TEisServerConfig AConfig) : FConfig(std::move(AConfig)) {
  FEis = eis_new(this);
  if (!FEis || eis_setup_backend_fd(FEis) != 0) throw std::runtime_error("libeis setup failed");
  // libeis signals all its work through this one descriptor, so the thread needs a running event
  // loop for clients to be served.
  FNotifier = std::make_unique<QSocketNotifier>(eis_get_fd(FEis), QSocketNotifier::Read);
  connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { Dispatch(); });
}

TTestEisServer::~TTestEisServer() {
  // The notifier goes first so that nothing is dispatched during the teardown; the references into
  // the context are dropped before the context itself.
  FNotifier.reset();
  for (auto& C : FClients) {
    RemoveDevices(*C);
    if (C->Seat) eis_seat_unref(C->Seat);
    eis_client_unref(C->Client);
  }
  FClients.clear();
  eis_unref(FEis);
}

// Returns the client's end of a new socket, which the caller then owns, or a negative value on
// failure. The client enters FClients later, when its connect event is handled.
int TTestEisServer::AddClient() { return eis_backend_fd_add_client(FEis); }

void TTestEisServer::DisconnectClients() {
  // The entries stay in FClients until Handle sees the disconnect event, so the loop isn't
  // disturbed.
  for (auto& C : FClients) eis_client_disconnect(C->Client);
}

void TTestEisServer::ReplaceDevices() {
  for (auto& C : FClients) {
    // Clients that have not bound, or whose devices are held back, have nothing to replace and
    // must not get devices this way.
    if (C->Devices.empty()) continue;
    RemoveDevices(*C);
    AddDevices(*C);
  }
}

void TTestEisServer::ReleaseDevices() {
  // Binds that come later get their devices at once too.
  FConfig.HoldDevices = false;
  for (auto& C : FClients)
    if (C->Held) {
      C->Held = false;
      if (C->Devices.empty()) AddDevices(*C);
    }
}

std::vector<TEisRecord> TTestEisServer::Records() const {
  std::lock_guard Lock(FLock);
  return FRecords;
}

std::size_t TTestEisServer::RecordCount() const {
  std::lock_guard Lock(FLock);
  return FRecords.size();
}

TEisRecord TTestEisServer::RecordAt(std::size_t AIndex) const {
  std::lock_guard Lock(FLock);
  // An index past the end throws std::out_of_range.
  return FRecords.at(AIndex);
}

void TTestEisServer::ClearRecords() {
  std::lock_guard Lock(FLock);
  // The connection count is kept, so clients still connected go on being counted after a clear.
  FRecords.clear();
}

int TTestEisServer::ConnectedClients() const {
  std::lock_guard Lock(FLock);
  return FConnected;
}

void TTestEisServer::Record(TEisRecord ARecord) {
  // The time is taken before the lock, so waiting for a reader doesn't delay the stamp.
  ARecord.ReceivedUs = NowUs();
  std::lock_guard Lock(FLock);
  if (ARecord.Kind == TEisRecordKind::rkConnected) ++FConnected;
  if (ARecord.Kind == TEisRecordKind::rkDisconnected) --FConnected;
  FRecords.push_back(std::move(ARecord));
}

TTestEisServer::TClient* TTestEisServer::Find(eis_client* AClient) {
  // Gives null for a client that was turned down or has already gone. The entries are held by
  // unique_ptr, so the result stays valid while FClients grows, until that client is erased.
  for (auto& C : FClients)
    if (C->Client == AClient) return C.get();
  return nullptr;
}

void TTestEisServer::Dispatch() {
  eis_dispatch(FEis);
  while (eis_event* Event = eis_get_event(FEis)) {
    // Handle only borrows the event and what hangs on it; anything kept longer needs a reference
    // of its own.
    Handle(Event);
    eis_event_unref(Event);
  }
}

void TTestEisServer::Handle(eis_event* AEvent) {
  eis_client* Client = eis_event_get_client(AEvent);
  eis_device* Device = eis_event_get_device(AEvent);
  TEisRecord R;
  // Client and seat events carry no device, and the name then stays at its default.
  if (Device) R.Device = eis_device_get_name(Device);
  switch (eis_event_get_type(AEvent)) {
    case EIS_EVENT_CLIENT_CONNECT: {
      // Clients that want to receive input are turned away before they get an entry, so they leave
      // no record either.
      if (!eis_client_is_sender(Client)) {
        eis_client_disconnect(Client);
        return;
      }
      eis_client_connect(Client);
      auto C = std::make_unique<TClient>();
      C->Client = eis_client_ref(Client);
      C->Seat = eis_client_new_seat(Client, "seat0");
      // The seat's capabilities are the offer a client can bind from, and must be complete before
      // eis_seat_add.
      eis_seat_configure_capability(C->Seat, EIS_DEVICE_CAP_POINTER);
      eis_seat_configure_capability(C->Seat, EIS_DEVICE_CAP_POINTER_ABSOLUTE);
      eis_seat_configure_capability(C->Seat, EIS_DEVICE_CAP_BUTTON);
      if (FConfig.Scroll) eis_seat_configure_capability(C->Seat, EIS_DEVICE_CAP_SCROLL);
      if (FConfig.Keyboard) eis_seat_configure_capability(C->Seat, EIS_DEVICE_CAP_KEYBOARD);
      eis_seat_add(C->Seat);
      FClients.push_back(std::move(C));
      R.Kind = TEisRecordKind::rkConnected;
      Record(R);
      return;
    }
    case EIS_EVENT_CLIENT_DISCONNECT:
      for (auto It = FClients.begin(); It != FClients.end(); ++It)
        if ((*It)->Client == Client) {
          RemoveDevices(**It);
          if ((*It)->Seat) eis_seat_unref((*It)->Seat);
          eis_client_unref((*It)->Client);
          // The erase ends the loop, as the iterator is no longer valid. Only listed clients are
          // recorded, so each rkDisconnected follows an rkConnected and the count can't fall below
          // zero.
          FClients.erase(It);
          R.Kind = TEisRecordKind::rkDisconnected;
          Record(R);
          break;
        }
      return;
    case EIS_EVENT_SEAT_BIND:
      if (TClient* C = Find(Client)) {
        // Absolute pointing alone decides: binding without it takes all devices away, the keyboard
        // included. A repeated bind with it adds nothing while devices are there.
        if (eis_event_seat_has_capability(AEvent, EIS_DEVICE_CAP_POINTER_ABSOLUTE)) {
          if (FConfig.HoldDevices)
            C->Held = true;
          else if (C->Devices.empty())
            AddDevices(*C);
        } else {
          C->Held = false;
          RemoveDevices(*C);
        }
      }
      return;
    case EIS_EVENT_DEVICE_CLOSED:
      if (TClient* C = Find(Client))
        for (auto It = C->Devices.begin(); It != C->Devices.end(); ++It)
          if (*It == Device) {
            // The client gave up this one device; the others stay. ReplaceDevices would bring back
            // the full set as long as one remains.
            eis_device_remove(*It);
            eis_device_unref(*It);
            C->Devices.erase(It);
            break;
          }
      return;
    case EIS_EVENT_DEVICE_START_EMULATING:
      R.Kind = TEisRecordKind::rkStartEmulating;
      break;
    case EIS_EVENT_DEVICE_STOP_EMULATING:
      R.Kind = TEisRecordKind::rkStopEmulating;
      break;
    case EIS_EVENT_POINTER_MOTION_ABSOLUTE:
      R.Kind = TEisRecordKind::rkMotionAbsolute;
      R.X = eis_event_pointer_get_absolute_x(AEvent);
      R.Y = eis_event_pointer_get_absolute_y(AEvent);
      break;
    case EIS_EVENT_POINTER_MOTION:
      R.Kind = TEisRecordKind::rkMotionRelative;
      R.X = eis_event_pointer_get_dx(AEvent);
      R.Y = eis_event_pointer_get_dy(AEvent);
      break;
    case EIS_EVENT_BUTTON_BUTTON:
      R.Kind = TEisRecordKind::rkButton;
      R.Button = eis_event_button_get_button(AEvent);
      R.Press = eis_event_button_get_is_press(AEvent);
      break;
    case EIS_EVENT_FRAME:
      R.Kind = TEisRecordKind::rkFrame;
      break;
    case EIS_EVENT_KEYBOARD_KEY:
      R.Kind = TEisRecordKind::rkKey;
      // Button holds the key code for rkKey, so readers must look at Kind first.
      R.Button = eis_event_keyboard_get_key(AEvent);
      R.Press = eis_event_keyboard_get_key_is_press(AEvent);
      break;
    case EIS_EVENT_SCROLL_DISCRETE:
      R.Kind = TEisRecordKind::rkScrollDiscrete;
      R.DiscreteX = eis_event_scroll_get_discrete_dx(AEvent);
      R.DiscreteY = eis_event_scroll_get_discrete_dy(AEvent);
      break;
    case EIS_EVENT_SCROLL_DELTA:
      R.Kind = TEisRecordKind::rkScrollDelta;
      R.X = eis_event_scroll_get_dx(AEvent);
      R.Y = eis_event_scroll_get_dy(AEvent);
      break;
    case EIS_EVENT_SCROLL_STOP:
    case EIS_EVENT_SCROLL_CANCEL:
      R.Kind = TEisRecordKind::rkScrollStop;
      break;
    default:
      // Other events leave no record.
      return;
  }
  Record(std::move(R));
}

void TTestEisServer::AddDevices(TClient& AClient) {
  eis_device* Abs = NewDevice(AClient.Seat, AbsoluteName,
                              {EIS_DEVICE_CAP_POINTER_ABSOLUTE, EIS_DEVICE_CAP_BUTTON});
  if (FConfig.Scroll) eis_device_configure_capability(Abs, EIS_DEVICE_CAP_SCROLL);
  for (const TRect& Rect : FConfig.Regions) {
    eis_region* Region = eis_device_new_region(Abs);
    // Offsets and sizes are unsigned here, so configured regions must not start left of or above
    // 0.
    eis_region_set_offset(Region, std::uint32_t(Rect.Left), std::uint32_t(Rect.Top));
    eis_region_set_size(Region, std::uint32_t(Rect.Width()), std::uint32_t(Rect.Height()));
    eis_region_add(Region);
    eis_region_unref(Region);
  }
  AddDevice(AClient.Devices, Abs);
  if (FConfig.RelativeDevice) {
    eis_device* Rel =
        NewDevice(AClient.Seat, RelativeName, {EIS_DEVICE_CAP_POINTER, EIS_DEVICE_CAP_BUTTON});
    if (FConfig.Scroll) eis_device_configure_capability(Rel, EIS_DEVICE_CAP_SCROLL);
    AddDevice(AClient.Devices, Rel);
  }
  // Keyboard puts the capability on the seat, and KeyboardDevice adds the device. With only the
  // first, a client can bind a keyboard that never arrives.
  if (!FConfig.Keyboard || !FConfig.KeyboardDevice) return;
  eis_device* Kbd = NewDevice(AClient.Seat, KeyboardName, {EIS_DEVICE_CAP_KEYBOARD});
  AddKeymap(Kbd);
  AddDevice(AClient.Devices, Kbd);
}

void TTestEisServer::AddKeymap(eis_device* ADevice) {
  // A compositor hands over its layout; the client is free to ignore it.
  static const char Keymap[] =
      "xkb_keymap { xkb_keycodes { include \"evdev\" }; xkb_types { include \"complete\" }; "
      "xkb_compat { include \"complete\" }; xkb_symbols { include \"pc+us\" }; };";
  // The keymap travels as a file descriptor, and its size includes the closing null byte. If any
  // step fails, the keyboard is still added, only without a keymap.
  const int Fd = memfd_create("test-keymap", MFD_CLOEXEC);
  if (Fd < 0) return;
  if (write(Fd, Keymap, sizeof Keymap) == ssize_t(sizeof Keymap)) {
    if (eis_keymap* Map = eis_device_new_keymap(ADevice, EIS_KEYMAP_TYPE_XKB, Fd, sizeof Keymap)) {
      eis_keymap_add(Map);
      eis_keymap_unref(Map);
    }
  }
  close(Fd);
}

void TTestEisServer::RemoveDevices(TClient& AClient) {
  for (eis_device* D : AClient.Devices) {
    eis_device_remove(D);
    eis_device_unref(D);
  }
  // An empty list is what lets a later bind or ReleaseDevices add devices again.
  AClient.Devices.clear();
}
