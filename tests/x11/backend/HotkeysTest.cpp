// Key grabs on a private Xvfb, driven by XTest key events from another client.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "XcbApp.h"
#include "platform/x11/TX11Hotkeys.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11OwnModifiers.h"
#include "support/TXKeyboard.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"

namespace {

constexpr int StartId = 1001;
constexpr int StopId = 1002;
constexpr TKeyModifiers CtrlShift = kmControl | kmShift;
constexpr TKeyCombination CtrlShiftS{TKey::keyS, CtrlShift};
constexpr TKeyCombination CtrlShiftX{TKey::keyX, CtrlShift};
const std::vector<std::string> CtrlShiftKeys = {"Control_L", "Shift_L"};

class THotkeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureXcbApp()) << XcbAppServer().Error();
    QString Error;
    FHotkeys = std::make_unique<TX11Hotkeys>(XcbAppServer().DisplayName(), Error);
    ASSERT_TRUE(FHotkeys->IsOpen()) << Error.toStdString();
    FHotkeys->OnHotkey = [this](int AId) { FFired.push_back(AId); };
    FKeys = std::make_unique<TXKeyboard>(XcbAppServer().Display());
    ASSERT_TRUE(FKeys->IsOpen());
  }
  void TearDown() override {
    if (FKeys) {
      FKeys->SetLock("Num_Lock", false);
      FKeys->SetLock("Caps_Lock", false);
    }
    FHotkeys.reset();
    PumpFor(20);
  }

  // Taps the key and lets the event loop deliver what follows from it.
  void Tap(const std::string& AKey, const std::vector<std::string>& AModifiers = CtrlShiftKeys) {
    ASSERT_TRUE(FKeys->Tap(AKey, AModifiers));
    PumpFor(60);
  }
  std::size_t Fired(int AId) const { return std::count(FFired.begin(), FFired.end(), AId); }

  // What our input holds, for the tests that give it: it outlives FHotkeys.
  TX11OwnModifiers FOwn;
  std::unique_ptr<TX11Hotkeys> FHotkeys;
  std::unique_ptr<TXKeyboard> FKeys;
  std::vector<int> FFired;
};

