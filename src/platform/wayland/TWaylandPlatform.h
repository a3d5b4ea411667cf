#pragma once
#include <QString>
#include <memory>

#include "platform/TBackend.h"

class TWaylandConnection;
class TWaylandInputSink;
class TWaylandScreenMetrics;

// Whether the Wayland display of $WAYLAND_DISPLAY offers what the Wayland
// backend needs: a seat and the wlroots virtual pointer. AWhy says what was
// found or what is missing, in one line for the user. Needs no Qt
// application; leaves no virtual pointer behind.
bool WaylandVirtualPointerAvailable(QString& AWhy);

// The Wayland backend: input injection on a virtual pointer and screen
// metrics from the output layout. Opened only when it is the input backend
// chosen; null (AWhy empty) otherwise.
std::unique_ptr<TBackend> OpenWaylandBackend(const TBackendRequest& ARequest, QString& AWhy);

// The Wayland services of the program: input injection on a virtual pointer
// and screen metrics from the output layout. Hotkeys, the mouse hook, key
// names, placement and the pointer have no wlroots protocol: where XWayland
// is there they come from X11, else from the stand-ins.
class TWaylandPlatform : public TBackend {
 public:
  // ADisplayName empty: $WAYLAND_DISPLAY. Null with AError set when the
  // compositor cannot be reached or has no virtual pointer.
  static std::unique_ptr<TWaylandPlatform> Open(QString& AError,
                                                const QString& ADisplayName = QString());
  ~TWaylandPlatform() override;
  TWaylandPlatform(const TWaylandPlatform&) = delete;
  TWaylandPlatform& operator=(const TWaylandPlatform&) = delete;

  TInputSink& Input();
  TScreenMetrics& Screens();
  TBackendServices Services() override;
  // Another input connection with a virtual pointer of its own, for a
  // thread that sends input of its own (a session runner). Null with AError
  // set when it cannot open.
  std::unique_ptr<TInputSink> OpenInput(QString& AError) const;
  // Reads the compositor's events from the Qt event loop, so the layout
  // follows output changes while the program idles.
  void WatchFromEventLoop();
  // Sessions tick on a thread of their own, on OpenInput's connection;
  // false (the window's thread ticks them) when it cannot open.
  bool TickOnThreadOfItsOwn(QString& AWhy);

 private:
  TWaylandPlatform();
  QString FDisplayName;
  std::unique_ptr<TWaylandConnection> FConnection;
  std::unique_ptr<TWaylandInputSink> FInput;
  std::unique_ptr<TWaylandScreenMetrics> FScreens;
  std::unique_ptr<TSessionRunner> FRunner;  // goes first, with its connection
};
