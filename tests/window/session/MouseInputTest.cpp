// What one tick sends, by the click type, button and target the controls
// show: the window's reading of its controls into the session's options.
#include "SessionFixture.h"
#include "support/Controls.h"

namespace {

using TIn = TSentInput;
// Checks how the window turns its controls into click options and what input a tick then sends.
// Each table row is set into the controls, a session runs for one tick of virtual time, and the
// recorded input is compared with a list built by the helpers below. The other tests read the
// options straight from the window, or from a running session after a control has changed.
constexpr auto Left = TMouseButton::mbLeft;
constexpr auto Right = TMouseButton::mbRight;
constexpr auto Middle = TMouseButton::mbMiddle;

// Each click is a full pair, so 2 gives press, release, press, release and not two presses in a
// row.
std::vector<TSentInput> Click(TMouseButton AButton, int ATimes = 1) {
  std::vector<TSentInput> Result;
  for (int I = 0; I < ATimes; ++I) {
    Result.push_back(TIn::Press(AButton));
    Result.push_back(TIn::Release(AButton));
  }
  return Result;
}

// Puts a single move in front of the whole list, so a double click at coordinates is expected to
// move once and not before each click. The list is taken by value, so the caller's own stays as it
// was.
std::vector<TSentInput> MoveThen(std::int32_t AX, std::int32_t AY,
                                 std::vector<TSentInput> AThen) {
  AThen.insert(AThen.begin(), TIn::Move(AX, AY));
  return AThen;
}

enum TTarget { tgCursor, tgCoordinates };

// One row of control settings and the input they should give. X and Y are the text typed into the
// edits and are not used for the cursor target; an index of -1 leaves a list with nothing chosen.
struct TTickCase {
  const char* Name;
  TTarget Target;
  const char* X;
  const char* Y;
  int ButtonIndex;
  int TypeIndex;
  int HoldMs;
  // Compared as a whole, so the order and the absence of extra input count too.
  std::vector<TSentInput> Expected;
};

class TMouseInput : public TSessionTest {
 protected:
  // One session, one tick (and the hold, if any), then stop.
  std::vector<TSentInput> OneTick(const TTickCase& ACase) {
    if (ACase.Target == tgCoordinates) {
      ControlOf<QRadioButton>(*Form, "rbCoordinates").click();
      ControlOf<TSpinEdit>(*Form, "edtCoordX").SetText(QString::fromUtf8(ACase.X));
      ControlOf<TSpinEdit>(*Form, "edtCoordY").SetText(QString::fromUtf8(ACase.Y));
    } else {
      // Chosen explicitly, because the rows share one window and an earlier row may have left the
      // coordinates selected.
      ControlOf<QRadioButton>(*Form, "rbCurrentCursorPosition").click();
    }
    Control<QComboBox>("cbButton").setCurrentIndex(ACase.ButtonIndex);
    Control<QComboBox>("cbClickType").setCurrentIndex(ACase.TypeIndex);
    Control<TSpinEdit>("seHoldMs").SetValue(ACase.HoldMs);
    SetInterval(0, 0, 1, 0);
    // Cleared before the start, so the input of earlier rows doesn't count.
    Fake.Input.Clear();
    ControlOf<QPushButton>(*Form, "btnStart").click();
    // The tick falls at 1000 ms and a hold ends HoldMs later. With holds of at most 250 ms the
    // session is stopped well before the second tick at 2000.
    Fake.Clock.Advance(1000 + ACase.HoldMs);
    ControlOf<QPushButton>(*Form, "btnStop").click();
    EXPECT_EQ(Form->ClicksDone(), 1u) << ACase.Name;
    return Fake.Input.Inputs();
  }
};

// Besides plain clicks, the rows fix the fallbacks: no button means left, no type means single, a
// hold of 0 is a plain click, and text that is no number counts as 0. Numbers outside the edit's
// range are passed on as typed, such as 250000 and -40.
TEST_F(TMouseInput, OneTickSendsTheInputOfItsClick) {
  // clang-format off
  const TTickCase Cases[] = {
      {"single left at the cursor", tgCursor, "", "", 0, 0, 0, Click(Left)},
      {"double right at the cursor", tgCursor, "", "", 1, 1, 0, Click(Right, 2)},
      {"held middle", tgCursor, "", "", 2, 2, 50, Click(Middle)},
      {"hold 0 is a plain press and release", tgCursor, "", "", 0, 2, 0, Click(Left)},
      {"no button chosen means left", tgCursor, "", "", -1, 0, 0, Click(Left)},
      {"no click type chosen means single", tgCursor, "", "", 1, -1, 0, Click(Right)},
      {"coordinates move first", tgCoordinates, "960", "540", 0, 0, 0,
       MoveThen(960, 540, Click(Left))},
      {"last pixel", tgCoordinates, "1919", "1079", 1, 0, 0, MoveThen(1919, 1079, Click(Right))},
      {"text that is no number clicks at 0", tgCoordinates, "abc", "", 0, 0, 0,
       MoveThen(0, 0, Click(Left))},
      {"typed values beyond the spin range are used as typed", tgCoordinates, "250000", "-40",
       0, 0, 0, MoveThen(250000, -40, Click(Left))},
      {"double at coordinates moves once", tgCoordinates, "0", "1079", 0, 1, 0,
       MoveThen(0, 1079, Click(Left, 2))},
  };
  // clang-format on
  for (const auto& Case : Cases) EXPECT_EQ(OneTick(Case), Case.Expected) << Case.Name;
}

TEST_F(TMouseInput, AHoldKeepsTheButtonDownForItsTimeWithoutBlocking) {
  OneTick({"held", tgCursor, "", "", 0, 2, 250, {}});
  ASSERT_EQ(Fake.Input.Log.size(), 2u);
  // The log is in microseconds: the press at 1000 ms and the release at 1250 lie 250,000 apart.
  EXPECT_EQ(Fake.Input.Log[1].AtUs - Fake.Input.Log[0].AtUs, 250'000);
}

TEST_F(TMouseInput, TheOptionsFollowTheControls) {
  // A pointer position unlike the typed coordinates, so (12,-7) below can only come from the
  // edits.
  Fake.Pointer.Position = {321, 654};
  EXPECT_EQ(Form->ReadClickOptions().Target, TClickTarget::ctCursor);
  ControlOf<QRadioButton>(*Form, "rbCoordinates").click();
  ControlOf<TSpinEdit>(*Form, "edtCoordX").SetText("12");
  ControlOf<TSpinEdit>(*Form, "edtCoordY").SetText("-7");
  EXPECT_EQ(Form->ReadClickOptions().Target, TClickTarget::ctCoordinates);
  EXPECT_EQ(Form->ReadClickOptions().Coordinates, (TPoint{12, -7}));
  ControlOf<QRadioButton>(*Form, "rbMacros").click();
  EXPECT_EQ(Form->ReadClickOptions().Target, TClickTarget::ctMacro);

  SetInterval(1, 2, 3, 4);
  Control<QCheckBox>("chkJitter").setChecked(true);
  Control<TSpinEdit>("seJitterMs").SetValue(25);
  Control<TSpinEdit>("seStartDelaySS").SetValue(7);
  Control<QRadioButton>("rbRepeatCount").click();
  Control<TSpinEdit>("seRepeat").SetValue(9);
  const TClickOptions Options = Form->ReadClickOptions();
  // Hours, minutes, seconds and milliseconds add up to one value, here 3,723,004 ms.
  EXPECT_EQ(Options.IntervalMs, 3600000 + 120000 + 3000 + 4);
  EXPECT_EQ(Options.JitterMs, 25);
  EXPECT_EQ(Options.StartDelaySeconds, 7);
  EXPECT_TRUE(Options.RepeatLimited);
  EXPECT_EQ(Options.RepeatCount, 9);
  // Only the box is cleared: the edit still holds 25, but it must not reach the options.
  Control<QCheckBox>("chkJitter").setChecked(false);
  EXPECT_EQ(Form->ReadClickOptions().JitterMs, 0) << "jitter off counts as none";
}

// Every control the session reads reaches a running session at once, so
// its next tick uses it.
TEST_F(TMouseInput, AChangeOfAControlReachesTheRunningSession) {
  // The clock never advances in this test, so no tick is due; it compares the session's options,
  // not the input sent.
  SetInterval(0, 0, 0, 100);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  Control<QComboBox>("cbButton").setCurrentIndex(2);
  EXPECT_EQ(Form->Session().Options().Button, Middle);
  Control<QComboBox>("cbClickType").setCurrentIndex(1);
  EXPECT_EQ(Form->Session().Options().Kind, TClickKind::ckDouble);
  Control<TSpinEdit>("seMillis").SetValue(40);
  EXPECT_EQ(Form->Session().Options().IntervalMs, 40);
  ControlOf<QRadioButton>(*Form, "rbCoordinates").click();
  ControlOf<TSpinEdit>(*Form, "edtCoordX").SetText("33");
  EXPECT_EQ(Form->Session().Options().Coordinates.X, 33);
  Control<QCheckBox>("chkJitter").setChecked(true);
  Control<TSpinEdit>("seJitterMs").SetValue(5);
  EXPECT_EQ(Form->Session().Options().JitterMs, 5);
  Control<QRadioButton>("rbRepeatCount").click();
  Control<TSpinEdit>("seRepeat").SetValue(3);
  EXPECT_TRUE(Form->Session().Options().RepeatLimited);
  EXPECT_EQ(Form->Session().Options().RepeatCount, 3);
  // The click type is double by now, yet the hold time is passed on all the same, ready for a
  // later change to a held click.
  Control<TSpinEdit>("seHoldMs").SetValue(12);
  EXPECT_EQ(Form->Session().Options().HoldMs, 12);
}

}  // namespace
