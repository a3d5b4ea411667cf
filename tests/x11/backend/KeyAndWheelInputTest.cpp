// Keys and the wheel sent through XTest, into a focused X client of the
// test's own that logs the key codes and buttons it gets; also through the
// runner thread's connection, as sessions and playback send them.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/linux/TThreadRunner.h"
#include "platform/x11/TX11InputSink.h"
#include "support/TXKeyTarget.h"

#include <linux/input-event-codes.h>

namespace {

TXSeen KeyPress(int AKeycode) { return {TXEventKind::xekKeyPress, AKeycode}; }
TXSeen KeyRelease(int AKeycode) { return {TXEventKind::xekKeyRelease, AKeycode}; }
// One wheel notch: the button's press and release.
std::vector<TXSeen> Notches(int AButton, int ACount) {
  std::vector<TXSeen> Seen;
  for (int I = 0; I < ACount; ++I) {
    Seen.push_back({TXEventKind::xekPress, AButton});
    Seen.push_back({TXEventKind::xekRelease, AButton});
  }
  return Seen;
}

// The X keycode of a key place under the evdev keycodes.
constexpr int X(int AEvdev) { return AEvdev + 8; }

class TKeyAndWheelInput : public TXKeyTargetTest {
 protected:
  void SetUp() override {
    TXKeyTargetTest::SetUp();
    if (HasFatalFailure()) return;
    QString Error;
    FSink = std::make_unique<TX11InputSink>(FServer.DisplayName(), Error);
    ASSERT_TRUE(FSink->IsOpen()) << Error.toStdString();
    FSink->MoveTo({400, 300});
    FSink->Sync();
    ASSERT_TRUE(FWatcher->WaitForEvents(1));
    FWatcher->Clear();
  }

  // The key and button events that came, in order, once the marker (the
  // last thing sent, a click of the middle button) has.
  std::vector<TXSeen> SeenUntilMarker() {
    const auto Marked = [this] {
      const auto& Events = FWatcher->Events();
      return std::any_of(Events.begin(), Events.end(), [](const TXPointerEvent& AEvent) {
        return AEvent.Kind == TXEventKind::xekRelease && AEvent.Button == 2;
      });
    };
    const std::int64_t DeadlineUs = TXWatcher::NowUs() + 10'000'000;
    while (!Marked() && TXWatcher::NowUs() < DeadlineUs)
      FWatcher->WaitForEvents(FWatcher->Events().size() + 1, 100);
    std::vector<TXSeen> Seen;
    for (const TXPointerEvent& Event : FWatcher->Events()) {
      if (Event.Kind == TXEventKind::xekMotion) continue;
      if (Event.Button == 2) break;
      Seen.push_back(SeenOf(Event));
      EXPECT_EQ(TPoint(Event.RootX, Event.RootY), TPoint(400, 300)) << "at the pointer";
    }
    EXPECT_TRUE(Marked()) << "the marker never came";
    return Seen;
  }

  void SendMarker(TInputSink& ASink) {
    ASink.Press(TMouseButton::mbMiddle);
    ASink.Release(TMouseButton::mbMiddle);
  }

