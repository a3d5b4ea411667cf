#pragma once
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/TInputSink.h"

class TWaylandConnection;
class TWaylandVirtualKeyboard;
struct zwlr_virtual_pointer_v1;

// Input on wlroots compositors: one virtual pointer (wlr-virtual-pointer),
// made once and kept, since sway 1.7 crashes when one goes soon after it came,
// and one virtual keyboard, made at the first key: a keyboard joining the
// seat sends every client its keymap, which a program that only clicks has
// no business doing. Moves are absolute over the whole output layout; every
// event is closed by a frame and flushed at once. Desktop pixels here are
// the layout's logical pixels (device pixels on outputs of scale 1).
// Buttons and keys still down when the sink goes are released first.
class TWaylandInputSink : public TInputSink {
 public:
  // Makes the virtual pointer and waits until the compositor routes its
  // events (the seat shows a pointer). Check IsReady.
  TWaylandInputSink(TWaylandConnection& AConnection, QString& AError);
  // On a connection of its own, for a thread that sends input of its own:
  // after the call only that thread may use it (the connection has no event
  // loop watch; it reads events while it sends). ADisplayName as in
  // TWaylandConnection::Open. Null with AError set.
  static std::unique_ptr<TWaylandInputSink> OpenOwn(const QString& ADisplayName, QString& AError);
  ~TWaylandInputSink() override;
  TWaylandInputSink(const TWaylandInputSink&) = delete;
  TWaylandInputSink& operator=(const TWaylandInputSink&) = delete;

  bool IsReady() const { return FPointer != nullptr; }
  // How long construction waited until the seat had a pointer, in µs.
  std::int64_t CapabilityWaitUs() const { return FCapabilityWaitUs; }

  void MoveTo(TPoint APoint) override;
  void Press(TMouseButton AButton) override;
  void Release(TMouseButton AButton) override;
  void PressKey(TKeyCode AKey) override;
  void ReleaseKey(TKeyCode AKey) override;
  // Wheel notches as libinput reports them: 15 (degrees) of axis value per
  // notch, with the notch count beside it when the amount is whole notches.
  void Scroll(TScrollAxis AAxis, std::int32_t AAmount) override;
  // False where the compositor offers no virtual keyboard to this client, or
  // the keyboard could not be made. Safe from any thread.
  bool SendsKeys() const override;

  // A round trip from the sending thread; with AKeys the virtual keyboard
  // is made now, not at the first key (its keymap goes to every client
  // first, which would hold that key up). Sends no input.
  void WarmUp(bool AKeys) override;
  void Settle() override;

  // Makes the virtual keyboard now instead of at the first key; false with
  // AError set when the compositor has none to give.
  bool PrepareKeyboard(QString& AError);
  // Null until the first key or PrepareKeyboard.
  const TWaylandVirtualKeyboard* Keyboard() const { return FKeyboard.get(); }

 private:
  TWaylandInputSink(std::unique_ptr<TWaylandConnection> AConnection, QString& AError);
  void SendButton(TMouseButton AButton, bool APressed);
  // The keyboard, made when first needed; false when there is none to have.
  bool HaveKeyboard();
  void Finish();
  void Destroy(zwlr_virtual_pointer_v1* APointer);
  // Set on a connection of its own, which goes after the pointer.
  std::unique_ptr<TWaylandConnection> FOwnConnection;
  TWaylandConnection& FConnection;
  zwlr_virtual_pointer_v1* FPointer = nullptr;
  std::unique_ptr<TWaylandVirtualKeyboard> FKeyboard;
  // Said once: a compositor without a keyboard drops every key. Set on the
  // sending thread, read by SendsKeys from the window's.
  std::atomic<bool> FKeyboardRefused = false;
  std::uint8_t FButtonsDown = 0;  // bit per TMouseButton
  std::int64_t FCreatedUs = 0;
  std::int64_t FCapabilityWaitUs = 0;
};
