/*
 * Serves a seat without devices from a thread, on a socket in a temporary folder. The constructor
 * sets up the socket, display and global before the thread starts; from then on the thread alone
 * runs the event loop, until the destructor sets FStop and joins it. FDisplay is null after a
 * failed setup, which is what IsRunning tests.
 */
#include "support/wayland/TWlBareCompositor.h"

#include <wayland-server.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

void NoPointer(wl_client*, wl_resource*, std::uint32_t) {}
void Release(wl_client*, wl_resource* AResource) { wl_resource_destroy(AResource); }

const struct wl_seat_interface SeatRequests = {NoPointer, NoPointer, NoPointer, Release};

void BindSeat(wl_client* AClient, void*, std::uint32_t AVersion, std::uint32_t AId) {
  wl_resource* Seat =
      wl_resource_create(AClient, &wl_seat_interface, static_cast<int>(AVersion), AId);
  if (!Seat) {
    wl_client_post_no_memory(AClient);
    return;
  }
  wl_resource_set_implementation(Seat, &SeatRequests, nullptr, nullptr);
  // Capabilities of 0 tell the client that the seat has no pointer, keyboard or touch.
  wl_seat_send_capabilities(Seat, 0);
}

}  // namespace

TWlBareCompositor::TWlBareCompositor() {
  char Template[] = "/tmp/kivo-bare-wl-XXXXXX";
  if (!mkdtemp(Template)) return;
  FDir = Template;
  FSocketPath = FDir + "/wayland-bare";
  const int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  std::strncpy(Address.sun_path, FSocketPath.c_str(), sizeof Address.sun_path - 1);
  if (Fd < 0 || bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0 ||
      listen(Fd, 16) != 0) {
    if (Fd >= 0) close(Fd);
    return;
  }
  FDisplay = wl_display_create();
  // On success the display owns Fd and closes it when destroyed; only on failure is it closed by
  // hand.
  if (wl_display_add_socket_fd(FDisplay, Fd) != 0) {
    close(Fd);
    wl_display_destroy(FDisplay);
    FDisplay = nullptr;
    return;
  }
  wl_global_create(FDisplay, &wl_seat_interface, 5, nullptr, BindSeat);
  FThread = std::thread([this] {
    wl_event_loop* Loop = wl_display_get_event_loop(FDisplay);
    while (!FStop) {
      // The 20 ms limit lets the loop notice FStop even when no client sends anything.
      wl_event_loop_dispatch(Loop, 20);
      wl_display_flush_clients(FDisplay);
    }
  });
}

TWlBareCompositor::~TWlBareCompositor() {
  FStop = true;
  if (FThread.joinable()) FThread.join();
  // The join has to come first, since the thread uses the display until it ends.
  if (FDisplay) wl_display_destroy(FDisplay);
  if (!FDir.empty()) {
    std::error_code Ec;
    std::filesystem::remove_all(FDir, Ec);
  }
}
