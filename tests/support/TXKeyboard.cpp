/*
 * Turns keysym names into keycodes and sends them to an X server as XTest events, over a
 * connection that belongs to the object. Press and Release go through Send, and Tap, Hold and
 * PressRepeatedly are built from those two. Other methods read or change the server's own keyboard
 * state: locks, auto-repeat, grabs and the keymap. Without an open display the methods do nothing
 * and return false, 0 or an empty list.
 */
#include "support/TXKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>
#include <vector>

struct TXKeyboard::TImpl {
  Display* Dpy = nullptr;
};

namespace {
void SleepMs(int AMs) { std::this_thread::sleep_for(std::chrono::milliseconds(AMs)); }
}  // namespace

TXKeyboard::TXKeyboard(const std::string& ADisplay) : F(std::make_unique<TImpl>()) {
  F->Dpy = XOpenDisplay(ADisplay.c_str());
  if (!F->Dpy) return;
  int Event, Error, Major, Minor;
  int Opcode, XkbEvent, XkbError, XkbMajor = XkbMajorVersion, XkbMinor = XkbMinorVersion;
  // A server lacking XTest or XKB is treated like one that cannot be reached: Dpy goes back to
  // null and IsOpen is false.
  if (!XTestQueryExtension(F->Dpy, &Event, &Error, &Major, &Minor) ||
      !XkbQueryExtension(F->Dpy, &Opcode, &XkbEvent, &XkbError, &XkbMajor, &XkbMinor)) {
    XCloseDisplay(F->Dpy);
    F->Dpy = nullptr;
  }
}

TXKeyboard::~TXKeyboard() {
  if (F->Dpy) XCloseDisplay(F->Dpy);
}

bool TXKeyboard::IsOpen() const { return F->Dpy != nullptr; }

void TXKeyboard::Sync() {
  if (F->Dpy) XSync(F->Dpy, False);
}

// The keycode names a physical key, not a shift level: on a usual layout "a" and "A" send the same
// key, and a capital needs Shift among the modifiers.
bool TXKeyboard::Send(const std::string& AKey, bool APress) {
  if (!F->Dpy) return false;
  const KeySym Sym = XStringToKeysym(AKey.c_str());
  if (Sym == NoSymbol) return false;
  const KeyCode Code = XKeysymToKeycode(F->Dpy, Sym);
  if (Code == 0) return false;
  XTestFakeKeyEvent(F->Dpy, Code, APress ? True : False, 0);
  // Sends the event without waiting for the server to handle it; callers that need that call Sync.
  XFlush(F->Dpy);
  return true;
}

bool TXKeyboard::Press(const std::string& AKey) { return Send(AKey, true); }
bool TXKeyboard::Release(const std::string& AKey) { return Send(AKey, false); }

bool TXKeyboard::Tap(const std::string& AKey, const std::vector<std::string>& AModifiers) {
  bool Ok = true;
  // The call stands before "&& Ok" so that it is made even after an earlier failure. Otherwise a
  // modifier might stay down for later tests.
  for (const std::string& Mod : AModifiers) Ok = Press(Mod) && Ok;
  Ok = Press(AKey) && Ok;
  Ok = Release(AKey) && Ok;
  for (auto It = AModifiers.rbegin(); It != AModifiers.rend(); ++It) Ok = Release(*It) && Ok;
  Sync();
  return Ok;
}

bool TXKeyboard::Hold(const std::string& AKey, const std::vector<std::string>& AModifiers,
                      int AHoldMs) {
  bool Ok = true;
  for (const std::string& Mod : AModifiers) Ok = Press(Mod) && Ok;
  Ok = Press(AKey) && Ok;
  // Makes sure the server has handled the presses before the hold time starts to count.
  Sync();
  SleepMs(AHoldMs);
  Ok = Release(AKey) && Ok;
  for (auto It = AModifiers.rbegin(); It != AModifiers.rend(); ++It) Ok = Release(*It) && Ok;
  Sync();
  return Ok;
}

bool TXKeyboard::PressRepeatedly(const std::string& AKey,
                                 const std::vector<std::string>& AModifiers, int ARepeats,
                                 int AGapMs) {
  bool Ok = true;
  for (const std::string& Mod : AModifiers) Ok = Press(Mod) && Ok;
  Ok = Press(AKey) && Ok;
  // With ARepeats at 2 the server gets three presses and a single release.
  for (int I = 0; I < ARepeats; ++I) {
    Sync();
    SleepMs(AGapMs);
    Ok = Press(AKey) && Ok;
  }
  Sync();
  Ok = Release(AKey) && Ok;
  for (auto It = AModifiers.rbegin(); It != AModifiers.rend(); ++It) Ok = Release(*It) && Ok;
  Sync();
  return Ok;
}

unsigned TXKeyboard::LockedModifiers() {
  if (!F->Dpy) return 0;
  XkbStateRec State{};
  if (XkbGetState(F->Dpy, XkbUseCoreKbd, &State) != Success) return 0;
  return State.locked_mods;
}

