#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "platform/TBackendKind.h"
#include "platform/TClock.h"
#include "platform/TDesktopShortcut.h"
#include "platform/THotkeyStatus.h"
#include "platform/THotkeys.h"
#include "platform/TInputAccess.h"
#include "platform/TInputSink.h"
#include "platform/TKeyNames.h"
#include "platform/TMouseHook.h"
#include "platform/TPointer.h"
#include "platform/TScreenMetrics.h"
#include "platform/TSessionRunner.h"
#include "platform/TUserStore.h"
#include "platform/TWindowPlacement.h"

// What start-up asks of every backend folder.
struct TBackendRequest {
  TInputBackend Input = TInputBackend::ibX11;  // the backend chosen to send input
  bool X11Display = false;                     // an X server answers
  TClock& Clock;
  TUserStore& UserStore;
  // The hotkeys as a desktop that assigns keys itself is asked for them.
  std::vector<TDesktopShortcut> Shortcuts;
};

// The services one backend gives; null is a hole that a later backend or a
// stand-in fills. A capability belongs to the service beside it and is
// taken with it.
struct TBackendServices {
  TInputSink* Input = nullptr;
  TInputAccess* Access = nullptr;  // Input needs the desktop's consent
  // Input's own thread, with a connection of its own; null: the window's.
  TSessionRunner* Runner = nullptr;
  TPointer* Pointer = nullptr;
  TScreenMetrics* Screens = nullptr;
  THotkeys* Hotkeys = nullptr;
  THotkeyStatus* HotkeyStatus = nullptr;  // the desktop assigns Hotkeys' keys
  TKeyNames* KeyNames = nullptr;
  TWindowPlacement* Placement = nullptr;
  TMouseHook* MouseHook = nullptr;
};

// An opened backend; it owns the services it gives.
class TBackend {
 public:
  virtual ~TBackend() = default;
  virtual TBackendServices Services() = 0;
  // For services that measure the window frame: the main window.
  virtual void SetReferenceWindow(unsigned long AWindow) { (void)AWindow; }
};

// Each backend folder's one entry. Null with AWhy empty: nothing to give in
// this session (not chosen, not there); null with AWhy: the backend was
// needed and cannot be had, and the program cannot run.
using TBackendOpen = std::unique_ptr<TBackend> (*)(const TBackendRequest& ARequest, QString& AWhy);
