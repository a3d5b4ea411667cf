// RegisterHotKey through the backend, pressed with keyboard input injected
// the way another program (or the user's keyboard) would.
#include <windows.h>

#include <vector>

#include "TTestRunner.h"
#include "TWatcherProcess.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32Hotkeys.h"
#include "platform/win32/TWin32InputSink.h"
#include "platform/win32/TWin32OwnModifiers.h"

namespace {

// Holds the combination down; AKeyDowns > 1 is the keyboard's auto-repeat.
void PressCombination(const std::vector<WORD>& AModifiers, WORD AKey, int AKeyDowns = 1) {
  for (const WORD Modifier : AModifiers) ForeignKey(Modifier, true);
  for (int I = 0; I < AKeyDowns; ++I) ForeignKey(AKey, true);
  ForeignKey(AKey, false);
  for (auto It = AModifiers.rbegin(); It != AModifiers.rend(); ++It) ForeignKey(*It, false);
}

}  // namespace

KIVO_TEST(hotkeys, OneActionPerPressEvenWhenHeld) {
  TWin32Hotkeys Hotkeys;
  std::vector<int> Fired;
  Hotkeys.OnHotkey = [&](int AId) { Fired.push_back(AId); };
  KIVO_REQUIRE(Hotkeys.Register(7, {TKey::keyF7, kmControl | kmAlt}),
               "error " << Hotkeys.LastError());
  KIVO_REQUIRE(Hotkeys.Register(8, {TKey::keyF8, 0}), "error " << Hotkeys.LastError());
  PressCombination({VK_CONTROL, VK_MENU}, VK_F7, 5);
  KIVO_CHECK(PumpUntil([&] { return !Fired.empty(); }, 2000), "no WM_HOTKEY");
  PumpFor(200);
  KIVO_CHECK_EQ(Fired, std::vector<int>{7});
  PressCombination({}, VK_F8);
  PressCombination({VK_CONTROL, VK_MENU}, VK_F7);
  PumpUntil([&] { return Fired.size() >= 3; }, 2000);
  PumpFor(200);
  KIVO_CHECK_EQ(Fired, (std::vector<int>{7, 8, 7}));
  // Without its modifiers the key is no hotkey.
  PressCombination({}, VK_F7);
  PumpFor(200);
  KIVO_CHECK_EQ(Fired.size(), size_t(3));
  KIVO_CHECK(Hotkeys.Unregister(7));
  KIVO_CHECK(!Hotkeys.Unregister(7));
  PressCombination({VK_CONTROL, VK_MENU}, VK_F7);
  PumpFor(300);
  KIVO_CHECK_EQ(Fired.size(), size_t(3));
}

// Holding to click needs the key going up: once per press, after the press,
// however often the keyboard repeated it.
KIVO_TEST(hotkeys, TheReleaseOfAHeldHotkeyIsReportedOnce) {
  TWin32Hotkeys Hotkeys;
  KIVO_CHECK(Hotkeys.ReportsReleases());
  std::vector<std::pair<char, int>> Seen;
  Hotkeys.OnHotkey = [&](int AId) { Seen.push_back({'p', AId}); };
  Hotkeys.OnHotkeyReleased = [&](int AId) { Seen.push_back({'r', AId}); };
  KIVO_REQUIRE(Hotkeys.Register(6, {TKey::keyF6, kmControl}), "error " << Hotkeys.LastError());
  ForeignKey(VK_CONTROL, true);
  for (int I = 0; I < 4; ++I) ForeignKey(VK_F6, true);
  KIVO_CHECK(PumpUntil([&] { return !Seen.empty(); }, 2000), "no WM_HOTKEY");
  PumpFor(150);
  KIVO_CHECK_EQ(Seen.size(), size_t(1));
  ForeignKey(VK_F6, false);
  ForeignKey(VK_CONTROL, false);
  KIVO_CHECK(PumpUntil([&] { return Seen.size() >= 2; }, 2000), "no release");
  PumpFor(100);
  const std::vector<std::pair<char, int>> Expected{{'p', 6}, {'r', 6}};
  KIVO_CHECK(Seen == Expected, Seen.size());
}

