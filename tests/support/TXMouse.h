#pragma once
#include <memory>
#include <string>

// Sends pointer events with XTest from a test, on a connection of its own, as
// a user at the mouse would: moves, button clicks and wheel notches (X
// buttons 4 up, 5 down, 6 left, 7 right). Every call is synced with the
// server.
class TXMouse {
 public:
  explicit TXMouse(const std::string& ADisplay);
  ~TXMouse();
  TXMouse(const TXMouse&) = delete;
  TXMouse& operator=(const TXMouse&) = delete;

  bool IsOpen() const;
  void MoveTo(int AX, int AY);
  // A press and a release of the X button.
  void Click(int AButton);
  // The pointer buttons the server holds down now (the button bits of the
  // pointer's state, Button1Mask to Button5Mask), whoever pressed them.
  unsigned ButtonsDown();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
