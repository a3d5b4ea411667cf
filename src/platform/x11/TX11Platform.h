#pragma once
#include <QString>
#include <memory>

#include "platform/TBackend.h"
#include "platform/TClock.h"
#include "platform/THotkeys.h"
#include "platform/TInputSink.h"
#include "platform/TKeyNames.h"
#include "platform/TMouseHook.h"
#include "platform/TPointer.h"
#include "platform/TScreenMetrics.h"
#include "platform/TWindowPlacement.h"

class TX11Connection;
class TX11InputSink;
class TX11Pointer;
class TX11ScreenMetrics;
class TX11Hotkeys;
class TX11KeyNames;
class TX11WindowPlacement;
class TX11MouseHook;
class TX11OwnModifiers;

// Whether an X display answers, asked before any Qt application exists (Qt
// would abort on its own without one). AError says which display is missing,
// in lower case, to follow a colon.
bool X11DisplayAvailable(QString& AError);

// The X11 backend, where an X server answers (null, AWhy empty, where none
// does). As the input backend it gives every service and a runner that
// ticks on a thread of its own, on an input connection of its own, so
// neither the window's events nor its repaints delay a click; beside
// another input backend (XWayland) it gives hotkeys, the hook, key names and
// placement only. Null with AWhy when the X server cannot be used.
std::unique_ptr<TBackend> OpenX11Backend(const TBackendRequest& ARequest, QString& AWhy);

// Every X11 service of the program, on connections of their own: input
// injection, hotkeys and the mouse hook each have one; pointer, metrics, key
// names and window placement share one for their queries. Needs the Qt
// application (its event loop drives hotkeys and the hook).
class TX11Platform {
 public:
  // ADisplayName empty: $DISPLAY. Null with AError set when a service the
  // program cannot do without (the display, XTEST, the hotkey connection) is
  // missing. The mouse hook puts event times on AClock's tick count.
  static std::unique_ptr<TX11Platform> Open(TClock& AClock, QString& AError,
                                            const QString& ADisplayName = QString());
  ~TX11Platform();
  TX11Platform(const TX11Platform&) = delete;
  TX11Platform& operator=(const TX11Platform&) = delete;

  TInputSink& Input();
  TPointer& Pointer();
  TScreenMetrics& Screens();
  THotkeys& Hotkeys();
  TKeyNames& KeyNames();
  TWindowPlacement& Placement();
  TMouseHook& MouseHook();
  // Another input connection, for a thread that sends input of its own.
  // Null with AError set when it cannot open.
  std::unique_ptr<TInputSink> OpenInput(QString& AError) const;
  // For the caption and frame heights: a top-level window of ours.
  void SetReferenceWindow(unsigned long AWindow);

 private:
  TX11Platform();
  QString FDisplayName;
  std::unique_ptr<TX11Connection> FQueries;
  // What the sinks hold down, for the hotkeys; it outlives both.
  std::unique_ptr<TX11OwnModifiers> FOwnModifiers;
  std::unique_ptr<TX11InputSink> FInput;
  std::unique_ptr<TX11Pointer> FPointer;
  std::unique_ptr<TX11ScreenMetrics> FScreens;
  std::unique_ptr<TX11Hotkeys> FHotkeys;
  std::unique_ptr<TX11KeyNames> FKeyNames;
  std::unique_ptr<TX11WindowPlacement> FPlacement;
  std::unique_ptr<TX11MouseHook> FMouseHook;
};
