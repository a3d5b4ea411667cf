// A macro with keys and the wheel played on the X11 runner thread, into a
// focused X client that logs key codes and buttons 4-7; and a stop while a
// key is held lets it go.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "macros/RecordedMacro.h"
#include "macros/TMacroPlayer.h"
#include "platform/linux/TThreadRunner.h"
#include "platform/x11/TX11InputSink.h"
#include "support/QtApp.h"
#include "support/TXKeyTarget.h"

#include <linux/input-event-codes.h>

namespace {

// X key codes are the evdev codes plus 8: KEY_A is 30, so the client sees 38. The macro files
// below hold the evdev codes.
constexpr int X(int AEvdev) { return AEvdev + 8; }

// Adds a runner thread with an X11 sink to the base fixture, whose server, watcher and keyboard
// the tests use to see what arrived.
class TX11KeyPlayback : public TXKeyTargetTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    TXKeyTargetTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // set-up would go on without a working fixture.
    if (HasFatalFailure()) return;
    QString Error;
    auto Sink = std::make_unique<TX11InputSink>(FServer.DisplayName(), Error);
    ASSERT_TRUE(Sink->IsOpen()) << Error.toStdString();
    FRunner = std::make_unique<TThreadRunner>(std::move(Sink));
  }

  // Runs this thread's events and reads the watcher until APredicate holds.
  bool RunUntil(const std::function<bool()>& APredicate, int ATimeoutMs = 5000) {
    // The time-out is turned into a fixed end time, so slow rounds do not lengthen the wait by
    // more than the last one.
    const std::int64_t EndUs = TXWatcher::NowUs() + std::int64_t{ATimeoutMs} * 1000;
    while (!APredicate() && TXWatcher::NowUs() < EndUs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      FWatcher->PumpFor(5);
    }
    // Asked once more, so a condition that came true in the last round still counts after the time
    // has run out.
    return APredicate();
  }

  // Moves are left out because the tests compare only keys and buttons; the rest keep the order in
  // which the watcher got them.
  std::vector<TXSeen> KeysAndButtons() const {
    std::vector<TXSeen> Seen;
    for (const TXPointerEvent& Event : FWatcher->Events()) {
      if (Event.Kind == TXEventKind::xekMotion) continue;
      Seen.push_back(SeenOf(Event));
    }
    return Seen;
  }

  std::unique_ptr<TThreadRunner> FRunner;
};

TEST_F(TX11KeyPlayback, KeysAndTheWheelArriveInTheirOrder) {
  // Half notches add up; the horizontal wheel turns left when negative.
  const char File[] =
      "\xEF\xBB\xBFName=Keys\r\nDurationMs=700\r\n"
      "E=100|0|400|300|-1\r\n"
      "E=150|3|400|300|42\r\n"
      "E=200|3|400|300|30\r\n"
      "E=250|4|400|300|30\r\n"
      "E=300|4|400|300|42\r\n"
      "E=350|5|400|300|240\r\n"
      "E=400|5|400|300|-60\r\n"
      "E=450|5|400|300|-60\r\n"
      "E=500|6|400|300|-120\r\n"
      "E=550|6|400|300|120\r\n"
      "E=600|3|400|300|28\r\n"
      "E=650|1|400|300|0\r\n"
      "E=700|4|400|300|28\r\n"
      "E=700|2|400|300|0\r\n";
  const auto Macro = TRecordedMacro::LoadFromBytes(QByteArray(File));
  TMacroPlayer Player(*FRunner);
  bool Finished = false;
  Player.OnFinished = [&] { Finished = true; };
  Player.Play(*Macro, false, 1);
  ASSERT_TRUE(RunUntil([&] { return Finished; }));
  // Reads on after the end, so that a surplus event would show up in the comparison too.
  FWatcher->PumpFor(200);

  // The wheel at 120 a notch: 240 gives button 4 twice, the two -60 together give button 5 once,
  // and sideways -120 gives 6 and 120 gives 7. Enter and the left button are both let go at 700
  // ms, and must arrive in the order of the file.
  const std::vector<TXSeen> Expected = {
      {TXEventKind::xekKeyPress, X(KEY_LEFTSHIFT)},
      {TXEventKind::xekKeyPress, X(KEY_A)},
      {TXEventKind::xekKeyRelease, X(KEY_A)},
      {TXEventKind::xekKeyRelease, X(KEY_LEFTSHIFT)},
      {TXEventKind::xekPress, 4},
      {TXEventKind::xekRelease, 4},
      {TXEventKind::xekPress, 4},
      {TXEventKind::xekRelease, 4},
      {TXEventKind::xekPress, 5},
      {TXEventKind::xekRelease, 5},
      {TXEventKind::xekPress, 6},
      {TXEventKind::xekRelease, 6},
      {TXEventKind::xekPress, 7},
      {TXEventKind::xekRelease, 7},
      {TXEventKind::xekKeyPress, X(KEY_ENTER)},
      {TXEventKind::xekPress, 1},
      {TXEventKind::xekKeyRelease, X(KEY_ENTER)},
      {TXEventKind::xekRelease, 1},
  };
  EXPECT_EQ(KeysAndButtons(), Expected);
  EXPECT_TRUE(FKeyboard->KeysDown().empty());
}

// The file lets its keys go only at 60000 ms, so releases seen within 2 seconds of the stop come
// from the stop and not from playback.
TEST_F(TX11KeyPlayback, AStopWhileKeysAreHeldLetsThemGo) {
  const char File[] =
      "\xEF\xBB\xBFName=Held\r\nDurationMs=60000\r\n"
      "E=100|3|400|300|29\r\n"
      "E=150|3|400|300|30\r\n"
      "E=60000|4|400|300|30\r\n"
      "E=60000|4|400|300|29\r\n";
  const auto Macro = TRecordedMacro::LoadFromBytes(QByteArray(File));
  TMacroPlayer Player(*FRunner);
  Player.Play(*Macro, false, 1);
  // Both presses, due at 100 and 150 ms, must have arrived before the stop, or there would be
  // fewer keys to let go.
  ASSERT_TRUE(RunUntil([&] { return KeysAndButtons().size() == 2; }));
  EXPECT_EQ(FKeyboard->KeysDown(), (std::vector<int>{X(KEY_LEFTCTRL), X(KEY_A)}));

  Player.Stop();
  ASSERT_TRUE(RunUntil([&] { return KeysAndButtons().size() == 4; }, 2000));
  // Leaves time for a repeated release, which would make Released longer than the two entries
  // expected.
  FWatcher->PumpFor(300);
  const std::vector<TXSeen> Seen = KeysAndButtons();
  std::vector<TXSeen> Released(Seen.begin() + 2, Seen.end());
  // The order in which a stop lets keys go is left open here: sorting by code puts left Ctrl (29 +
  // 8 = 37) before A (30 + 8 = 38) either way.
  std::sort(Released.begin(), Released.end(),
            [](const TXSeen& A, const TXSeen& B) { return A.Code < B.Code; });
  EXPECT_EQ(Released, (std::vector<TXSeen>{{TXEventKind::xekKeyRelease, X(KEY_LEFTCTRL)},
                                           {TXEventKind::xekKeyRelease, X(KEY_A)}}));
  EXPECT_TRUE(FKeyboard->KeysDown().empty());
}

}  // namespace
