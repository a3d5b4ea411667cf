// The keyboard and the wheels: what the hook sees of another program's
// keys and wheel turns, and what our sink's reach another program's window.
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "TTestRunner.h"
#include "TWatcherProcess.h"
#include "TestEnvironment.h"
#include "platform/win32/ScanCodes.h"
#include "platform/win32/TWin32InputSink.h"
#include "platform/win32/TWin32MouseHook.h"

// Found by the list printer of TestEnvironment.h: beside the record's type.
static std::ostream& operator<<(std::ostream& AStream, const TWatcherRecord& ARecord) {
  if (ARecord.IsKey())
    return AStream << ARecord.Kind << " vk " << ARecord.Vk << " scan " << ARecord.Scan
                   << (ARecord.Extended ? " E0" : "");
  if (ARecord.Kind == "wheel")
    return AStream << "wheel " << ARecord.Button << " " << ARecord.Amount << " " << ARecord.Point;
  return AStream << ARecord.Kind << " " << ARecord.Button << " " << ARecord.Point;
}

namespace {

const TRect KArea{100, 80, 740, 560};

// Wine's ntdll has an export of its own.
bool RunsUnderWine() {
  const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
  return Ntdll && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
}

// The hook's events without their times.
struct TSeen {
  std::vector<TMouseEvent> Events;
  THookProc Proc() {
    return [this](const TMouseEvent& AEvent) {
      TMouseEvent Timeless = AEvent;
      Timeless.TimeMs = 0;
      Events.push_back(Timeless);
    };
  }
  // Waits for ACount events other than moves, and a little longer.
  bool WaitFor(size_t ACount) {
    const bool Reached = PumpUntil([&] { return WithoutMoves().size() >= ACount; }, 3000);
    PumpFor(150);  // and nothing more
    return Reached;
  }
  // The events but the moves, without their places. (Under Wine the
  // pointer jumps back to where the X pointer is now and then, a move of
  // its own.)
  std::vector<TMouseEvent> WithoutMoves() const {
    std::vector<TMouseEvent> Result;
    for (TMouseEvent Event : Events)
      if (Event.Kind != TMouseEventKind::mkMove) {
        Event.Point = {};
        Result.push_back(Event);
      }
    return Result;
  }
  // Each key and wheel event happens where the last move before it took
  // the pointer (AStart before any): the faults, empty if none.
  std::string PlacesOffTheMoves(TPoint AStart) const {
    std::ostringstream Faults;
    TPoint At = AStart;
    for (const TMouseEvent& Event : Events) {
      if (Event.Kind == TMouseEventKind::mkMove) At = Event.Point;
      else if (Event.Point != At) Faults << " " << Event << " not at " << At;
    }
    return Faults.str();
  }
};

// Events without a place, as WithoutMoves gives them.
TMouseEvent KeyEvent(TMouseEventKind AKind, TKeyCode AKey) {
  TMouseEvent Event;
  Event.Kind = AKind;
  Event.Key = AKey;
  return Event;
}

TMouseEvent WheelEvent(TScrollAxis AAxis, int AAmount) {
  TMouseEvent Event;
  Event.Kind = TMouseEventKind::mkWheel;
  Event.Axis = AAxis;
  Event.Amount = AAmount;
  return Event;
}

std::wstring KeyItems(unsigned AScan, bool AExtended) {
  const std::wstring Key = L"key " + std::to_wstring(AScan) + (AExtended ? L" 1 " : L" 0 ");
  return Key + L"down " + Key + L"up ";
}

std::wstring VkItems(unsigned AVk) {
  const std::wstring Key = L"vk " + std::to_wstring(AVk) + L" ";
  return Key + L"down " + Key + L"up ";
}

// The watcher up, and the keyboard's focus in it: a click of another
// program's into it, as a user would.
bool ShowWatcherWithFocus(TWatcherProcess& AWatcher) {
  if (!AWatcher.IsReady()) return false;
  ForeignMoveTo({KArea.Left + 20, KArea.Top + 20});
  ForeignButton(MOUSEEVENTF_LEFTDOWN);
  ForeignButton(MOUSEEVENTF_LEFTUP);
  return AWatcher.WaitForMouseRecords(2);
}

}  // namespace

