// The pick button on the virtual clock: the countdown in the status line,
// the fake pointer's position into X and Y with "Coordinates:" selected,
// cancels by Escape and by Stop, and no pick without a readable pointer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"

namespace {

// Runs the main window's pick on a fake clock, so a countdown moves only when a test advances the
// time. Picking ends in one of two ways: after three seconds the pointer is read and X, Y and the
// coordinates choice are set, or a cancel leaves them as they were. PickPositionNow reaches the
// first ending without a countdown. The status line in Label1 tells which one happened, and the
// tests read it together with the controls.
class TPickTest : public TWindowTest {
 public:
  // The status line at each of the given times after AStartMs.
  std::vector<QString> StatusAt(std::int64_t AStartMs, std::initializer_list<std::int64_t> ATimes) {
    std::vector<QString> Texts;
    for (std::int64_t Ms : ATimes) {
      // Advance takes a span, so the time still missing is worked out from the current time. The
      // times must therefore ascend: 999 followed by 1000 advances by 1.
      Fake.Clock.Advance(AStartMs + Ms - Fake.Clock.NowMs());
      Texts.push_back(Control<QLabel>("Label1").text());
    }
    return Texts;
  }
  // Public, because the table of cases calls it through a TPickTest reference, which a derived
  // test class may not do with a protected member.
  void PressEscape(QWidget* ATo) {
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(ATo, &Press);
  }
  void PressStopHotkey() { Fake.Hotkeys.Fire(StopHotkeyId); }
};

TEST_F(TPickTest, TheCountdownPutsThePointerIntoTheCoordinates) {
  TFrmMain& F = Create();
  auto& Pick = ControlOf<QPushButton>(F, "btnPick");
  auto& CoordX = ControlOf<TSpinEdit>(F, "edtCoordX");
  EXPECT_TRUE(Pick.isEnabled());
  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
  EXPECT_FALSE(CoordX.isEnabled());
  const std::int64_t Start = Fake.Clock.NowMs();
  Pick.click();
  EXPECT_TRUE(F.IsPicking());
  EXPECT_TRUE(ControlOf<QPushButton>(F, "btnStop").isEnabled());
  EXPECT_FALSE(Pick.isEnabled());
  // The pointer arrives 100 ms before the end, so a position read at the click or at an earlier
  // tick would be wrong.
  Fake.Clock.At(Start + 2900, [&] { Fake.Pointer.Position = {1234, 567}; });
  EXPECT_EQ(StatusAt(Start, {0, 999, 1000, 2000}),
            (std::vector<QString>{"Move the pointer to the target: 3",
                                  "Move the pointer to the target: 3",
                                  "Move the pointer to the target: 2",
                                  "Move the pointer to the target: 1"}));
  // The clock stands at 2000 after the last status, so this second passes the move at 2900 and
  // ends the countdown at 3000.
  Fake.Clock.Advance(1000);
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Picked point: 1234, 567");
  EXPECT_EQ(CoordX.Value(), 1234);
  EXPECT_EQ(ControlOf<TSpinEdit>(F, "edtCoordY").Value(), 567);
  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCoordinates").isChecked());
  EXPECT_TRUE(CoordX.isEnabled());  // the coordinates' rule ran
  EXPECT_FALSE(F.IsPicking());
  EXPECT_FALSE(ControlOf<QPushButton>(F, "btnStop").isEnabled());
  EXPECT_TRUE(Pick.isEnabled());
  // What the next session clicks.
  EXPECT_EQ(F.ReadClickOptions().Coordinates, (TPoint{1234, 567}));
}

TEST_F(TPickTest, EscapeOrStopCancelsTheCountdown) {
  const struct {
    const char* Name;
    std::function<void(TPickTest&, TFrmMain&)> Cancel;
  } Cases[] = {
      {"Escape on a control",
       [](TPickTest& T, TFrmMain& F) { T.PressEscape(&ControlOf<TSpinEdit>(F, "seMillis")); }},
      {"Escape on the window", [](TPickTest& T, TFrmMain& F) { T.PressEscape(&F); }},
      {"Stop", [](TPickTest&, TFrmMain& F) { ControlOf<QPushButton>(F, "btnStop").click(); }},
      {"the stop hotkey", [](TPickTest& T, TFrmMain&) { T.PressStopHotkey(); }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFrmMain& F = Create();
    // A mark that differs from any picked value here: it must still be there after the cancel.
    ControlOf<TSpinEdit>(F, "edtCoordX").SetValue(5);
    ControlOf<QPushButton>(F, "btnPick").click();
    Fake.Clock.Advance(1500);
    Case.Cancel(*this, F);
    EXPECT_FALSE(F.IsPicking());
    EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Pick cancelled.");
    EXPECT_FALSE(ControlOf<QPushButton>(F, "btnStop").isEnabled());
    EXPECT_TRUE(ControlOf<QPushButton>(F, "btnPick").isEnabled());
    // Goes well past the point where the countdown would have ended, so a timer left running would
    // show itself.
    Fake.Clock.Advance(5000);
    EXPECT_EQ(ControlOf<TSpinEdit>(F, "edtCoordX").Value(), 5);
    EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
    EXPECT_FALSE(F.IsRunning());
    // Each case gets a window of its own. F is invalid after this.
    Form.reset();
  }
}

TEST_F(TPickTest, EscapeOutsideACountdownIsLeftAlone) {
  TFrmMain& F = Create();
  // Any message written because of the Escape would replace this text.
  ControlOf<QLabel>(F, "Label1").setText("Ready");
  PressEscape(&Control<TSpinEdit>("seMillis"));
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Ready");
}

TEST_F(TPickTest, TheHotkeyActionPicksAtOnce) {
  TFrmMain& F = Create();
  Fake.Pointer.Position = {7, 8};
  // The clock is not advanced, so the result has to be there when the call returns.
  F.PickPositionNow();
  EXPECT_EQ(ControlOf<TSpinEdit>(F, "edtCoordX").Value(), 7);
  EXPECT_EQ(ControlOf<TSpinEdit>(F, "edtCoordY").Value(), 8);
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Picked point: 7, 8");
}

TEST_F(TPickTest, WithoutAReadablePointerThePickIsDisabledAndSaysWhy) {
  // Set before the window is created, so that the button is already disabled when it is first
  // looked at.
  Fake.Pointer.Fails = true;
  TFrmMain& F = Create();
  EXPECT_FALSE(ControlOf<QPushButton>(F, "btnPick").isEnabled());
  EXPECT_TRUE(ControlOf<QPushButton>(F, "btnPick")
                  .toolTip()
                  .contains("does not let a program read the pointer"));
  // This call does not go through the disabled button, so it has to refuse by itself and give the
  // reason in the status line.
  F.PickPositionNow();
  EXPECT_TRUE(
      ControlOf<QLabel>(F, "Label1").text().contains("does not let a program read the pointer"));
  EXPECT_FALSE(F.IsPicking());
}

}  // namespace
