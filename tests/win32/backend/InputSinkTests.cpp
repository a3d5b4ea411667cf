// The sink's clicks as another program's window receives them: the mouse
// watcher, a separate process over a known area of the display.
#include <windows.h>

#include "TTestRunner.h"
#include "TWatcherProcess.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32InputSink.h"
#include "platform/win32/TWin32Pointer.h"

namespace {

// The right and bottom edges lie outside the area: its last pixel is 739, 559, which is why the
// tests aim at Right - 1 and Bottom - 1.
const TRect KArea{100, 80, 740, 560};

// Gives the letter that the watcher's records carry for a button, so expected strings can be built
// from the enum. A value outside the three yields '?'.
char ButtonLetter(TMouseButton AButton) {
  switch (AButton) {
    case TMouseButton::mbLeft: return 'L';
    case TMouseButton::mbRight: return 'R';
    case TMouseButton::mbMiddle: return 'M';
  }
  return '?';
}

// The records from AFrom on without moves, as "down L", "up L"...
std::vector<std::string> ButtonRecords(const TWatcherProcess& AWatcher, size_t AFrom) {
  // Dropping the moves lets callers compare the exact order of button events, whether or not the
  // pointer moved in between.
  std::vector<std::string> Result;
  for (const TWatcherRecord& Record : AWatcher.MouseRecordsFrom(AFrom))
    if (Record.Kind != "move") Result.push_back(Record.Kind + " " + Record.Button);
  return Result;
}

// AFrom has to be taken before the input is sent, or records that arrive early are missed. Extra
// records also satisfy the wait, so callers that need an exact count compare the list afterwards.
bool WaitForButtons(const TWatcherProcess& AWatcher, size_t AFrom, size_t ACount) {
  return PumpUntil([&] { return ButtonRecords(AWatcher, AFrom).size() >= ACount; }, 3000);
}

}  // namespace

KIVO_TEST(input, ClicksArriveAtTheExactPixel) {
  TWatcherProcess Watcher(KArea);
  KIVO_REQUIRE(Watcher.IsReady());
  TWin32InputSink Sink;
  TWin32Pointer Pointer;
  struct TRow {
    TPoint Point;
    TMouseButton Button;
  };
  // The four corners, two pixels just inside them and two in the middle. Neighbouring rows use
  // different buttons, so Windows cannot join two quick clicks into a double click and report
  // "dblclk" in place of "down".
  const TRow Rows[] = {
      {{KArea.Left, KArea.Top}, TMouseButton::mbLeft},
      {{KArea.Right - 1, KArea.Top}, TMouseButton::mbRight},
      {{KArea.Left, KArea.Bottom - 1}, TMouseButton::mbMiddle},
      {{KArea.Right - 1, KArea.Bottom - 1}, TMouseButton::mbLeft},
      {{KArea.Left + 1, KArea.Top + 1}, TMouseButton::mbRight},
      {{420, 320}, TMouseButton::mbMiddle},
      {{421, 333}, TMouseButton::mbRight},
      {{KArea.Right - 2, KArea.Bottom - 2}, TMouseButton::mbLeft},
  };
  for (const TRow& Row : Rows) {
    // Taken before the move, so the move's own record is checked against the aimed pixel too.
    const size_t From = Watcher.MouseRecordCount();
    Sink.MoveTo(Row.Point);
    Sink.Press(Row.Button);
    Sink.Release(Row.Button);
    KIVO_CHECK(WaitForButtons(Watcher, From, 2), "at " << Row.Point);
    const char Letter = ButtonLetter(Row.Button);
    const std::vector<std::string> Expected{std::string("down ") + Letter,
                                            std::string("up ") + Letter};
    KIVO_CHECK_EQ(ButtonRecords(Watcher, From), Expected, "at " << Row.Point);
    for (const TWatcherRecord& Record : Watcher.MouseRecordsFrom(From))
      KIVO_CHECK_EQ(Record.Point, Row.Point, Record.Kind << " " << Record.Button);
    TPoint At;
    KIVO_CHECK(Pointer.GetCursorPos(At) && At == Row.Point, "pointer at " << At);
  }
}

// A press and release go where the pointer is, which another program put
// there: no move of ours comes with them.
KIVO_TEST(input, PressAndReleaseLeaveThePointerWhereItIs) {
  TWatcherProcess Watcher(KArea);
  KIVO_REQUIRE(Watcher.IsReady());
  TWin32InputSink Sink;
  TWin32Pointer Pointer;
  const TPoint Places[] = {{KArea.Left + 37, KArea.Top + 211}, {KArea.Right - 9, KArea.Top + 3}};
  for (const TPoint Place : Places) {
    ForeignMoveTo(Place);
    // The foreign move's record has to arrive before From is taken, or it would be counted as a
    // move of the sink's.
    PumpFor(50);
    TPoint Before;
    // The position is read back instead of assuming Place, so the test does not depend on how
    // exactly the foreign move lands.
    KIVO_REQUIRE(Pointer.GetCursorPos(Before));
    const size_t From = Watcher.MouseRecordCount();
    Sink.Press(TMouseButton::mbLeft);
    Sink.Release(TMouseButton::mbLeft);
    Sink.Press(TMouseButton::mbRight);
    Sink.Release(TMouseButton::mbRight);
    KIVO_CHECK(WaitForButtons(Watcher, From, 4));
    // A stray move could follow the fourth button record; this leaves it time to show up.
    PumpFor(100);
    for (const TWatcherRecord& Record : Watcher.MouseRecordsFrom(From)) {
      KIVO_CHECK(Record.Kind != "move", "a move to " << Record.Point);
      KIVO_CHECK_EQ(Record.Point, Before, Record.Kind << " " << Record.Button);
    }
    TPoint After;
    KIVO_CHECK(Pointer.GetCursorPos(After) && After == Before, "pointer at " << After);
  }
}