  std::unique_ptr<TX11InputSink> FSink;
};

TEST_F(TKeyAndWheelInput, KeysArriveAsTheirXKeycodesInOrder) {
  // The places mean the keys the evdev numbers name.
  ASSERT_EQ(FKeyboard->KeycodeOf("a"), X(KEY_A)) << "not the evdev keycodes";
  ASSERT_EQ(FKeyboard->KeycodeOf("Shift_L"), X(KEY_LEFTSHIFT));
  ASSERT_EQ(FKeyboard->KeycodeOf("Return"), X(KEY_ENTER));

  FSink->PressKey(KEY_LEFTSHIFT);
  FSink->PressKey(KEY_A);
  FSink->Press(TMouseButton::mbLeft);  // keys and buttons keep one order
  FSink->ReleaseKey(KEY_A);
  FSink->ReleaseKey(KEY_LEFTSHIFT);
  FSink->Release(TMouseButton::mbLeft);
  FSink->PressKey(KEY_ENTER);
  FSink->ReleaseKey(KEY_ENTER);
  // The highest place X can carry; beyond it, and no key, send nothing.
  FSink->PressKey(255 - 8);
  FSink->ReleaseKey(255 - 8);
  for (const TKeyCode Outside :
       {TKeyCode{0}, TKeyCode{255 - 7}, TKeyCode{1000}, std::numeric_limits<TKeyCode>::max()}) {
    FSink->PressKey(Outside);
    FSink->ReleaseKey(Outside);
  }
  // In a batch as well.
  FSink->BeginBatch();
  FSink->PressKey(KEY_SPACE);
  FSink->ReleaseKey(KEY_SPACE);
  FSink->EndBatch();
  SendMarker(*FSink);

  const std::vector<TXSeen> Expected = {
      KeyPress(X(KEY_LEFTSHIFT)),
      KeyPress(X(KEY_A)),
      {TXEventKind::xekPress, 1},
      KeyRelease(X(KEY_A)),
      KeyRelease(X(KEY_LEFTSHIFT)),
      {TXEventKind::xekRelease, 1},
      KeyPress(X(KEY_ENTER)),
      KeyRelease(X(KEY_ENTER)),
      KeyPress(255),
      KeyRelease(255),
      KeyPress(X(KEY_SPACE)),
      KeyRelease(X(KEY_SPACE)),
  };
  EXPECT_EQ(SeenUntilMarker(), Expected);
  EXPECT_TRUE(FKeyboard->KeysDown().empty());
}

TEST_F(TKeyAndWheelInput, TheWheelTurnsOneNotchPerWholeStepAndAddsUpFineOnes) {
  using enum TScrollAxis;
  struct TStep {
    TScrollAxis Axis;
    std::int32_t Amount;
    int Button;  // the notches it turns
    int Count;
  };
  const TStep Steps[] = {
      {saVertical, WheelNotch, 4, 1},
      {saVertical, -WheelNotch, 5, 1},
      {saHorizontal, -WheelNotch, 6, 1},
      {saHorizontal, WheelNotch, 7, 1},
      {saVertical, 3 * WheelNotch, 4, 3},
      {saVertical, 0, 0, 0},
      // Fine steps add up per axis and direction; the other direction's
      // part neither cancels nor completes them.
      {saVertical, 60, 0, 0},
      {saVertical, 59, 0, 0},
      {saVertical, -60, 0, 0},
      {saHorizontal, 119, 0, 0},
      {saVertical, 1, 4, 1},
      {saVertical, -60, 5, 1},
      {saHorizontal, -1, 0, 0},
      {saHorizontal, 1, 7, 1},
      // A whole notch and more keeps the rest.
      {saHorizontal, 250, 7, 2},
      {saHorizontal, 110, 7, 1},
      {saVertical, -2 * WheelNotch - 100, 5, 2},
      {saVertical, -20, 5, 1},
      // The most negative amount, which has no positive counterpart, turns
      // as many notches as one call may.
      {saVertical, std::numeric_limits<std::int32_t>::min(), 5, 1000},
  };
  std::vector<TXSeen> Expected;
  for (const TStep& Step : Steps) {
    FSink->Scroll(Step.Axis, Step.Amount);
    const std::vector<TXSeen> Turned = Notches(Step.Button, Step.Count);
    Expected.insert(Expected.end(), Turned.begin(), Turned.end());
  }
  SendMarker(*FSink);
  const std::vector<TXSeen> Seen = SeenUntilMarker();
  ASSERT_EQ(Seen.size(), Expected.size());
  EXPECT_EQ(Seen, Expected);
}

TEST_F(TKeyAndWheelInput, AHeldKeyStaysDownUntilItsRelease) {
  FSink->PressKey(KEY_LEFTCTRL);
  FSink->PressKey(KEY_C);
  FSink->Sync();
  ASSERT_TRUE(FWatcher->WaitForEvents(2));
  FWatcher->PumpFor(300);
  EXPECT_EQ(FWatcher->Events().size(), 2u);
  EXPECT_EQ(FKeyboard->KeysDown(), (std::vector<int>{X(KEY_LEFTCTRL), X(KEY_C)}));

  // Let go in the other order, from another connection of ours (as the
  // window's stop would from its thread): the server holds one key state.
  QString Error;
  TX11InputSink Other(FServer.DisplayName(), Error);
  ASSERT_TRUE(Other.IsOpen()) << Error.toStdString();
  Other.ReleaseKey(KEY_LEFTCTRL);
  Other.ReleaseKey(KEY_C);
  SendMarker(Other);
  EXPECT_EQ(SeenUntilMarker(),
            (std::vector<TXSeen>{KeyPress(X(KEY_LEFTCTRL)), KeyPress(X(KEY_C)),
                                 KeyRelease(X(KEY_LEFTCTRL)), KeyRelease(X(KEY_C))}));
  EXPECT_TRUE(FKeyboard->KeysDown().empty());
}

TEST_F(TKeyAndWheelInput, TheRunnerThreadSendsKeysAndTheWheelOnItsOwnConnection) {
  QString Error;
  auto RunnerSink = std::make_unique<TX11InputSink>(FServer.DisplayName(), Error);
  ASSERT_TRUE(RunnerSink->IsOpen()) << Error.toStdString();
  TThreadRunner Runner(std::move(RunnerSink));

  // Sent on the runner's thread, from a timer, as a session or playback does.
  std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
  Timer->OnTimeout = [&] {
    Timer->Stop();
    TInputSink& Input = Runner.Input();
    Input.PressKey(KEY_B);
    Input.Scroll(TScrollAxis::saVertical, -WheelNotch);
    Input.Scroll(TScrollAxis::saHorizontal, 2 * WheelNotch);
  };
  {
    const auto Lock = Runner.Lock();
    Timer->StartAt(Runner.Clock().NowUs());
  }
  ASSERT_TRUE(FWatcher->WaitForEvents(7));
  // Queued to it from this thread, as a stop's release is.
  {
    const auto Lock = Runner.Lock();
    Runner.Input().ReleaseKey(KEY_B);
    Runner.Input().Scroll(TScrollAxis::saVertical, WheelNotch / 2);
    Runner.Input().Scroll(TScrollAxis::saVertical, WheelNotch / 2);
    SendMarker(Runner.Input());
  }
  std::vector<TXSeen> Expected = {KeyPress(X(KEY_B))};
  const auto Add = [&](const std::vector<TXSeen>& APart) {
    Expected.insert(Expected.end(), APart.begin(), APart.end());
  };
  Add(Notches(5, 1));
  Add(Notches(7, 2));
  Expected.push_back(KeyRelease(X(KEY_B)));
  Add(Notches(4, 1));
  EXPECT_EQ(SeenUntilMarker(), Expected);
}

}  // namespace
