#pragma once
#include <memory>

#include "platform/TBackend.h"
#include "platform/TClock.h"
#include "platform/THotkeys.h"
#include "platform/TInputSink.h"
#include "platform/TKeyNames.h"
#include "platform/TMouseHook.h"
#include "platform/TPointer.h"
#include "platform/TScreenMetrics.h"
#include "platform/TShell.h"
#include "platform/TUserStore.h"
#include "platform/TWindowPlacement.h"

class TWin32InputSink;
class TWin32Pointer;
class TWin32ScreenMetrics;
class TWin32Hotkeys;
class TWin32KeyNames;
class TWin32WindowPlacement;
class TWin32MouseHook;
class TWin32OwnModifiers;

// The Windows backend: every service; sessions tick on the window's thread.
// Open it on the user-interface thread once the Qt application exists:
// hotkeys and the mouse hook belong to the thread that creates them and run
// on its event loop.
std::unique_ptr<TBackend> OpenWin32Backend(const TBackendRequest& ARequest, QString& AWhy);

// Every Windows input service of the program.
class TWin32Platform : public TBackend {
 public:
  TWin32Platform();
  ~TWin32Platform() override;
  TWin32Platform(const TWin32Platform&) = delete;
  TWin32Platform& operator=(const TWin32Platform&) = delete;

  TInputSink& Input();
  TPointer& Pointer();
  TScreenMetrics& Screens();
  THotkeys& Hotkeys();
  TKeyNames& KeyNames();
  TWindowPlacement& Placement();
  TMouseHook& MouseHook();
  TBackendServices Services() override;

 private:
  // What the sink holds down, for the hotkeys; it outlives both.
  std::unique_ptr<TWin32OwnModifiers> FOwnModifiers;
  std::unique_ptr<TWin32InputSink> FInput;
  std::unique_ptr<TWin32Pointer> FPointer;
  std::unique_ptr<TWin32ScreenMetrics> FScreens;
  std::unique_ptr<TWin32Hotkeys> FHotkeys;
  std::unique_ptr<TWin32KeyNames> FKeyNames;
  std::unique_ptr<TWin32WindowPlacement> FPlacement;
  std::unique_ptr<TWin32MouseHook> FMouseHook;
};