KIVO_TEST(input, DoubleClickAndHoldArriveInOrder) {
  TWatcherProcess Watcher(KArea);
  KIVO_REQUIRE(Watcher.IsReady());
  TWin32InputSink Sink;
  const TPoint Place{300, 250};
  Sink.MoveTo(Place);
  // The move's record may still arrive after this count, which does no harm because ButtonRecords
  // leaves moves out.
  size_t From = Watcher.MouseRecordCount();
  Sink.Press(TMouseButton::mbLeft);
  Sink.Release(TMouseButton::mbLeft);
  Sink.Press(TMouseButton::mbLeft);
  Sink.Release(TMouseButton::mbLeft);
  KIVO_CHECK(WaitForButtons(Watcher, From, 4));
  // Windows turns the second press of a quick pair into a double click.
  const std::vector<std::string> Double{"down L", "up L", "dblclk L", "up L"};
  KIVO_CHECK_EQ(ButtonRecords(Watcher, From), Double);

  // Far enough, and late enough, not to pair with the double click.
  PumpFor(GetDoubleClickTime() + 50);
  Sink.MoveTo({600, 450});
  From = Watcher.MouseRecordCount();
  const DWORD HoldMs = 300;
  Sink.Press(TMouseButton::mbRight);
  PumpFor(HoldMs);
  Sink.Release(TMouseButton::mbRight);
  KIVO_CHECK(WaitForButtons(Watcher, From, 2));
  std::vector<TWatcherRecord> Buttons;
  // Whole records are kept here because the hold is measured from their times, which ButtonRecords
  // drops.
  for (const TWatcherRecord& Record : Watcher.MouseRecordsFrom(From))
    if (Record.Kind != "move") Buttons.push_back(Record);
  // Stops the test before the indexing below if either record is absent.
  KIVO_REQUIRE(Buttons.size() == 2, "records: " << ButtonRecords(Watcher, From));
  KIVO_CHECK(Buttons[0].Kind == "down" && Buttons[1].Kind == "up");
  const unsigned long Held = Buttons[1].TimeMs - Buttons[0].TimeMs;
  // With HoldMs at 300, a hold of 299 to 499 ms passes: one millisecond of slack below, and room
  // above for a late wake-up.
  KIVO_CHECK(Held >= HoldMs - 1 && Held < HoldMs + 200, "held " << Held << " ms");
}

// The warm-up before a session's first deadline reaches no window: no move,
// button or key, nothing left down, the pointer where it was. The same
// watcher then sees a click, so it was listening.
KIVO_TEST(input, WarmUpSendsNothing) {
  TWatcherProcess Watcher(KArea);
  KIVO_REQUIRE(Watcher.IsReady());
  TWin32InputSink Sink;
  TWin32Pointer Pointer;
  // Puts the pointer over the watcher's area, so a stray button or move from the warm-up would be
  // recorded.
  ForeignMoveTo({400, 300});
  PumpFor(100);
  TPoint Before;
  KIVO_REQUIRE(Pointer.GetCursorPos(Before));
  const size_t MouseFrom = Watcher.MouseRecordCount();
  const size_t KeysFrom = Watcher.KeyRecordCount();
  // Both values of the flag are run, and neither may produce a mouse or key record.
  for (const bool Keys : {false, true}) Sink.WarmUp(Keys);
  PumpFor(300);
  KIVO_CHECK_EQ(Watcher.MouseRecordsFrom(MouseFrom).size(), size_t(0));
  KIVO_CHECK_EQ(Watcher.KeyRecordsFrom(KeysFrom).size(), size_t(0));
  // The high bit of GetAsyncKeyState means the key is down now. The cast gives the braced list a
  // single element type, which the loop needs.
  for (const int Vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_SHIFT, VK_CONTROL, VK_MENU, int('A')})
    KIVO_CHECK((GetAsyncKeyState(Vk) & 0x8000) == 0, "virtual key " << Vk << " is down");
  TPoint After;
  KIVO_CHECK(Pointer.GetCursorPos(After) && After == Before, "pointer at " << After);

  Sink.Press(TMouseButton::mbLeft);
  Sink.Release(TMouseButton::mbLeft);
  // Counting still starts before the warm-up, so a button event from it that arrived late would
  // spoil the exact comparison below.
  KIVO_CHECK(WaitForButtons(Watcher, MouseFrom, 2));
  const std::vector<std::string> Click{"down L", "up L"};
  KIVO_CHECK_EQ(ButtonRecords(Watcher, MouseFrom), Click);
}
