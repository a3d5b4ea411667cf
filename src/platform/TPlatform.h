#pragma once
#include "platform/TBackendKind.h"
#include "platform/TClock.h"
#include "platform/TDialogs.h"
#include "platform/THotkeyStatus.h"
#include "platform/THotkeys.h"
#include "platform/TInputAccess.h"
#include "platform/TInputSink.h"
#include "platform/TKeyNames.h"
#include "platform/TMouseHook.h"
#include "platform/TPointer.h"
#include "platform/TScreenMetrics.h"
#include "platform/TSessionRunner.h"
#include "platform/TShell.h"
#include "platform/TUserStore.h"
#include "platform/TWindowPlacement.h"

// Every OS service the window uses, built once in main (or by a test).
struct TPlatform {
  TInputSink& Input;
  TPointer& Pointer;
  TScreenMetrics& Screens;
  THotkeys& Hotkeys;
  TKeyNames& KeyNames;
  TClock& Clock;
  TWindowPlacement& Placement;
  TUserStore& UserStore;
  TDialogs& Dialogs;
  TShell& Shell;
  TMouseHook& MouseHook;
  TInputBackend InputBackend = TInputBackend::ibX11;
  TX11Reach X11Reach = TX11Reach::xrWholeDesktop;
  // Where click sessions and macro playback tick. The assembly always gives
  // one (the window's thread where the backend has no thread of its own);
  // null only in a platform built by hand: on Clock's timers and Input.
  TSessionRunner* Runner = nullptr;
  // Capabilities, beside the service they belong to; null where it has none.
  // Input's consent (the desktop must allow input first):
  TInputAccess* Access = nullptr;
  // Hotkeys' binding, where the desktop assigns the keys:
  THotkeyStatus* HotkeyStatus = nullptr;
  // The libei backend (GNOME, KDE), a part of its own on Linux, is not
  // installed: the About box says so beside the backend in use.
  bool EisMissing = false;
};