TEST_F(THotkeysTest, FiresOncePerPressWhateverTheLockKeys) {
  ASSERT_TRUE(FHotkeys->Register(StartId, CtrlShiftS));
  ASSERT_TRUE(FHotkeys->Register(StopId, CtrlShiftX));
  struct TCase {
    const char* Name;
    bool NumLock, CapsLock;
  };
  const TCase Cases[] = {{"no lock", false, false},
                         {"NumLock", true, false},
                         {"CapsLock", false, true},
                         {"both", true, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ASSERT_TRUE(FKeys->SetLock("Num_Lock", C.NumLock));
    ASSERT_TRUE(FKeys->SetLock("Caps_Lock", C.CapsLock));
    FFired.clear();
    Tap("s");
    Tap("s");
    Tap("x");
    ASSERT_TRUE(PumpUntil([&] { return FFired.size() >= 3; }));
    PumpFor(50);
    EXPECT_EQ(FFired, (std::vector<int>{StartId, StartId, StopId}));
  }
}

TEST_F(THotkeysTest, OtherModifiersOrNoneDoNotFire) {
  ASSERT_TRUE(FHotkeys->Register(StartId, CtrlShiftS));
  Tap("s", {});
  Tap("s", {"Control_L"});
  Tap("s", {"Control_L", "Shift_L", "Alt_L"});
  Tap("t");
  PumpFor(100);
  EXPECT_TRUE(FFired.empty());
  // Modifiers let go before the key still end the press cleanly.
  ASSERT_TRUE(FKeys->Press("Control_L") && FKeys->Press("Shift_L") && FKeys->Press("s"));
  ASSERT_TRUE(FKeys->Release("Shift_L") && FKeys->Release("Control_L") && FKeys->Release("s"));
  FKeys->Sync();
  Tap("s");
  ASSERT_TRUE(PumpUntil([&] { return FFired.size() >= 2; }));
}

// A macro of ours holds Alt: the user's Ctrl+Shift+X reaches the server as
// Ctrl+Alt+Shift+X and must still stop it; once our Alt is up, that
// combination is another program's again.
TEST_F(THotkeysTest, ModifiersOurInputHoldsAreAddedWhileItHoldsThem) {
  TX11OwnModifiers& Own = FOwn;
  QString Error;
  TX11InputSink Sink(XcbAppServer().DisplayName(), Error, &Own);
  ASSERT_TRUE(Sink.IsOpen()) << Error.toStdString();
  FHotkeys.reset();
  FHotkeys = std::make_unique<TX11Hotkeys>(XcbAppServer().DisplayName(), Error, &Own);
  ASSERT_TRUE(FHotkeys->IsOpen()) << Error.toStdString();
  FHotkeys->OnHotkey = [this](int AId) { FFired.push_back(AId); };
  ASSERT_TRUE(FHotkeys->Register(StopId, CtrlShiftX));
  constexpr TKeyCode LeftAlt = 56, LeftShift = 42;

  Sink.PressKey(LeftAlt);
  Sink.Sync();
  PumpFor(60);
  Tap("x");
  ASSERT_TRUE(PumpUntil([&] { return FFired.size() >= 1; }));
  // Our Shift is one of the hotkey's own: nothing changes with it.
  Sink.PressKey(LeftShift);
  Sink.Sync();
  PumpFor(60);
  Tap("x", {"Control_L"});
  ASSERT_TRUE(PumpUntil([&] { return FFired.size() >= 2; }));
  Sink.ReleaseKey(LeftShift);
  Sink.ReleaseKey(LeftAlt);
  Sink.Sync();
  PumpFor(60);
  Tap("x", {"Control_L", "Shift_L", "Alt_L"});
  Tap("x", {"Control_L"});
  PumpFor(100);
  EXPECT_EQ(FFired, (std::vector<int>{StopId, StopId}));
  TXKeyboard Other(XcbAppServer().Display());
  EXPECT_TRUE(Other.GrabAsOtherClient("x", {"Control", "Shift", "Mod1"}));
  Tap("x");
  ASSERT_TRUE(PumpUntil([&] { return FFired.size() >= 3; }));
}

TEST_F(THotkeysTest, HoldingTheKeysFiresOncePerPress) {
  ASSERT_TRUE(FKeys->AutoRepeatOn());
  ASSERT_TRUE(FHotkeys->Register(StartId, CtrlShiftS));
  // The server's own auto-repeat (release/press pairs with one time stamp).
  ASSERT_TRUE(FKeys->Hold("s", CtrlShiftKeys, 1100));
  // Presses of a key that is already down.
  ASSERT_TRUE(FKeys->PressRepeatedly("s", CtrlShiftKeys, 5, 10));
  PumpFor(150);
  EXPECT_EQ(Fired(StartId), 2u) << "one per press";
  // Held as long without the hotkey's modifiers, the key reaches a window
  // as a stream of repeats: so they did come above, and were held back.
  TXWatcher Watcher(XcbAppServer().Display());
  ASSERT_TRUE(Watcher.IsReady());
  Watcher.WatchKeys();
  ASSERT_TRUE(FKeys->Hold("s", {}, 1100));
  Watcher.PumpFor(150);
  EXPECT_GE(Watcher.Count(TXEventKind::xekKeyPress), 3u);
  PumpFor(50);
  EXPECT_EQ(Fired(StartId), 2u);
}

TEST_F(THotkeysTest, ACombinationHeldElsewhereIsRefusedAndLeavesNothingGrabbed) {
  // The other client holds only the NumLock variant: our plain variant would
  // be granted and must be given back.
  TXKeyboard Other(XcbAppServer().Display());
  ASSERT_TRUE(Other.GrabAsOtherClient("s", {"Control", "Shift", "Mod2"}));
  EXPECT_FALSE(FHotkeys->Register(StartId, CtrlShiftS));
  // With ours given back, another client can take the plain variant.
  TXKeyboard Third(XcbAppServer().Display());
  EXPECT_TRUE(Third.GrabAsOtherClient("s", {"Control", "Shift"}));
  Tap("s");
  PumpFor(100);
  EXPECT_TRUE(FFired.empty());
  // A different key is unaffected.
  EXPECT_TRUE(FHotkeys->Register(StopId, CtrlShiftX));
}

TEST_F(THotkeysTest, UnregisterStopsAndFreesTheCombination) {
  ASSERT_TRUE(FHotkeys->Register(StartId, CtrlShiftS));
  Tap("s");
  ASSERT_TRUE(PumpUntil([&] { return FFired.size() == 1; }));
  EXPECT_TRUE(FHotkeys->Unregister(StartId));
  EXPECT_FALSE(FHotkeys->Unregister(StartId));
  Tap("s");
  PumpFor(100);
  EXPECT_EQ(FFired.size(), 1u);
  TXKeyboard Other(XcbAppServer().Display());
  EXPECT_TRUE(Other.GrabAsOtherClient("s", {"Control", "Shift"}));
}

TEST_F(THotkeysTest, RefusesWhatCannotBeAKey) {
  EXPECT_FALSE(FHotkeys->Register(1, {TKey::keyNone, CtrlShift}));
  // A value beyond every key (a settings file's junk, say).
  EXPECT_FALSE(FHotkeys->Register(2, {static_cast<TKey>(0x153), CtrlShift}));
  ASSERT_TRUE(FHotkeys->Register(3, CtrlShiftS));
  // The same combination twice in one program is refused, as on Windows.
  EXPECT_FALSE(FHotkeys->Register(4, CtrlShiftS));
  // Nothing stayed registered under the refused ids.
  EXPECT_FALSE(FHotkeys->Unregister(1));
  EXPECT_FALSE(FHotkeys->Unregister(4));
}

TEST_F(THotkeysTest, EachModifierIsItsOwnXModifier) {
  // Registered and fired one by one: a combination fires for its own
  // modifier keys only, not for another's.
  struct TCase {
    const char* Name;
    TKeyModifiers Modifiers;
    std::vector<std::string> Keys;
  };
  const TCase Cases[] = {
      {"Alt", kmAlt, {"Alt_L"}},
      {"Control", kmControl, {"Control_L"}},
      {"Shift", kmShift, {"Shift_L"}},
      {"Meta is the Super key", kmMeta, {"Super_L"}},
      {"all four",
       kmAlt | kmControl | kmShift | kmMeta,
       {"Alt_L", "Control_L", "Shift_L", "Super_L"}},
      {"none", 0, {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    FFired.clear();
    ASSERT_TRUE(FHotkeys->Register(StartId, {TKey::keyF5, C.Modifiers}));
    for (const TCase& Other : Cases)
      if (Other.Modifiers != C.Modifiers) Tap("F5", Other.Keys);
    PumpFor(50);
    EXPECT_TRUE(FFired.empty());
    Tap("F5", C.Keys);
    EXPECT_TRUE(PumpUntil([&] { return FFired.size() == 1; }));
    ASSERT_TRUE(FHotkeys->Unregister(StartId));
  }
}

TEST_F(THotkeysTest, KeyboardMappingChangeGrabsAgain) {
  ASSERT_TRUE(FHotkeys->Register(StartId, CtrlShiftS));
  ASSERT_NE(FKeys->MoveKeyToFreeKeycode("s"), 0);
  PumpFor(200);
  TXKeyboard Fresh(XcbAppServer().Display());
  ASSERT_TRUE(Fresh.Tap("s", CtrlShiftKeys));
  EXPECT_TRUE(PumpUntil([&] { return FFired.size() == 1; }, 2000));
}

}  // namespace
