#pragma once
#include <atomic>
#include <string>
#include <thread>

struct wl_display;

// A Wayland server that offers a seat and nothing else, on a socket of its
// own, served from a thread: a compositor without the virtual pointer, which
// sway cannot be made into.
class TWlBareCompositor {
 public:
  TWlBareCompositor();
  ~TWlBareCompositor();
  TWlBareCompositor(const TWlBareCompositor&) = delete;
  TWlBareCompositor& operator=(const TWlBareCompositor&) = delete;

  bool IsRunning() const { return FDisplay != nullptr; }
  // An absolute path: libwayland takes it as a display name.
  const std::string& SocketPath() const { return FSocketPath; }

 private:
  wl_display* FDisplay = nullptr;
  std::string FDir;
  std::string FSocketPath;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};