KIVO_TEST(hook, SeesAnotherProgramsKeysAndWheel) {
  TWin32MouseHook Hook;
  Hook.SetKeysWanted(true);
  TSeen Seen;
  KIVO_REQUIRE(Hook.Install(Seen.Proc()));
  using enum TMouseEventKind;
  using enum TScrollAxis;
  // By scan code, plain and with E0; by virtual key alone (no scan code),
  // as some programs send. Num Lock twice, to leave it as it was. The
  // pointer moved first, and again in between.
  const std::wstring Items = L"move 333 222 " + KeyItems(0x1E, false) + KeyItems(0x1D, true) +
                             KeyItems(0x1C, true) + KeyItems(0x4B, true) +
                             KeyItems(0x36, false) + L"move 444 111 " + VkItems(VK_HOME) +
                             VkItems('B') + VkItems(VK_NUMLOCK) + VkItems(VK_NUMLOCK) +
                             L"wheel 120 wheel -240 hwheel 120 hwheel -30";
  KIVO_REQUIRE(SendFromAnotherProcess(Items));
  std::vector<TMouseEvent> Expected;
  for (const TKeyCode Key : {30, 97, 96, 105, 54, 102, 48, 69, 69}) {
    Expected.push_back(KeyEvent(mkKeyDown, Key));
    Expected.push_back(KeyEvent(mkKeyUp, Key));
  }
  Expected.push_back(WheelEvent(saVertical, 120));
  Expected.push_back(WheelEvent(saVertical, -240));
  Expected.push_back(WheelEvent(saHorizontal, 120));
  Expected.push_back(WheelEvent(saHorizontal, -30));
  KIVO_CHECK(Seen.WaitFor(Expected.size()));
  KIVO_CHECK_EQ(Seen.WithoutMoves(), Expected);
  KIVO_REQUIRE(!Seen.Events.empty() && Seen.Events.front().Kind == mkMove, Seen.Events);
  KIVO_CHECK_EQ(Seen.Events.front().Point, (TPoint{333, 222}));
  const std::string Faults = Seen.PlacesOffTheMoves({});
  KIVO_CHECK(Faults.empty(), Faults);
}

// No keyboard hook unless keys are wanted, and the wish counts from the
// next Install on; the wheel comes either way.
KIVO_TEST(hook, KeysOnlyWhenWanted) {
  TWin32MouseHook Hook;
  TSeen Seen;
  using enum TMouseEventKind;
  const std::wstring Items = KeyItems(0x1E, false) + L"wheel 120";
  struct TStep {
    bool Wanted;
    bool Reinstall;
    bool KeysSeen;
  };
  const TStep Steps[] = {
      {false, true, false},
      {true, false, false},  // wanted, not yet installed again
      {true, true, true},
      {false, false, true},
      {false, true, false},
  };
  int Index = 0;
  for (const TStep& Step : Steps) {
    Hook.SetKeysWanted(Step.Wanted);
    if (Step.Reinstall) KIVO_REQUIRE(Hook.Install(Seen.Proc()), "step " << Index);
    Seen.Events.clear();
    KIVO_REQUIRE(SendFromAnotherProcess(Items), "step " << Index);
    std::vector<TMouseEvent> Expected;
    if (Step.KeysSeen) {
      Expected.push_back(KeyEvent(mkKeyDown, 30));
      Expected.push_back(KeyEvent(mkKeyUp, 30));
    }
    Expected.push_back(WheelEvent(TScrollAxis::saVertical, 120));
    Seen.WaitFor(Expected.size());
    KIVO_CHECK_EQ(Seen.WithoutMoves(), Expected, "step " << Index);
    ++Index;
  }
}

