#pragma once
#include <memory>
#include <string>
#include <vector>

// Sends key events with XTest from a test, on a connection of its own, as a
// user at the keyboard would. Keys are named by their keysym names
// ("s", "Control_L", "Num_Lock", "F5").
class TXKeyboard {
 public:
  explicit TXKeyboard(const std::string& ADisplay);
  ~TXKeyboard();
  TXKeyboard(const TXKeyboard&) = delete;
  TXKeyboard& operator=(const TXKeyboard&) = delete;

  bool IsOpen() const;
  // False when the keymap has no key for the name.
  bool Press(const std::string& AKey);
  bool Release(const std::string& AKey);
  // Presses the modifiers, presses and releases the key, releases the
  // modifiers in reverse order; synced with the server.
  bool Tap(const std::string& AKey, const std::vector<std::string>& AModifiers = {});
  // Holds the key down with the modifiers for AHoldMs, letting the server's
  // own auto-repeat run, then releases everything.
  bool Hold(const std::string& AKey, const std::vector<std::string>& AModifiers, int AHoldMs);
  // Presses the key ARepeats more times while it is already down (what a
  // keyboard driver does when it repeats a key itself), then releases it.
  bool PressRepeatedly(const std::string& AKey, const std::vector<std::string>& AModifiers,
                       int ARepeats, int AGapMs);
  // Taps the lock key (Caps_Lock, Num_Lock, Scroll_Lock) until its lock
  // state is AOn; false when the state does not follow.
  bool SetLock(const std::string& ALockKey, bool AOn);
  // The locked modifier mask (XKB), e.g. to check that NumLock is on.
  unsigned LockedModifiers();
  // Whether the server repeats held keys (Xvfb: after about 660 ms, then
  // every 40 ms, as release/press pairs with equal time stamps).
  bool AutoRepeatOn();
  // Switches the server's auto-repeat for every key (a server-wide setting).
  void SetAutoRepeat(bool AOn);
  // The X keycodes the server holds down now, whoever pressed them.
  std::vector<int> KeysDown();
  // The X keycode of a key symbol's name; 0 when the keymap has none.
  int KeycodeOf(const std::string& AKey);
  void Sync();

  // Acts as another client holding a key combination: grabs AKey on the
  // root with the modifiers named ("Shift", "Lock", "Control", "Mod1" to
  // "Mod5"); false when the server refuses. The grab ends with this object.
  bool GrabAsOtherClient(const std::string& AKey, const std::vector<std::string>& AModifiers);
  // Moves the key's symbols to a key code that has none, as a keyboard
  // layout change would; returns the new key code, 0 on failure. Look keys
  // up again with a new TXKeyboard afterwards (this one keeps its old map).
  int MoveKeyToFreeKeycode(const std::string& AKey);

 private:
  bool Send(const std::string& AKey, bool APress);
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
