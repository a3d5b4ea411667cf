#pragma once
#include <QString>
#include <atomic>
#include <memory>

struct _XDisplay;  // Xlib's Display, kept out of this header

// One Xlib connection of our own, closed with the object. Each service that
// reads events or needs its own request stream opens one, so nothing shares
// a connection (or Xlib's state) with Qt.
//
// When the server goes away Xlib would end the process from the thread that
// noticed; on ours it reports the loss (TDisplayLoss) instead and returns,
// and the connection counts as lost: its users make no more calls on it.
class TX11Connection {
 public:
  // ADisplayName empty: $DISPLAY. Null with AError set when it cannot open.
  static std::unique_ptr<TX11Connection> Open(const QString& ADisplayName, QString& AError);
  // A lost connection is left open: Xlib keeps it locked for the thread
  // that saw the loss, so closing it from another could block for good.
  ~TX11Connection();
  TX11Connection(const TX11Connection&) = delete;
  TX11Connection& operator=(const TX11Connection&) = delete;

  _XDisplay* Handle() const { return FDisplay; }
  unsigned long Root() const;
  // Whether the server has gone; then nothing more may be asked of Handle().
  bool IsLost() const { return FLost.load(std::memory_order_relaxed); }

  // Makes Xlib's handling of a lost server report and return on ADisplay,
  // a connection that is not ours (Qt's), instead of ending the process.
  static void ReportLossOf(_XDisplay* ADisplay);

 private:
  TX11Connection(_XDisplay* ADisplay, const QString& AName);
  static void OnIOErrorExit(_XDisplay* ADisplay, void* AConnection);
  _XDisplay* FDisplay;
  QString FName;
  std::atomic<bool> FLost{false};
};

// The display name the user would recognise: ADisplayName, else $DISPLAY.
QString X11DisplayNameFor(const QString& ADisplayName);
