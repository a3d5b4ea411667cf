// Keys and the wheel through the sink and through macro playback, as the test
// EIS server receives them.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <functional>
#include <utility>

#include "eis/TEisStartedTest.h"
#include "macros/RecordedMacro.h"
#include "macros/TMacroPlayer.h"
#include "platform/eis/TEisRunner.h"

namespace {

using TLines = std::vector<std::string>;

class EisKeys : public TEisStartedTest {};

TEST(EisKeysStart, TheKeyboardIsStartedWithThePointerBeforeAnyKey) {
  TEisHarness H;
  ASSERT_TRUE(H.Prepare());
  // Known by the time Prepare answers, so the window can tell the user.
  EXPECT_TRUE(H.Sink->SendsKeys());
  // Started at Prepare, not at the first key, so the first key is as prompt
  // as the rest.
  ASSERT_TRUE(SpinUntil([&] {
    for (const TEisRecord& R : H.Desktop.Server().Records())
      if (R.Kind == TEisRecordKind::rkStartEmulating && R.Device == TTestEisServer::KeyboardName)
        return true;
    return false;
  }));
  const auto Portal = H.Desktop.Portal().Calls();
  for (const TPortalCall& C : Portal)
    if (C.Method == "SelectDevices") {
      EXPECT_EQ(C.Options.value("types").toUInt(), 3u);
    }
}

TEST_F(EisKeys, KeysArriveAsTheirPlacesInOrderEachInItsFrame) {
  // Shift+A, then Enter, then a key beyond the first 256 codes.
  const std::pair<TKeyCode, bool> Keys[] = {{KEY_LEFTSHIFT, true}, {KEY_A, true},
                                            {KEY_A, false},        {KEY_LEFTSHIFT, false},
                                            {KEY_ENTER, true},     {KEY_ENTER, false},
                                            {KEY_FN, true},        {KEY_FN, false}};
  TLines Expected;
  for (auto [Key, Down] : Keys) {
    if (Down)
      H.Sink->PressKey(Key);
    else
      H.Sink->ReleaseKey(Key);
    Expected.push_back("key " + std::to_string(Key) + (Down ? " down" : " up"));
    Expected.push_back("frame");
  }
  EXPECT_EQ(H.EventsAfter(Expected.size(), true), Expected);
  EXPECT_TRUE(H.Failures.empty());
}

TEST_F(EisKeys, TheWheelGoesInWholeStepsAndFinerTurnsAsASmoothScroll) {
  // Ours: positive up and right; libei's: positive down and right.
  const struct TCase {
    TScrollAxis Axis;
    std::int32_t Amount;
    const char* Line;  // null: nothing sent
  } Cases[] = {
      {TScrollAxis::saVertical, 120, "wheel 0,-120"},
      {TScrollAxis::saVertical, -120, "wheel 0,120"},
      {TScrollAxis::saVertical, 360, "wheel 0,-360"},
      {TScrollAxis::saHorizontal, 120, "wheel 120,0"},
      {TScrollAxis::saHorizontal, -240, "wheel -240,0"},
      // A part of a notch: 10 pixels a notch.
      {TScrollAxis::saVertical, 60, "smooth 0,-5"},
      {TScrollAxis::saVertical, -180, "smooth 0,15"},
      {TScrollAxis::saHorizontal, 30, "smooth 2.5,0"},
      {TScrollAxis::saVertical, 0, nullptr},
  };
  TLines Expected;
  for (const TCase& C : Cases) {
    H.Sink->Scroll(C.Axis, C.Amount);
    if (!C.Line) continue;
    Expected.push_back(C.Line);
    Expected.push_back("frame");
  }
  EXPECT_EQ(H.EventsAfter(Expected.size(), true), Expected);
}

TEST_F(EisKeys, KeysTheWheelAndButtonsKeepTheirOrderAcrossDevices) {
  H.Sink->MoveTo({40, 50});
  H.Sink->Press(TMouseButton::mbLeft);
  H.Sink->Release(TMouseButton::mbLeft);
  H.Sink->PressKey(KEY_B);
  H.Sink->ReleaseKey(KEY_B);
  H.Sink->Scroll(TScrollAxis::saVertical, -120);
  H.Sink->PressKey(KEY_C);
  H.Sink->ReleaseKey(KEY_C);
  const TLines Expected{"abs 40,50",  "272 down",     "272 up",    "key 48 down",
                        "key 48 up",  "wheel 0,120", "key 46 down", "key 46 up"};
  EXPECT_EQ(H.EventsAfter(Expected.size()), Expected);
}

TEST(EisKeysHeld, KeysStillDownAreReleasedWheneverTheSessionEnds) {
  const struct TCase {
    const char* Name;
    std::function<void(TEisHarness&)> End;
  } Cases[] = {
      {"shutdown", [](TEisHarness& AH) { AH.Sink->Shutdown(); }},
      {"the desktop ends the session",
       [](TEisHarness& AH) { AH.Desktop.Run([&] { AH.Desktop.Portal().CloseSessions(); }); }},
      {"the sink goes", [](TEisHarness& AH) { AH.Sink.reset(); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TEisHarness H;
    ASSERT_TRUE(H.Prepare());
    H.Sink->PressKey(KEY_LEFTCTRL);
    H.Sink->PressKey(KEY_A);
    H.Sink->PressKey(KEY_B);
    H.Sink->ReleaseKey(KEY_B);  // not held any more: not released again
    ASSERT_EQ(H.EventsAfter(5), (TLines{"start", "key 29 down", "key 30 down", "key 48 down",
                                        "key 48 up"}));
    C.End(H);
    EXPECT_EQ(H.EventsAfter(7), (TLines{"start", "key 29 down", "key 30 down", "key 48 down",
                                        "key 48 up", "key 30 up", "key 29 up"}));
  }
}

TEST(EisKeysPointerOnly, APortalWithThePointerAloneIsAskedForItAndKeysAreDropped) {
  TFakePortalConfig Portal;
  Portal.AvailableDeviceTypes = 2;  // the pointer; asking for more is refused
  TEisServerConfig Server;
  Server.Keyboard = false;
  TEisHarness H(Portal, Server);
  ASSERT_TRUE(H.Prepare());
  for (const TPortalCall& C : H.Desktop.Portal().Calls())
    if (C.Method == "SelectDevices") {
      EXPECT_EQ(C.Options.value("types").toUInt(), 2u);
    }
  EXPECT_FALSE(H.Sink->SendsKeys());
  H.Sink->PressKey(KEY_A);
  H.Sink->MoveTo({7, 8});
  H.Sink->ReleaseKey(KEY_A);
  H.Sink->Scroll(TScrollAxis::saVertical, 120);
  EXPECT_EQ(H.EventsAfter(3), (TLines{"start", "abs 7,8", "wheel 0,-120"}));
  EXPECT_TRUE(H.Failures.empty());
  EXPECT_TRUE(H.Sink->IsReady());
}

TEST(EisKeysPointerOnly, ASeatThatNamesAKeyboardButGivesNoneIsUsedForThePointer) {
  TEisServerConfig Server;
  Server.KeyboardDevice = false;
  TEisHarness H({}, Server);
  // After a grace for the keyboard.
  ASSERT_TRUE(H.Prepare());
  EXPECT_FALSE(H.Sink->SendsKeys());
  H.Sink->PressKey(KEY_A);
  H.Sink->Press(TMouseButton::mbLeft);
  EXPECT_EQ(H.EventsAfter(2), (TLines{"start", "272 down"}));
}

TEST(EisKeysNoWheel, ADesktopWithoutTheWheelStillTakesKeysAndButtons) {
  TEisServerConfig Server;
  Server.Scroll = false;
  TEisHarness H({}, Server);
  ASSERT_TRUE(H.Prepare());
  H.Sink->Scroll(TScrollAxis::saVertical, 120);
  H.Sink->PressKey(KEY_A);
  H.Sink->Press(TMouseButton::mbLeft);
  EXPECT_EQ(H.EventsAfter(3), (TLines{"start", "key 30 down", "272 down"}));
}

}  // namespace

namespace {

TRecordedMacro MacroOf(std::vector<TMacroMouseEvent> AEvents) {
  TRecordedMacro Macro;
  Macro.SetName(QStringLiteral("typing"));
  std::uint32_t Duration = 0;
  for (const TMacroMouseEvent& Event : AEvents) Duration += Event.DeltaMs;
  Macro.SetDurationMs(Duration);
  Macro.Events() = std::move(AEvents);
  return Macro;
}

}  // namespace

// A macro that clicks into a field, types into it and scrolls, played by the
// player on the libei connection's own thread as the program plays it.
TEST(EisKeysPlayback, AMacroClicksTypesAndScrollsInItsOrder) {
  TEisHarness H;
  ASSERT_TRUE(H.Prepare());
  ASSERT_EQ(H.EventsAfter(1), TLines{"start"});
  const TRecordedMacro Macro = MacroOf({{5, mekMove, 40, 30, -1},
                                        {5, mekDown, 40, 30, 0},
                                        {5, mekUp, 40, 30, 0},
                                        {5, mekKeyDown, 40, 30, KEY_LEFTSHIFT},
                                        {5, mekKeyDown, 40, 30, KEY_H},
                                        {5, mekKeyUp, 40, 30, KEY_H},
                                        {5, mekKeyUp, 40, 30, KEY_LEFTSHIFT},
                                        {5, mekKeyDown, 40, 30, KEY_I},
                                        {5, mekKeyUp, 40, 30, KEY_I},
                                        {5, mekWheel, 40, 30, -240},
                                        {5, mekHWheel, 40, 30, 60}});
  TMacroPlayer Player(H.Sink->Runner());
  bool Finished = false;
  Player.OnFinished = [&] { Finished = true; };
  Player.Play(Macro, false, 1);
  ASSERT_TRUE(SpinUntil([&] { return Finished; }, 5000));
  // A press and a release go to their own point first; keys and the wheel
  // go where the pointer is.
  const TLines Expected = {"start",       "abs 40,30",   "abs 40,30",   "272 down",  "abs 40,30",
                           "272 up",      "key 42 down", "key 35 down", "key 35 up", "key 42 up",
                           "key 23 down", "key 23 up",   "wheel 0,240", "smooth 5,0"};
  EXPECT_EQ(H.EventsAfter(Expected.size()), Expected);
  EXPECT_TRUE(H.Failures.empty());
}

// Stopped while the macro holds Shift: it goes up at the stop, and nothing
// of the macro follows.
TEST(EisKeysPlayback, AStopLetsTheHeldKeyGo) {
  TEisHarness H;
  ASSERT_TRUE(H.Prepare());
  ASSERT_EQ(H.EventsAfter(1), TLines{"start"});
  const TRecordedMacro Macro = MacroOf({{5, mekKeyDown, 0, 0, KEY_LEFTSHIFT},
                                        {60000, mekKeyDown, 0, 0, KEY_A},
                                        {5, mekKeyUp, 0, 0, KEY_A}});
  TMacroPlayer Player(H.Sink->Runner());
  Player.Play(Macro, false, 1);
  ASSERT_EQ(H.EventsAfter(2), (TLines{"start", "key 42 down"}));
  Player.Stop();
  EXPECT_EQ(H.EventsAfter(3), (TLines{"start", "key 42 down", "key 42 up"}));
}
