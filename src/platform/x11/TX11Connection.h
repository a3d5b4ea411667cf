#pragma once
#include <QString>
#include <memory>

struct _XDisplay;  // Xlib's Display, kept out of this header

// One Xlib connection of our own, closed with the object. Each service that
// reads events or needs its own request stream opens one, so nothing shares
// a connection (or Xlib's state) with Qt.
class TX11Connection {
 public:
  // ADisplayName empty: $DISPLAY. Null with AError set when it cannot open.
  static std::unique_ptr<TX11Connection> Open(const QString& ADisplayName, QString& AError);
  ~TX11Connection();
  TX11Connection(const TX11Connection&) = delete;
  TX11Connection& operator=(const TX11Connection&) = delete;

  _XDisplay* Handle() const { return FDisplay; }
  unsigned long Root() const;

 private:
  explicit TX11Connection(_XDisplay* ADisplay) : FDisplay(ADisplay) {}
  _XDisplay* FDisplay;
};

// The display name the user would recognise: ADisplayName, else $DISPLAY.
QString X11DisplayNameFor(const QString& ADisplayName);
