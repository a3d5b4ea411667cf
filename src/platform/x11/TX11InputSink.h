#pragma once
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/TGeometry.h"
#include "platform/TInputSink.h"

class TX11Connection;
class TX11OwnModifiers;

// Mouse and keyboard input on X11: XTest on a connection of its own, in
// root-window pixels; a key goes out as its X keycode (the evdev number plus
// 8). The wheel is buttons 4-7, one press and release per whole notch; a
// finer amount is kept per axis and direction and sent once it adds up to a
// notch (X has no finer wheel step). Every call is flushed at once (so a
// click is on its way before the call returns), or a batch at its end. A
// round trip is made only every so many calls, so the server never falls far
// behind; errors and changes of the root window's size are read in now and
// then without one.
class TX11InputSink : public TInputSink {
 public:
  // ADisplayName empty: $DISPLAY. Check IsOpen afterwards. AOwn, when
  // given, hears of every key pressed and released, and must outlive the
  // sink.
  explicit TX11InputSink(const QString& ADisplayName, QString& AError,
                         TX11OwnModifiers* AOwn = nullptr);
  ~TX11InputSink() override;
  TX11InputSink(const TX11InputSink&) = delete;
  TX11InputSink& operator=(const TX11InputSink&) = delete;

  bool IsOpen() const { return FConnection != nullptr; }
  // Open and its server still there; once the server has gone every call
  // returns at once.
  bool IsUsable() const;
  void MoveTo(TPoint APoint) override;
  void Press(TMouseButton AButton) override;
  void Release(TMouseButton AButton) override;
  void PressKey(TKeyCode AKey) override;
  void ReleaseKey(TKeyCode AKey) override;
  void Scroll(TScrollAxis AAxis, std::int32_t AAmount) override;
  // A round trip from the sending thread; sends no input.
  void WarmUp(bool AKeys) override;
  void Settle() override { Sync(); }
  void BeginBatch() override { ++FBatchDepth; }
  void EndBatch() override;
  // Waits until the server has handled everything sent so far.
  void Sync();

 private:
  void SendButton(TMouseButton AButton, bool APress);
  void SendKey(TKeyCode AKey, bool APress);
  void Sent();
  // After a flush: now and then a round trip, or a read of what has come.
  void Flushed();
  // AMode: Xlib's QueuedAlready or QueuedAfterReading.
  void TakeInEvents(int AMode);
  std::unique_ptr<TX11Connection> FConnection;
  TX11OwnModifiers* FOwn = nullptr;
  TRect FRoot;
  int FSinceSync = 0;
  int FBatchDepth = 0;
  std::int64_t FLastSyncUs = 0;
  // Wheel amounts short of a notch: vertical up, down, horizontal left, right.
  std::int32_t FWheelRest[4] = {};
};
