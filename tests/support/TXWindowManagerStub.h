#pragma once
#include <memory>
#include <string>
#include <vector>

// Stands in for a window manager in tests, on a connection of its own: it
// takes the root's substructure redirect, so it receives the requests and
// EWMH client messages that clients address to the window manager, and it
// can publish and read the properties a window manager would.
class TXWindowManagerStub {
 public:
  struct TClientMessage {
    std::string Type;  // atom name, e.g. "_NET_WM_STATE"
    unsigned long Window = 0;
    long Data[5] = {};
    std::string Data1Name;  // Data[1] read as an atom name, when it is one
  };

  explicit TXWindowManagerStub(const std::string& ADisplay);
  ~TXWindowManagerStub();
  TXWindowManagerStub(const TXWindowManagerStub&) = delete;
  TXWindowManagerStub& operator=(const TXWindowManagerStub&) = delete;

  bool IsReady() const;
  // Reads what has arrived; waits up to ATimeoutMs for at least ACount
  // client messages in total.
  bool WaitForMessages(std::size_t ACount, int ATimeoutMs = 3000);
  const std::vector<TClientMessage>& Messages() const { return FMessages; }
  // Raise requests (ConfigureRequest with a stacking change) seen, by window.
  const std::vector<unsigned long>& RaiseRequests() const { return FRaises; }

  // _NET_WORKAREA on the root: one rectangle (x, y, width, height).
  void PublishWorkArea(long AX, long AY, long AWidth, long AHeight);
  // _NET_FRAME_EXTENTS on a window: left, right, top, bottom.
  void PublishFrameExtents(unsigned long AWindow, long ALeft, long ARight, long ATop, long ABottom);
  void RemoveWorkArea();
  // Whether the window is mapped (maps requested by now are granted first).
  bool IsMapped(unsigned long AWindow);
  // The atom names in a window's _NET_WM_STATE property.
  std::vector<std::string> WmState(unsigned long AWindow);

 private:
  void Pump();
  struct TImpl;
  std::unique_ptr<TImpl> F;
  std::vector<TClientMessage> FMessages;
  std::vector<unsigned long> FRaises;
};
