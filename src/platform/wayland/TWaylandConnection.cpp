/*
 * Opens a display, binds the globals it announces and moves events in and requests out until the
 * connection ends or breaks. Open connects and hands over to Setup, whose round trips run the
 * registry callbacks that fill the seat, manager and output state. Later reads pass through
 * Roundtrip or ReadAndDispatch, and queued requests leave through Flush. FBroken ties these
 * together: once set it is never cleared, and each of them then returns false without touching the
 * socket.
 */
#include "platform/wayland/TWaylandConnection.h"

#include <wayland-client.h>

#include <poll.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/linux/TDisplayLoss.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

// A compositor that reads nothing for this long is taken as hung: better to
// stop sending than to freeze the caller for good.
constexpr int FlushStallMs = 5000;

// Versions whose events our listeners handle.
constexpr std::uint32_t SeatVersion = 5;
constexpr std::uint32_t OutputVersion = 4;
constexpr std::uint32_t XdgOutputVersion = 3;
constexpr std::uint32_t PointerManagerVersion = 2;
constexpr std::uint32_t KeyboardManagerVersion = 1;

// Steady time, so a change of the wall clock cannot stretch or cut a deadline.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::unique_ptr<TWaylandConnection> TWaylandConnection::Open(const QString& ADisplayName,
                                                             QString& AError) {
  const QByteArray Name = ADisplayName.toLocal8Bit();
  // Used for messages only; libwayland gets null for an empty name and does its own lookup.
  const QString Shown = !ADisplayName.isEmpty() ? ADisplayName
                        : qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                            ? qEnvironmentVariable("WAYLAND_DISPLAY")
                            : QStringLiteral("wayland-0");
  wl_display* Display = wl_display_connect(Name.isEmpty() ? nullptr : Name.constData());
  if (!Display) {
    // Saved at once, since building the message may overwrite errno.
    const int Error = errno;
    AError = QStringLiteral("cannot connect to the Wayland display \"%1\": %2")
                 .arg(Shown, QString::fromLocal8Bit(std::strerror(Error)));
    // A name without a leading slash is looked up inside XDG_RUNTIME_DIR, so the hint would
    // mislead for an absolute path.
    if (!Shown.startsWith('/') && !qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
      AError += QStringLiteral(" (XDG_RUNTIME_DIR is not set)");
    return nullptr;
  }
  // The object owns Display from here, so a failed Setup still disconnects through the destructor.
  std::unique_ptr<TWaylandConnection> Connection(new TWaylandConnection(Display, Shown));
  if (!Connection->Setup(AError)) return nullptr;
  return Connection;
}

TWaylandConnection::TWaylandConnection(wl_display* ADisplay, const QString& AName)
    : FDisplay(ADisplay), FName(AName) {}

// Every proxy must go before wl_display_disconnect, and the notifier before the descriptor it
// watches is closed.
TWaylandConnection::~TWaylandConnection() {
  FNotifier.reset();
  FOutputs.Clear();
  if (FXdgOutputManager) zxdg_output_manager_v1_destroy(FXdgOutputManager);
  if (FPointerManager) zwlr_virtual_pointer_manager_v1_destroy(FPointerManager);
  // The manager has no destructor request: only our proxy goes.
  if (FKeyboardManager) zwp_virtual_keyboard_manager_v1_destroy(FKeyboardManager);
  if (FSeat) {
    // The release request exists only from seat version 5; on an older seat just the proxy can be
    // dropped.
    if (wl_seat_get_version(FSeat) >= WL_SEAT_RELEASE_SINCE_VERSION)
      wl_seat_release(FSeat);
    else
      wl_seat_destroy(FSeat);
  }
  if (FRegistry) wl_registry_destroy(FRegistry);
  // The destroy calls above only queue their requests; this sends them before the socket closes.
  if (!FBroken) Flush();
  wl_display_disconnect(FDisplay);
}

bool TWaylandConnection::Setup(QString& AError) {
  // Static because libwayland keeps the pointer to the listener, not a copy.
  static const wl_registry_listener Listener = {&TWaylandConnection::HandleGlobal,
                                                &TWaylandConnection::HandleGlobalRemove};
  FRegistry = wl_display_get_registry(FDisplay);
  wl_registry_add_listener(FRegistry, &Listener, this);
  // The first round trip brings the globals, the second what the objects
  // bound in the first one say of themselves (seat capabilities, outputs).
  if (!Roundtrip() || !Roundtrip()) {
    AError = QStringLiteral("the Wayland display \"%1\" closed the connection").arg(FName);
    return false;
  }
  return true;
}

// libwayland calls back through plain C functions; AData is the this pointer given to
// add_listener.
void TWaylandConnection::HandleGlobal(void* AData, wl_registry*, std::uint32_t AName,
                                      const char* AInterface, std::uint32_t AVersion) {
  static_cast<TWaylandConnection*>(AData)->OnGlobal(AName, AInterface, AVersion);
}

void TWaylandConnection::HandleGlobalRemove(void* AData, wl_registry*, std::uint32_t AName) {
  static_cast<TWaylandConnection*>(AData)->OnGlobalRemove(AName);
}

void TWaylandConnection::HandleSeatCapabilities(void* AData, wl_seat*,
                                                std::uint32_t ACapabilities) {
  static_cast<TWaylandConnection*>(AData)->FSeatCapabilities = ACapabilities;
}

// Seats of version 2 and up send their name, and libwayland aborts on an event whose listener
// entry is null, so this must exist.
void TWaylandConnection::HandleSeatName(void*, wl_seat*, const char*) {}

void TWaylandConnection::OnGlobal(std::uint32_t AName, const char* AInterface,
                                  std::uint32_t AVersion) {
  const auto Bind = [&](const wl_interface* AType, std::uint32_t AWanted) {
    // Asking for more than the compositor offers is a protocol error. A seat offered at 7 is bound
    // at 5, one offered at 3 stays at 3.
    return wl_registry_bind(FRegistry, AName, AType, std::min(AVersion, AWanted));
  };
  if (std::strcmp(AInterface, wl_seat_interface.name) == 0) {
    // Virtual pointers join one seat; the first is the default one.
    if (FSeat) return;
    static const wl_seat_listener Listener = {&TWaylandConnection::HandleSeatCapabilities,
                                              &TWaylandConnection::HandleSeatName};
    FSeat = static_cast<wl_seat*>(Bind(&wl_seat_interface, SeatVersion));
    // A removal carries only this number, so it is kept to recognise the seat later.
    FSeatGlobal = AName;
    wl_seat_add_listener(FSeat, &Listener, this);
  } else if (std::strcmp(AInterface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    if (FPointerManager) return;
    FPointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        Bind(&zwlr_virtual_pointer_manager_v1_interface, PointerManagerVersion));
    FPointerManagerVersion = std::min(AVersion, PointerManagerVersion);
  } else if (std::strcmp(AInterface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    if (FKeyboardManager) return;
    FKeyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        Bind(&zwp_virtual_keyboard_manager_v1_interface, KeyboardManagerVersion));
  } else if (std::strcmp(AInterface, zxdg_output_manager_v1_interface.name) == 0) {
    if (FXdgOutputManager) return;
    FXdgOutputManager = static_cast<zxdg_output_manager_v1*>(
        Bind(&zxdg_output_manager_v1_interface, XdgOutputVersion));
    // The registry may announce outputs before or after this manager, so the layout is told as
    // soon as it is bound.
    FOutputs.SetXdgOutputManager(FXdgOutputManager);
  } else if (std::strcmp(AInterface, wl_output_interface.name) == 0) {
    FOutputs.Add(AName, static_cast<wl_output*>(Bind(&wl_output_interface, OutputVersion)));
  }
}

void TWaylandConnection::OnGlobalRemove(std::uint32_t AName) {
  if (FOutputs.Remove(AName)) return;
  if (FSeat && AName == FSeatGlobal) {
    // Our virtual pointer went with it; the compositor says nothing more.
    wl_seat_destroy(FSeat);
    // With FSeat null again, OnGlobal binds the next seat that is announced.
    FSeat = nullptr;
    FSeatCapabilities = 0;
  }
}

bool TWaylandConnection::Roundtrip() {
  if (FBroken) return false;
  if (wl_display_roundtrip(FDisplay) < 0) {
    MarkBroken(errno);
    return false;
  }
  return true;
}

// Returns true on a timeout as well; false means the connection is broken. After a successful
// prepare_read, each path must either read or cancel.
bool TWaylandConnection::ReadAndDispatch(int ATimeoutMs) {
  if (FBroken) return false;
  // Events already read (by a round trip, say) come first: prepare_read
  // refuses while any are queued.
  while (wl_display_prepare_read(FDisplay) != 0) {
    if (wl_display_dispatch_pending(FDisplay) < 0) {
      MarkBroken(errno);
      return false;
    }
  }
  // Requests go out before the wait, or the compositor could not answer them.
  if (!Flush()) {
    wl_display_cancel_read(FDisplay);
    return false;
  }
  pollfd Fd{wl_display_get_fd(FDisplay), POLLIN, 0};
  int Ready;
  do {
    Ready = poll(&Fd, 1, ATimeoutMs);
  } while (Ready < 0 && errno == EINTR);
  if (Ready <= 0) {
    wl_display_cancel_read(FDisplay);
    return true;
  }
  // read_events only queues what arrived; dispatch_pending runs the handlers.
  if (wl_display_read_events(FDisplay) < 0 || wl_display_dispatch_pending(FDisplay) < 0) {
    MarkBroken(errno);
    return false;
  }
  return true;
}

bool TWaylandConnection::DispatchUntil(const std::function<bool()>& ADone, int ATimeoutMs) {
  const std::int64_t Deadline = NowMs() + ATimeoutMs;
  for (;;) {
    if (ADone()) return true;
    const std::int64_t Left = Deadline - NowMs();
    // The last step may have met the condition, so it is asked once more. With 3000 ms given and
    // 1200 gone, the next poll waits at most 1800.
    if (Left <= 0 || !ReadAndDispatch(static_cast<int>(Left))) return ADone();
  }
}

// The zero limits only the poll for events; the Flush inside keeps its own time limit.
void TWaylandConnection::TakeInEvents() { ReadAndDispatch(0); }

bool TWaylandConnection::Flush() {
  if (FBroken) return false;
  // One deadline covers the whole call: after waits of 2000 and 2500 ms, 500 remain.
  const std::int64_t Deadline = NowMs() + FlushStallMs;
  for (;;) {
    if (wl_display_flush(FDisplay) >= 0) return true;
    if (errno != EAGAIN) {
      MarkBroken(errno);
      return false;
    }
    // The socket is full: wait until the compositor has read some of it.
    ++FFullSocketWaits;
    pollfd Fd{wl_display_get_fd(FDisplay), POLLOUT, 0};
    const std::int64_t Left = Deadline - NowMs();
    if (Left <= 0) {
      qWarning("Wayland: the compositor at %s stopped reading; no more input is sent",
               qPrintable(FName));
      // Set here and not through MarkBroken, which could report the display as lost although the
      // compositor still holds the socket.
      FBroken = true;
      // Otherwise unread data would keep waking the event loop, as ReadAndDispatch no longer
      // reads.
      if (FNotifier) FNotifier->setEnabled(false);
      return false;
    }
    const int Ready = poll(&Fd, 1, static_cast<int>(Left));
    if (Ready < 0 && errno != EINTR) {
      MarkBroken(errno);
      return false;
    }
    if (Ready > 0 && (Fd.revents & (POLLERR | POLLHUP))) {
      MarkBroken(EPIPE);
      return false;
    }
  }
}

void TWaylandConnection::WatchFromEventLoop() {
  if (FNotifier || FBroken || !QCoreApplication::instance()) return;
  FNotifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(FDisplay), QSocketNotifier::Read);
  // Capturing this is sound because the notifier is owned here and destroyed first.
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { TakeInEvents(); });
}

void TWaylandConnection::MarkBroken(int AErrno) {
  // Only the first failure is reported.
  if (FBroken) return;
  FBroken = true;
  if (FNotifier) FNotifier->setEnabled(false);
  // libwayland keeps no error of its own for a write that found the socket
  // closed; the failing call's errno tells then.
  int Error = wl_display_get_error(FDisplay);
  // With neither source giving an error, EPIPE makes it count as a compositor that has gone.
  if (Error == 0) Error = AErrno != 0 ? AErrno : EPIPE;
  if (Error == EPIPE || Error == ECONNRESET) {
    // The compositor has gone: the program ends, with its own line.
    TDisplayLoss::Report(TDisplayServer::dsWayland, FName);
    return;
  }
  // A protocol error: the compositor closed our connection, not its own.
  qWarning("Wayland: lost the connection to %s: %s", qPrintable(FName), std::strerror(Error));
}
