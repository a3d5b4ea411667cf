#pragma once
#include <QString>
#include <memory>

#include "platform/THotkeys.h"
#include "platform/TInputSink.h"
#include "platform/TKeyNames.h"
#include "platform/TMouseHook.h"
#include "platform/TPointer.h"
#include "platform/TScreenMetrics.h"
#include "platform/TWindowPlacement.h"

class TWaylandConnection;
class TWaylandInputSink;
class TWaylandPointer;
class TWaylandScreenMetrics;
class TWaylandHotkeys;
class TWaylandMouseHook;
class TWaylandWindowPlacement;
class TWaylandKeyNames;

// Whether the Wayland display of $WAYLAND_DISPLAY offers what the Wayland
// backend needs: a seat and the wlroots virtual pointer. AWhy says what was
// found or what is missing, in one line for the user. Needs no Qt
// application; leaves no virtual pointer behind.
bool WaylandVirtualPointerAvailable(QString& AWhy);

// The Wayland services of the program: input injection on a virtual pointer,
// screen metrics from the output layout, and a pointer query that always
// fails (see TWaylandPointer). Hotkeys, the mouse hook, key names and window
// placement have no wlroots protocol: where XWayland is there they come from
// X11; the ones here are stand-ins for a session without it, which fail and
// say so.
class TWaylandPlatform {
 public:
  // ADisplayName empty: $WAYLAND_DISPLAY. Null with AError set when the
  // compositor cannot be reached or has no virtual pointer.
  static std::unique_ptr<TWaylandPlatform> Open(QString& AError,
                                                const QString& ADisplayName = QString());
  ~TWaylandPlatform();
  TWaylandPlatform(const TWaylandPlatform&) = delete;
  TWaylandPlatform& operator=(const TWaylandPlatform&) = delete;

  TInputSink& Input();
  TPointer& Pointer();
  TScreenMetrics& Screens();
  THotkeys& Hotkeys();
  TMouseHook& MouseHook();
  TWindowPlacement& Placement();
  TKeyNames& KeyNames();
  // Another input connection with a virtual pointer of its own, for a
  // thread that sends input of its own (a session runner). Null with AError
  // set when it cannot open.
  std::unique_ptr<TInputSink> OpenInput(QString& AError) const;
  // Reads the compositor's events from the Qt event loop, so the layout
  // follows output changes while the program idles.
  void WatchFromEventLoop();

 private:
  TWaylandPlatform();
  QString FDisplayName;
  std::unique_ptr<TWaylandConnection> FConnection;
  std::unique_ptr<TWaylandInputSink> FInput;
  std::unique_ptr<TWaylandPointer> FPointer;
  std::unique_ptr<TWaylandScreenMetrics> FScreens;
  std::unique_ptr<TWaylandHotkeys> FHotkeys;
  std::unique_ptr<TWaylandMouseHook> FMouseHook;
  std::unique_ptr<TWaylandWindowPlacement> FPlacement;
  std::unique_ptr<TWaylandKeyNames> FKeyNames;
};