// Keys still down when the hook goes in (the record hotkey held a little
// long): their auto-repeat is no typing; their releases are handed over,
// and what is pressed afterwards, the same keys among them, is seen as
// ever. Held by virtual key: Wine 8 gives a key sent by scan code alone no
// virtual key, so no key state shows it down.
KIVO_TEST(hook, KeysHeldSinceBeforeTheInstallAreNotPressedByTheirRepeats) {
  KIVO_REQUIRE(SendFromAnotherProcess(L"vk 66 down vk 162 down"));  // B, left Ctrl
  TWin32MouseHook Hook;
  Hook.SetKeysWanted(true);
  TSeen Seen;
  KIVO_REQUIRE(Hook.Install(Seen.Proc()));
  KIVO_REQUIRE(SendFromAnotherProcess(L"vk 66 down vk 162 down vk 66 down vk 162 up vk 66 up " +
                                      KeyItems(0x1E, false) + KeyItems(0x30, false) +
                                      VkItems(VK_LCONTROL)));
  using enum TMouseEventKind;
  const std::vector<TMouseEvent> Expected{
      KeyEvent(mkKeyUp, 29),   KeyEvent(mkKeyUp, 48),   KeyEvent(mkKeyDown, 30),
      KeyEvent(mkKeyUp, 30),   KeyEvent(mkKeyDown, 48), KeyEvent(mkKeyUp, 48),
      KeyEvent(mkKeyDown, 29), KeyEvent(mkKeyUp, 29),
  };
  KIVO_CHECK(Seen.WaitFor(Expected.size()));
  KIVO_CHECK_EQ(Seen.WithoutMoves(), Expected);
}

KIVO_TEST(hook, SkipsTheKeysAndWheelOurSinkSends) {
  TWin32MouseHook Hook;
  Hook.SetKeysWanted(true);
  TSeen Seen;
  KIVO_REQUIRE(Hook.Install(Seen.Proc()));
  TWin32InputSink Sink;
  // Our own move is not delivered, but the keys after it happen there.
  const TPoint Place{410, 310};
  Sink.MoveTo(Place);
  PumpFor(100);
  for (const TKeyCode Key : {30, 97, 105, 119}) {
    Sink.PressKey(Key);
    Sink.ReleaseKey(Key);
  }
  Sink.Scroll(TScrollAxis::saVertical, 120);
  Sink.Scroll(TScrollAxis::saHorizontal, -240);
  // Another program's key afterwards marks the end of ours.
  KIVO_REQUIRE(SendFromAnotherProcess(KeyItems(0x1F, false)));
  const std::vector<TMouseEvent> Expected{KeyEvent(TMouseEventKind::mkKeyDown, 31),
                                          KeyEvent(TMouseEventKind::mkKeyUp, 31)};
  KIVO_CHECK(Seen.WaitFor(Expected.size()));
  KIVO_CHECK_EQ(Seen.WithoutMoves(), Expected);
  const std::string Faults = Seen.PlacesOffTheMoves(Place);
  KIVO_CHECK(Faults.empty(), Faults);
}