// The back button as a hotkey, with and without Ctrl: the hook sees another
// program's button and keeps it from the desktop.
KIVO_TEST(hotkeys, SideButtonsAreHotkeysThroughTheMouseHook) {
  TWin32Hotkeys Hotkeys;
  KIVO_CHECK(Hotkeys.WatchesMouseButtons());
  std::vector<std::pair<char, int>> Seen;
  Hotkeys.OnHotkey = [&](int AId) { Seen.push_back({'p', AId}); };
  Hotkeys.OnHotkeyReleased = [&](int AId) { Seen.push_back({'r', AId}); };
  KIVO_REQUIRE(Hotkeys.Register(3, {TKey::keyMouseBack, kmControl}), "error " << Hotkeys.LastError());
  KIVO_CHECK(!Hotkeys.Register(4, {TKey::keyMouseBack, kmControl}), "the same button twice");
  const auto Button = [](DWORD AFlag, DWORD AWhich) {
    INPUT Input{};
    Input.type = INPUT_MOUSE;
    Input.mi.dwFlags = AFlag;
    Input.mi.mouseData = AWhich;
    SendInput(1, &Input, sizeof(Input));
  };
  Button(MOUSEEVENTF_XDOWN, XBUTTON1);  // without Ctrl: not ours
  Button(MOUSEEVENTF_XUP, XBUTTON1);
  PumpFor(200);
  KIVO_CHECK_EQ(Seen.size(), size_t(0));
  ForeignKey(VK_CONTROL, true);
  Button(MOUSEEVENTF_XDOWN, XBUTTON1);
  KIVO_CHECK(PumpUntil([&] { return !Seen.empty(); }, 2000), "no press");
  ForeignKey(VK_CONTROL, false);
  Button(MOUSEEVENTF_XUP, XBUTTON1);
  KIVO_CHECK(PumpUntil([&] { return Seen.size() >= 2; }, 2000), "no release");
  const std::vector<std::pair<char, int>> Expected{{'p', 3}, {'r', 3}};
  KIVO_CHECK(Seen == Expected, Seen.size());
  KIVO_CHECK(Hotkeys.Unregister(3));
  ForeignKey(VK_CONTROL, true);
  Button(MOUSEEVENTF_XDOWN, XBUTTON1);
  Button(MOUSEEVENTF_XUP, XBUTTON1);
  ForeignKey(VK_CONTROL, false);
  PumpFor(200);
  KIVO_CHECK_EQ(Seen.size(), size_t(2));
}

