#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/wayland/TWaylandOutputLayout.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zxdg_output_manager_v1;
class QSocketNotifier;

// One libwayland-client connection of our own (never Qt's), with the globals
// the backend uses: the first seat, the virtual pointer and keyboard
// managers and the output layout. Events are read either from the Qt event loop
// (WatchFromEventLoop) or while a caller waits (Roundtrip, DispatchUntil,
// Flush, TakeInEvents), so the state stays current with or without a loop.
// Used from one thread.
class TWaylandConnection {
 public:
  // ADisplayName empty: $WAYLAND_DISPLAY (libwayland's rules); an absolute
  // path names a socket anywhere. Null with AError set when no compositor
  // answers.
  static std::unique_ptr<TWaylandConnection> Open(const QString& ADisplayName, QString& AError);
  ~TWaylandConnection();
  TWaylandConnection(const TWaylandConnection&) = delete;
  TWaylandConnection& operator=(const TWaylandConnection&) = delete;

  wl_display* Display() const { return FDisplay; }
  // The name the user would recognise, for messages.
  const QString& Name() const { return FName; }
  // Null when the compositor offers none.
  wl_seat* Seat() const { return FSeat; }
  std::uint32_t SeatCapabilities() const { return FSeatCapabilities; }
  zwlr_virtual_pointer_manager_v1* VirtualPointerManager() const { return FPointerManager; }
  std::uint32_t VirtualPointerManagerVersion() const { return FPointerManagerVersion; }
  // Null when the compositor offers no virtual keyboard.
  zwp_virtual_keyboard_manager_v1* VirtualKeyboardManager() const { return FKeyboardManager; }
  const TWaylandOutputLayout& Outputs() const { return FOutputs; }

  // False once the compositor has gone or refused a request; nothing is
  // sent after that.
  bool IsAlive() const { return !FBroken; }
  // Sends what is queued and waits for the compositor's answer to it.
  bool Roundtrip();
  // Reads and handles events until ADone holds or ATimeoutMs passes.
  bool DispatchUntil(const std::function<bool()>& ADone, int ATimeoutMs);
  // Handles whatever events have arrived, without waiting.
  void TakeInEvents();
  // Sends everything queued. When the socket is full, waits for it to drain
  // before returning: libwayland must never be handed more than its own
  // buffer holds, or it stalls for good.
  bool Flush();
  // How often Flush found the socket full and waited (for measurements).
  std::uint64_t FullSocketWaits() const { return FFullSocketWaits; }
  // Reads events from the Qt event loop from now on (needs a
  // QCoreApplication on this thread).
  void WatchFromEventLoop();

 private:
  TWaylandConnection(wl_display* ADisplay, const QString& AName);
  bool Setup(QString& AError);
  bool ReadAndDispatch(int ATimeoutMs);
  // AErrno: the failing call's errno.
  void MarkBroken(int AErrno);
  void OnGlobal(std::uint32_t AName, const char* AInterface, std::uint32_t AVersion);
  void OnGlobalRemove(std::uint32_t AName);
  static void HandleGlobal(void* AData, wl_registry* ARegistry, std::uint32_t AName,
                           const char* AInterface, std::uint32_t AVersion);
  static void HandleGlobalRemove(void* AData, wl_registry* ARegistry, std::uint32_t AName);
  static void HandleSeatCapabilities(void* AData, wl_seat* ASeat, std::uint32_t ACapabilities);
  static void HandleSeatName(void* AData, wl_seat* ASeat, const char* AName);

  wl_display* FDisplay = nullptr;
  QString FName;
  wl_registry* FRegistry = nullptr;
  wl_seat* FSeat = nullptr;
  std::uint32_t FSeatGlobal = 0;
  std::uint32_t FSeatCapabilities = 0;
  zwlr_virtual_pointer_manager_v1* FPointerManager = nullptr;
  std::uint32_t FPointerManagerVersion = 0;
  zwp_virtual_keyboard_manager_v1* FKeyboardManager = nullptr;
  zxdg_output_manager_v1* FXdgOutputManager = nullptr;
  TWaylandOutputLayout FOutputs;
  std::unique_ptr<QSocketNotifier> FNotifier;
  bool FBroken = false;
  std::uint64_t FFullSocketWaits = 0;
};