KIVO_TEST(input, KeysArriveByTheirPlace) {
  TWatcherProcess Watcher(KArea);
  KIVO_REQUIRE(ShowWatcherWithFocus(Watcher));
  TWin32InputSink Sink;
  struct TRow {
    TKeyCode Key;
    unsigned Vk;  // what the window gets in wParam
    bool System;  // WM_SYSKEYDOWN/UP: Alt
  };
  const TRow Rows[] = {
      {30, 'A', false},          {44, 'Z', false},          {2, '1', false},
      {11, '0', false},          {1, VK_ESCAPE, false},     {28, VK_RETURN, false},
      {57, VK_SPACE, false},     {15, VK_TAB, false},       {14, VK_BACK, false},
      {59, VK_F1, false},        {87, VK_F11, false},       {88, VK_F12, false},
      {42, VK_SHIFT, false},     {54, VK_SHIFT, false},     {29, VK_CONTROL, false},
      {97, VK_CONTROL, false},   {56, VK_MENU, true},       {100, VK_MENU, true},
      {102, VK_HOME, false},     {107, VK_END, false},      {104, VK_PRIOR, false},
      {109, VK_NEXT, false},     {103, VK_UP, false},       {108, VK_DOWN, false},
      {105, VK_LEFT, false},     {106, VK_RIGHT, false},    {110, VK_INSERT, false},
      {111, VK_DELETE, false},   {96, VK_RETURN, false},    {98, VK_DIVIDE, false},
      {55, VK_MULTIPLY, false},  {74, VK_SUBTRACT, false},  {78, VK_ADD, false},
      {125, VK_LWIN, false},     {126, VK_RWIN, false},     {127, VK_APPS, false},
      {119, VK_PAUSE, false},    {70, VK_SCROLL, false},    {69, VK_NUMLOCK, false},
      {69, VK_NUMLOCK, false},  // again, to leave it as it was
  };
  for (const TRow& Row : Rows) {
    const size_t From = Watcher.KeyRecordCount();
    Sink.PressKey(Row.Key);
    Sink.ReleaseKey(Row.Key);
    KIVO_CHECK(Watcher.WaitForKeyRecords(From + 2), "key " << Row.Key);
    PumpFor(30);
    const std::vector<TWatcherRecord> Got = Watcher.KeyRecordsFrom(From);
    const TScanCode Scan = ScanCodeFromKeyCode(Row.Key);
    KIVO_CHECK(Got.size() == 2, "key " << Row.Key << ": " << Got);
    for (size_t I = 0; I < Got.size() && I < 2; ++I) {
      const std::string Kind = std::string(Row.System ? "sys" : "") + (I == 0 ? "keydown" : "keyup");
      KIVO_CHECK(Got[I].Kind == Kind && Got[I].Vk == Row.Vk && Got[I].Scan == Scan.Code &&
                     Got[I].Extended == Scan.Extended,
                 "key " << Row.Key << " gave " << Got[I]);
    }
  }
}

// What a user types in a field: the characters of the layout.
KIVO_TEST(input, KeysTypeText) {
  TWatcherProcess Watcher(KArea);
  KIVO_REQUIRE(ShowWatcherWithFocus(Watcher));
  TWin32InputSink Sink;
  const std::wstring Before = Watcher.Typed();
  auto Tap = [&](TKeyCode AKey) {
    Sink.PressKey(AKey);
    Sink.ReleaseKey(AKey);
  };
  Sink.PressKey(42);  // Shift
  Tap(35);            // H
  Sink.ReleaseKey(42);
  Tap(23);            // i
  Tap(57);            // space
  Tap(3);             // 2
  KIVO_CHECK(PumpUntil([&] { return Watcher.Typed().size() >= Before.size() + 4; }, 3000));
  const std::wstring Typed = Watcher.Typed().substr(Before.size());
  KIVO_CHECK(Typed == L"Hi 2", "typed " << std::string(Typed.begin(), Typed.end()));
}

