/*
 * Builds the Windows services and hands them out through the backend interface. The platform owns
 * each service; the accessors and Services() lend references and pointers that die with it. One
 * TWin32OwnModifiers links the input sink to the hotkeys.
 */
#include "platform/win32/TWin32Platform.h"

#include "platform/win32/TWin32Hotkeys.h"
#include "platform/win32/TWin32InputSink.h"
#include "platform/win32/TWin32KeyNames.h"
#include "platform/win32/TWin32MouseHook.h"
#include "platform/win32/TWin32OwnModifiers.h"
#include "platform/win32/TWin32Pointer.h"
#include "platform/win32/TWin32ScreenMetrics.h"
#include "platform/win32/TWin32WindowPlacement.h"

// Members are built in the header's declaration order and destroyed in reverse. FOwnModifiers must
// stay declared first, since the sink and the hotkeys receive its raw pointer.
TWin32Platform::TWin32Platform()
    : FOwnModifiers(std::make_unique<TWin32OwnModifiers>()),
      FInput(std::make_unique<TWin32InputSink>(FOwnModifiers.get())),
      FPointer(std::make_unique<TWin32Pointer>()),
      FScreens(std::make_unique<TWin32ScreenMetrics>()),
      FHotkeys(std::make_unique<TWin32Hotkeys>(FOwnModifiers.get())),
      FKeyNames(std::make_unique<TWin32KeyNames>()),
      FPlacement(std::make_unique<TWin32WindowPlacement>()),
      FMouseHook(std::make_unique<TWin32MouseHook>()) {}

// Defaulted here because unique_ptr needs the complete service types, which the header only
// declares.
TWin32Platform::~TWin32Platform() = default;

TInputSink& TWin32Platform::Input() { return *FInput; }
TPointer& TWin32Platform::Pointer() { return *FPointer; }
TScreenMetrics& TWin32Platform::Screens() { return *FScreens; }
THotkeys& TWin32Platform::Hotkeys() { return *FHotkeys; }
TKeyNames& TWin32Platform::KeyNames() { return *FKeyNames; }
TWindowPlacement& TWin32Platform::Placement() { return *FPlacement; }
TMouseHook& TWin32Platform::MouseHook() { return *FMouseHook; }

TBackendServices TWin32Platform::Services() {
  TBackendServices S;
  S.Input = &Input();
  S.Pointer = &Pointer();
  S.Screens = &Screens();
  S.Hotkeys = &Hotkeys();
  S.KeyNames = &KeyNames();
  S.Placement = &Placement();
  S.MouseHook = &MouseHook();
  return S;
}

// Both parameters are ignored, so the reason string stays as the caller passed it.
std::unique_ptr<TBackend> OpenWin32Backend(const TBackendRequest&, QString&) {
  return std::make_unique<TWin32Platform>();
}
