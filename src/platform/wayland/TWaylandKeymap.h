#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

class TWaylandConnection;
struct xkb_context;
struct xkb_keymap;

// The keymap our virtual keyboard hands to the compositor, which reads our
// key codes through it and sends it to every client. Keys are replayed by
// their place, so the keymap decides what they mean: the seat's own keymap
// (the user's layout) when the seat has a keyboard, else evdev / pc105 / us.
class TWaylandKeymap {
 public:
  // Null with AError set when no keymap compiles.
  static std::unique_ptr<TWaylandKeymap> ForSeat(TWaylandConnection& AConnection, QString& AError);
  ~TWaylandKeymap();
  TWaylandKeymap(const TWaylandKeymap&) = delete;
  TWaylandKeymap& operator=(const TWaylandKeymap&) = delete;

  xkb_keymap* Keymap() const { return FKeymap; }
  // Whether it came from the seat rather than the fallback.
  bool IsTheSeats() const { return FIsTheSeats; }
  // The keymap as text, with its terminating NUL (the size a compositor is
  // told counts it).
  const QByteArray& Text() const { return FText; }
  // A file holding Text, sealed against change where the kernel allows it,
  // for the keymap request; the caller closes it. -1 with AError set.
  int OpenFile(QString& AError) const;

 private:
  TWaylandKeymap() = default;
  // Compiles AText (the seat's) or, when it is empty, the fallback.
  bool Compile(const QByteArray& AText, QString& AError);
  xkb_context* FContext = nullptr;
  xkb_keymap* FKeymap = nullptr;
  QByteArray FText;
  bool FIsTheSeats = false;
};