KIVO_TEST(input, WheelTurnsArriveWithTheirAmounts) {
  TWatcherProcess Watcher(KArea);
  KIVO_REQUIRE(ShowWatcherWithFocus(Watcher));
  TWin32InputSink Sink;
  const TPoint Place{420, 300};
  Sink.MoveTo(Place);
  struct TRow {
    TScrollAxis Axis;
    int Amount;
    std::vector<int> Arrives;  // a large turn comes in parts
  };
  using enum TScrollAxis;
  const TRow Rows[] = {
      {saVertical, 120, {120}},     {saVertical, -240, {-240}}, {saVertical, 30, {30}},
      {saHorizontal, 120, {120}},   {saHorizontal, -45, {-45}},
      {saVertical, 40000, {32760, 7240}}, {saHorizontal, -32768, {-32760, -8}},
      {saVertical, 0, {}},
      // At most a thousand notches a call, as on X11: an edited file's huge
      // amount must not keep the player busy for tens of thousands of parts.
      {saVertical, -120000, {-32760, -32760, -32760, -21720}},
      {saVertical, 2147483647, {32760, 32760, 32760, 21720}},
      {saHorizontal, -2147483647 - 1, {-32760, -32760, -32760, -21720}},
  };
  for (const TRow& Row : Rows) {
    const size_t From = Watcher.MouseRecordCount();
    Sink.Scroll(Row.Axis, Row.Amount);
    // A click after each turn marks its end.
    Sink.Press(TMouseButton::mbMiddle);
    Sink.Release(TMouseButton::mbMiddle);
    KIVO_CHECK(Watcher.WaitForMouseRecords(From + Row.Arrives.size() + 2), "amount " << Row.Amount);
    std::vector<int> Arrived;
    for (const TWatcherRecord& Record : Watcher.MouseRecordsFrom(From)) {
      if (Record.Kind != "wheel") continue;
      KIVO_CHECK(Record.Button == (Row.Axis == saVertical ? 'V' : 'H'), Record);
      // Wine 8 gives WM_MOUSEHWHEEL an old pointer position.
      if (Row.Axis == saVertical || !RunsUnderWine()) KIVO_CHECK_EQ(Record.Point, Place, Record);
      Arrived.push_back(Record.Amount);
    }
    KIVO_CHECK_EQ(Arrived, Row.Arrives, "amount " << Row.Amount);
  }
}

// The table against the system's own layout: each place's scan code names
// the virtual key of that key, and back. Wine 8's layout reads scan codes
// without their E0, and takes 37 for Print: there only the keys without an
// E0 twin are compared.
KIVO_TEST(keys, ScanCodesNameTheLayoutsKeys) {
  struct TRow {
    TKeyCode Key;
    unsigned Vk;
    bool Twin;  // shares its code with an E0 key (or is one)
  };
  const TRow Rows[] = {
      {30, 'A', false},          {16, 'Q', false},          {2, '1', false},
      {1, VK_ESCAPE, false},     {14, VK_BACK, false},      {59, VK_F1, false},
      {68, VK_F10, false},       {87, VK_F11, false},       {88, VK_F12, false},
      {42, VK_LSHIFT, false},    {54, VK_RSHIFT, false},    {58, VK_CAPITAL, false},
      {70, VK_SCROLL, false},    {74, VK_SUBTRACT, false},  {78, VK_ADD, false},
      {28, VK_RETURN, true},     {29, VK_LCONTROL, true},   {56, VK_LMENU, true},
      {55, VK_MULTIPLY, true},   {97, VK_RCONTROL, true},   {100, VK_RMENU, true},
      {102, VK_HOME, true},      {103, VK_UP, true},        {104, VK_PRIOR, true},
      {105, VK_LEFT, true},      {106, VK_RIGHT, true},     {107, VK_END, true},
      {108, VK_DOWN, true},      {109, VK_NEXT, true},      {110, VK_INSERT, true},
      {111, VK_DELETE, true},    {98, VK_DIVIDE, true},     {125, VK_LWIN, true},
      {126, VK_RWIN, true},      {127, VK_APPS, true},
  };
  int Compared = 0;
  for (const TRow& Row : Rows) {
    if (Row.Twin && RunsUnderWine()) continue;
    ++Compared;
    const TScanCode Scan = ScanCodeFromKeyCode(Row.Key);
    const UINT Vk = MapVirtualKeyW(Scan.Code | (Scan.Extended ? 0xE000u : 0u), MAPVK_VSC_TO_VK_EX);
    KIVO_CHECK_EQ(Vk, Row.Vk, "key " << Row.Key);
    const UINT Back = MapVirtualKeyW(Row.Vk, MAPVK_VK_TO_VSC_EX);
    KIVO_CHECK_EQ(KeyCodeFromScanCode({std::uint8_t(Back & 0xFF), (Back >> 8) == 0xE0}), Row.Key,
                  "virtual key " << Row.Vk << " scan " << Back);
  }
  KIVO_CHECK(Compared >= 15, "compared " << Compared);
}