// A macro of ours holds Alt (or Alt+A is held as the click): Windows takes
// the user's Ctrl+Shift+X for Ctrl+Alt+Shift+X, which must still stop it,
// and Ctrl with the back button likewise. Once our Alt is up, the user's
// own Ctrl+Alt+Shift+X is not ours, and another program may have it.
KIVO_TEST(hotkeys, ModifiersOurInputHoldsAreAddedWhileItHoldsThem) {
  TWin32OwnModifiers Own;
  TWin32InputSink Sink(&Own);
  TWin32Hotkeys Hotkeys(&Own);
  std::vector<int> Fired;
  Hotkeys.OnHotkey = [&](int AId) { Fired.push_back(AId); };
  KIVO_REQUIRE(Hotkeys.Register(5, {TKey::keyX, kmControl | kmShift}),
               "error " << Hotkeys.LastError());
  KIVO_REQUIRE(Hotkeys.Register(6, {TKey::keyMouseBack, kmControl}),
               "error " << Hotkeys.LastError());
  const auto BackButton = [] {
    for (const DWORD Flag : {DWORD(MOUSEEVENTF_XDOWN), DWORD(MOUSEEVENTF_XUP)}) {
      INPUT Input{};
      Input.type = INPUT_MOUSE;
      Input.mi.dwFlags = Flag;
      Input.mi.mouseData = XBUTTON1;
      SendInput(1, &Input, sizeof(Input));
    }
  };
  constexpr TKeyCode LeftAlt = 56, RightShift = 54;

  Sink.PressKey(LeftAlt);
  PumpFor(100);
  PressCombination({VK_CONTROL, VK_SHIFT}, 'X');
  KIVO_CHECK(PumpUntil([&] { return Fired.size() >= 1; }, 2000), "not while our Alt is down");
  ForeignKey(VK_CONTROL, true);
  BackButton();
  ForeignKey(VK_CONTROL, false);
  KIVO_CHECK(PumpUntil([&] { return Fired.size() >= 2; }, 2000), "no button while our Alt is down");
  // Our Shift is one of the hotkey's own: the user's Ctrl and X are enough.
  Sink.PressKey(RightShift);
  PumpFor(100);
  PressCombination({VK_CONTROL}, 'X');
  KIVO_CHECK(PumpUntil([&] { return Fired.size() >= 3; }, 2000), "not with our Shift as well");
  Sink.ReleaseKey(RightShift);
  Sink.ReleaseKey(LeftAlt);
  PumpFor(100);
  PressCombination({VK_CONTROL, VK_SHIFT, VK_MENU}, 'X');
  PressCombination({VK_CONTROL}, 'X');
  ForeignKey(VK_CONTROL, true);
  ForeignKey(VK_MENU, true);
  BackButton();
  ForeignKey(VK_MENU, false);
  ForeignKey(VK_CONTROL, false);
  PressCombination({VK_CONTROL, VK_SHIFT}, 'X');
  PumpUntil([&] { return Fired.size() >= 4; }, 2000);
  PumpFor(200);
  KIVO_CHECK_EQ(Fired, (std::vector<int>{5, 6, 5, 5}));
  TWatcherProcess Other({900, 700, 1000, 760}, MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'X');
  KIVO_REQUIRE(Other.IsReady());
  for (const TWatcherRecord& Record : Other.Records())
    KIVO_CHECK(Record.Kind != "hotkey-refused", "Ctrl+Alt+Shift+X is still ours");
}

KIVO_TEST(hotkeys, RefusedRegistrationsAreReported) {
  // Another program holds Ctrl+Shift+F9.
  TWatcherProcess Holder({900, 700, 1000, 760}, MOD_CONTROL | MOD_SHIFT, VK_F9);
  KIVO_REQUIRE(Holder.IsReady());
  TWin32Hotkeys Hotkeys;
  std::vector<int> Fired;
  Hotkeys.OnHotkey = [&](int AId) { Fired.push_back(AId); };
  KIVO_CHECK(!Hotkeys.Register(1, {TKey::keyF9, kmControl | kmShift}));
  KIVO_CHECK_EQ(Hotkeys.LastError(), (unsigned long)ERROR_HOTKEY_ALREADY_REGISTERED);
  KIVO_CHECK(!Hotkeys.Unregister(1), "a refused id holds nothing");

  // The same combination twice: the second is refused, the first still works.
  KIVO_REQUIRE(Hotkeys.Register(2, {TKey::keyF10, kmShift}), "error " << Hotkeys.LastError());
  KIVO_CHECK(!Hotkeys.Register(3, {TKey::keyF10, kmShift}));
  KIVO_CHECK_EQ(Hotkeys.LastError(), (unsigned long)ERROR_HOTKEY_ALREADY_REGISTERED);
  KIVO_CHECK(!Hotkeys.Register(4, {TKey::keyNone, kmShift}), "no key");
  PressCombination({VK_SHIFT}, VK_F10);
  PumpUntil([&] { return !Fired.empty(); }, 2000);
  PumpFor(200);
  KIVO_CHECK_EQ(Fired, std::vector<int>{2});

  // Registering an id again moves it to the new combination.
  KIVO_REQUIRE(Hotkeys.Register(2, {TKey::keyF11, kmShift}), "error " << Hotkeys.LastError());
  KIVO_CHECK(Hotkeys.Register(5, {TKey::keyF10, kmShift}), "F10 is free again");
  PressCombination({VK_SHIFT}, VK_F11);
  PressCombination({VK_SHIFT}, VK_F10);
  PumpUntil([&] { return Fired.size() >= 3; }, 2000);
  PumpFor(200);
  KIVO_CHECK_EQ(Fired, (std::vector<int>{2, 2, 5}));
}
