// The low-level hook sees other programs' input with its positions and
// times, and none of our own sink's.
#include <windows.h>

#include <vector>

#include "TTestRunner.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32InputSink.h"
#include "platform/win32/TWin32MouseHook.h"
#include "platform/win32/TWin32Pointer.h"

namespace {

// Call it right after a foreign action and before the next one: it reports where the pointer is at
// that moment, so a later call would give the next move's place.
TPoint PointerNow() {
  TPoint At;
  TWin32Pointer().GetCursorPos(At);
  return At;
}

// TimeMs stays at its default here; the comparison sets the seen event's time to 0 before matching
// the two as whole events.
TMouseEvent Expect(TMouseEventKind AKind, TMouseButton AButton, TPoint APoint) {
  TMouseEvent Event;
  Event.Kind = AKind;
  Event.Button = AButton;
  Event.Point = APoint;
  return Event;
}

}  // namespace

KIVO_TEST(hook, SeesForeignMovesAndClicksInOrder) {
  TWin32MouseHook Hook;
  std::vector<TMouseEvent> Seen;
  KIVO_REQUIRE(Hook.Install([&](const TMouseEvent& AEvent) { Seen.push_back(AEvent); }));
  // Taken before any input is sent, so it is the lower bound for the first event's time.
  const DWORD Start = GetTickCount();
  using enum TMouseEventKind;
  using enum TMouseButton;
  std::vector<TMouseEvent> Expected;
  // Where each move really lands is what the hook must report.
  ForeignMoveTo({200, 150});
  // A move has no button of its own, yet whole events are compared, so the expectation names
  // mbLeft for it.
  Expected.push_back(Expect(mkMove, mbLeft, PointerNow()));
  ForeignButton(MOUSEEVENTF_LEFTDOWN);
  Expected.push_back(Expect(mkPress, mbLeft, PointerNow()));
  ForeignButton(MOUSEEVENTF_LEFTUP);
  Expected.push_back(Expect(mkRelease, mbLeft, PointerNow()));
  ForeignMoveTo({640, 480});
  Expected.push_back(Expect(mkMove, mbLeft, PointerNow()));
  ForeignButton(MOUSEEVENTF_RIGHTDOWN);
  Expected.push_back(Expect(mkPress, mbRight, PointerNow()));
  ForeignButton(MOUSEEVENTF_RIGHTUP);
  Expected.push_back(Expect(mkRelease, mbRight, PointerNow()));
  ForeignButton(MOUSEEVENTF_MIDDLEDOWN);
  Expected.push_back(Expect(mkPress, mbMiddle, PointerNow()));
  ForeignButton(MOUSEEVENTF_MIDDLEUP);
  Expected.push_back(Expect(mkRelease, mbMiddle, PointerNow()));
  // A wheel message without an amount turns nothing: not delivered (the
  // wheels themselves are in KeyboardTests.cpp).
  ForeignButton(MOUSEEVENTF_WHEEL);
  // Windows calls a low-level hook through the message loop of the thread that installed it, so
  // nothing arrives unless this thread pumps.
  KIVO_CHECK(PumpUntil([&] { return Seen.size() >= Expected.size(); }, 3000));
  // Time for a surplus event to show: eight are expected, and a ninth, from the empty wheel turn
  // for instance, would fail the count below.
  PumpFor(100);
  const DWORD End = GetTickCount();
  // Equal sizes also let the loop use one index for both lists.
  KIVO_REQUIRE(Seen.size() == Expected.size(), "saw " << Seen.size() << " events");
  std::uint32_t Previous = Start;
  for (size_t I = 0; I < Seen.size(); ++I) {
    TMouseEvent Timeless = Seen[I];
    Timeless.TimeMs = 0;
    KIVO_CHECK_EQ(Timeless, Expected[I], "event " << I);
    // The event's own time, on the GetTickCount scale.
    KIVO_CHECK(Seen[I].TimeMs >= Previous && Seen[I].TimeMs <= End,
               "event " << I << " at " << Seen[I].TimeMs << " in " << Start << ".." << End);
    // Each event's time becomes the next one's lower bound, so times may repeat within one tick
    // but not run backwards.
    Previous = Seen[I].TimeMs;
  }
}

KIVO_TEST(hook, SkipsWhatOurSinkSends) {
  TWin32MouseHook Hook;
  std::vector<TMouseEvent> Seen;
  KIVO_REQUIRE(Hook.Install([&](const TMouseEvent& AEvent) { Seen.push_back(AEvent); }));
  TWin32InputSink Sink;
  Sink.MoveTo({310, 210});
  Sink.Press(TMouseButton::mbLeft);
  Sink.Release(TMouseButton::mbLeft);
  Sink.MoveTo({320, 220});
  Sink.Press(TMouseButton::mbRight);
  Sink.Release(TMouseButton::mbRight);
  // A foreign move afterwards marks the end of ours.
  ForeignMoveTo({500, 400});
  const TPoint Last = PointerNow();
  // Waits for the first event of whatever origin: one of the sink's six that got through would end
  // the wait too, and then fail the count or the kind below.
  KIVO_CHECK(PumpUntil([&] { return !Seen.empty(); }, 3000));
  PumpFor(100);
  KIVO_REQUIRE(Seen.size() == 1, "saw " << Seen.size() << " events");
  KIVO_CHECK(Seen[0].Kind == TMouseEventKind::mkMove, Seen[0]);
  KIVO_CHECK_EQ(Seen[0].Point, Last);
}

// Remove is called from within the very callback it ends, while two more moves are still waiting.
KIVO_TEST(hook, RemoveInsideTheCallbackStopsDeliveryAtOnce) {
  TWin32MouseHook Hook;
  int Calls = 0;
  KIVO_REQUIRE(Hook.Install([&](const TMouseEvent&) {
    ++Calls;
    Hook.Remove();
  }));
  // Queued together, before any is delivered.
  ForeignMoveTo({100, 100});
  ForeignMoveTo({110, 110});
  ForeignMoveTo({120, 120});
  PumpFor(300);
  // Three moves were sent; 2 or 3 calls would mean that queued input still reached the callback
  // after Remove.
  KIVO_CHECK_EQ(Calls, 1);
  // Installed again, it delivers again.
  KIVO_REQUIRE(Hook.Install([&](const TMouseEvent&) { ++Calls; }));
  ForeignMoveTo({130, 130});
  // The count goes on from 1, so a single new move makes it 2.
  KIVO_CHECK(PumpUntil([&] { return Calls == 2; }, 3000), "calls " << Calls);
}

KIVO_TEST(hook, OneHookPerProcess) {
  TWin32MouseHook First;
  TWin32MouseHook Second;
  KIVO_REQUIRE(First.Install([](const TMouseEvent&) {}));
  // The refusal must leave Second usable, as the same object is installed below once First has let
  // go.
  KIVO_CHECK(!Second.Install([](const TMouseEvent&) {}));
  First.Remove();
  KIVO_CHECK(Second.Install([](const TMouseEvent&) {}));
}