// Reads the lock state before each tap, so a lock that is already right is left alone. A key that
// sets no modifier gives false, because its state could not be seen in LockedModifiers.
bool TXKeyboard::SetLock(const std::string& ALockKey, bool AOn) {
  if (!F->Dpy) return false;
  const KeySym Sym = XStringToKeysym(ALockKey.c_str());
  const KeyCode Code = Sym == NoSymbol ? 0 : XKeysymToKeycode(F->Dpy, Sym);
  if (Code == 0) return false;
  // The modifier the lock key sets, found in the modifier map.
  unsigned Mask = 0;
  // The map has eight rows, one for each modifier, of max_keypermod keycodes. With 4 in a row, a
  // match at index 17 is in row 4, which is Mod2, and gives the mask 16.
  XModifierKeymap* Map = XGetModifierMapping(F->Dpy);
  for (int Mod = 0; Mod < 8; ++Mod)
    for (int K = 0; K < Map->max_keypermod; ++K)
      if (Map->modifiermap[Mod * Map->max_keypermod + K] == Code) Mask |= 1u << Mod;
  XFreeModifiermap(Map);
  if (Mask == 0) return false;
  for (int Attempt = 0; Attempt < 2; ++Attempt) {
    if (((LockedModifiers() & Mask) != 0) == AOn) return true;
    Tap(ALockKey);
  }
  return ((LockedModifiers() & Mask) != 0) == AOn;
}

bool TXKeyboard::AutoRepeatOn() {
  if (!F->Dpy) return false;
  XKeyboardState State{};
  XGetKeyboardControl(F->Dpy, &State);
  return State.global_auto_repeat == AutoRepeatModeOn;
}

void TXKeyboard::SetAutoRepeat(bool AOn) {
  if (!F->Dpy) return;
  if (AOn)
    XAutoRepeatOn(F->Dpy);
  else
    XAutoRepeatOff(F->Dpy);
  // Waits for the server, so that keys sent afterwards, also by other clients, meet the new
  // setting.
  XSync(F->Dpy, False);
}

std::vector<int> TXKeyboard::KeysDown() {
  std::vector<int> Down;
  if (!F->Dpy) return Down;
  // One bit for each of 256 keycodes: bit 6 of byte 4 is keycode 38.
  char Map[32] = {};
  XQueryKeymap(F->Dpy, Map);
  for (int Code = 0; Code < 256; ++Code)
    if (Map[Code / 8] & (1 << (Code % 8))) Down.push_back(Code);
  return Down;
}

int TXKeyboard::KeycodeOf(const std::string& AKey) {
  if (!F->Dpy) return 0;
  const KeySym Sym = XStringToKeysym(AKey.c_str());
  return Sym == NoSymbol ? 0 : XKeysymToKeycode(F->Dpy, Sym);
}

bool TXKeyboard::GrabAsOtherClient(const std::string& AKey,
                                   const std::vector<std::string>& AModifiers) {
  if (!F->Dpy) return false;
  const KeySym Sym = XStringToKeysym(AKey.c_str());
  const KeyCode Code = Sym == NoSymbol ? 0 : XKeysymToKeycode(F->Dpy, Sym);
  if (Code == 0) return false;
  static const struct {
    const char* Name;
    unsigned Mask;
  } Masks[] = {{"Shift", ShiftMask}, {"Lock", LockMask}, {"Control", ControlMask},
               {"Mod1", Mod1Mask},   {"Mod2", Mod2Mask}, {"Mod3", Mod3Mask},
               {"Mod4", Mod4Mask},   {"Mod5", Mod5Mask}};
  unsigned Mods = 0;
  // A name that is not in the table adds no modifier and raises no error.
  for (const std::string& Name : AModifiers)
    for (const auto& M : Masks)
      if (Name == M.Name) Mods |= M.Mask;
  // Static because a lambda with captures cannot serve as an Xlib error handler.
  static bool Failed;
  Failed = false;
  // Flushes out errors of earlier requests, so that they reach the old handler and are not taken
  // for a refused grab.
  XSync(F->Dpy, False);
  auto* Old = XSetErrorHandler([](Display*, XErrorEvent*) -> int {
    Failed = true;
    return 0;
  });
  XGrabKey(F->Dpy, Code, Mods, DefaultRootWindow(F->Dpy), False, GrabModeAsync, GrabModeAsync);
  // Errors arrive asynchronously; without this wait the refusal could come after the old handler
  // is back.
  XSync(F->Dpy, False);
  XSetErrorHandler(Old);
  return !Failed;
}

int TXKeyboard::MoveKeyToFreeKeycode(const std::string& AKey) {
  if (!F->Dpy) return 0;
  const KeySym Sym = XStringToKeysym(AKey.c_str());
  const KeyCode Old = Sym == NoSymbol ? 0 : XKeysymToKeycode(F->Dpy, Sym);
  if (Old == 0) return 0;
  int Min = 0, Max = 0, PerCode = 0;
  XDisplayKeycodes(F->Dpy, &Min, &Max);
  KeySym* Map = XGetKeyboardMapping(F->Dpy, static_cast<KeyCode>(Min), Max - Min + 1, &PerCode);
  if (!Map) return 0;
  int Free = 0;
  // Searches from the highest keycode down for one whose columns are all empty.
  for (int Code = Max; Code >= Min && Free == 0; --Code) {
    bool Empty = true;
    for (int I = 0; I < PerCode; ++I)
      if (Map[(Code - Min) * PerCode + I] != NoSymbol) Empty = false;
    if (Empty) Free = Code;
  }
  if (Free != 0) {
    // Copies the key's whole row, all shift levels included. With Min 8, PerCode 7 and keycode 38
    // it covers entries 210 to 216.
    std::vector<KeySym> Syms(Map + (Old - Min) * PerCode, Map + (Old - Min + 1) * PerCode);
    std::vector<KeySym> Blank(PerCode, NoSymbol);
    XChangeKeyboardMapping(F->Dpy, Free, PerCode, Syms.data(), 1);
    XChangeKeyboardMapping(F->Dpy, Old, PerCode, Blank.data(), 1);
    XSync(F->Dpy, False);
  }
  XFree(Map);
  return Free;
}
