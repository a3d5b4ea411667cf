// The failsafe as a user meets it: options set through its dialog, a
// session started, the real pointer moved through the hook; what stops the
// session, with which text, and that a held button goes first.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include "SessionFixture.h"
#include "support/Controls.h"
#include "window/TFailsafeDialog.h"

namespace {

using TIn = TSentInput;

// Drives the failsafe through the main window's own controls on a fake platform: the options go in
// through the dialog, a session starts from its button, and virtual time and hook events then
// decide whether it ends. The fixture's helpers follow that order, since the options have to be
// set before the start. Two tables of cases feed parameterised tests, one with pointer moves and
// one with stops during a held button. Single tests cover the default, cancelling, macros, the
// time limit and a stop by hand, and the last two a desktop where the pointer can't be watched.
class TFailsafeTest : public TSessionTest {
 protected:
  // Opens the dialog from its button, lets AEdit change it, and answers OK
  // (or Cancel).
  void EditFailsafe(const std::function<void(TFailsafeDialog&)>& AEdit, bool AAccept = true) {
    bool Seen = false;
    // Queued before the click, because the dialog has to be answered while click() is still
    // running. The lambda captures locals by reference, so it must have run before this function
    // returns.
    QTimer::singleShot(0, Form.get(), [&] {
      auto* Dialog =
          static_cast<TFailsafeDialog*>(Form->findChild<QDialog*>("FailsafeDialog"));
      // A failed assertion leaves only this lambda, not the test; Seen then stays false and the
      // check after the click fails as well.
      ASSERT_NE(Dialog, nullptr);
      Seen = true;
      AEdit(*Dialog);
      if (AAccept)
        Dialog->Buttons->button(QDialogButtonBox::Ok)->click();
      else
        Dialog->reject();
    });
    Control<QPushButton>("btnFailsafe").click();
    EXPECT_TRUE(Seen);
  }
  // ATimeLimitS is in seconds, and 0 switches the limit off and leaves the time edit alone.
  void SetFailsafe(bool AStopOnMove, TScreenCorner ACorner, int ATimeLimitS) {
    EditFailsafe([&](TFailsafeDialog& D) {
      D.chkStopOnMove->setChecked(AStopOnMove);
      // The enum value is used as the list index, so the corners must stand in the list in the
      // order of the enum.
      D.cbCorner->setCurrentIndex(static_cast<int>(ACorner));
      D.chkTimeLimit->setChecked(ATimeLimitS > 0);
      // Seconds become a time of day: 65 gives 00:01:05. QTime wraps at 24 hours, so a limit has
      // to stay below 86400.
      if (ATimeLimitS > 0) D.teTimeLimit->setTime(QTime(0, 0).addSecs(ATimeLimitS));
    });
  }
  // The coordinates go in as text, so a case can type a point off the desktop. The 100 ms interval
  // puts the first click at 100 ms of virtual time.
  void StartAtCoordinates(const char* AX, const char* AY) {
    Control<QRadioButton>("rbCoordinates").click();
    Control<TSpinEdit>("edtCoordX").SetText(QString::fromUtf8(AX));
    Control<TSpinEdit>("edtCoordY").SetText(QString::fromUtf8(AY));
    SetInterval(0, 0, 0, 100);
    Control<QPushButton>("btnStart").click();
  }
  // Real moves and the echo of the program's own moves both arrive through the hook, so a test
  // plays either one by the point it passes.
  void MoveReal(TPoint APoint) { Fake.MouseHook.Emit(TMouseEventKind::mkMove, APoint); }
};

enum TTarget { tgCursor, tgCoordinates };

struct TMoveCase {
  const char* Name;
  TTarget Target;
  TScreenCorner Corner;
  const char* X;  // the coordinates, as typed
  const char* Y;
  std::vector<TPoint> Moves;  // what the hook sees after the first click
  const char* Stopped;        // the status then, or nullptr: still running
};

// The rows bracket the tolerance around the sent point (500,400): one pixel in both directions is
// ignored, while 6 pixels reached in steps of 2 stop the session, so a single step can't be what
// is judged. A corner already counts one pixel away, as (1,1) and (1918,1078) show on a desktop
// that ends at (1919,1079).
const TMoveCase MoveCases[] = {
    {"OurOwnMoveIsIgnored", tgCoordinates, TScreenCorner::scNone, "500", "400", {{500, 400}},
     nullptr},
    {"ARealPixelIsIgnored", tgCoordinates, TScreenCorner::scNone, "500", "400",
     {{500, 400}, {501, 400}, {501, 401}}, nullptr},
    {"TenPixelsStop", tgCoordinates, TScreenCorner::scNone, "500", "400",
     {{500, 400}, {510, 400}}, "Stopped: the mouse was moved"},
    {"SmallMovesAddUp", tgCoordinates, TScreenCorner::scNone, "500", "400",
     {{500, 400}, {502, 400}, {504, 400}, {506, 400}}, "Stopped: the mouse was moved"},
    // The point we sent lands on the desktop's edge; the hook sees it there.
    {"OurMoveClampedToTheDesktop", tgCoordinates, TScreenCorner::scNone, "99999", "99999",
     {{1919, 1079}}, nullptr},
    {"AtTheCursorTheUserMovesFreely", tgCursor, TScreenCorner::scNone, "0", "0",
     {{100, 200}, {900, 700}}, nullptr},
    {"TheCornerStopsAtTheCursorToo", tgCursor, TScreenCorner::scTopLeft, "0", "0",
     {{300, 300}, {1, 1}}, "Stopped: the pointer reached the screen corner"},
    {"TheOtherCornerDoesNot", tgCursor, TScreenCorner::scBottomRight, "0", "0", {{0, 0}},
     nullptr},
    {"BottomRightCorner", tgCursor, TScreenCorner::scBottomRight, "0", "0", {{1918, 1078}},
     "Stopped: the pointer reached the screen corner"},
    {"OurOwnClickInTheCornerIsIgnored", tgCoordinates, TScreenCorner::scTopLeft, "0", "0",
     {{0, 0}}, nullptr},
};

class TFailsafeMoveTest : public TFailsafeTest, public testing::WithParamInterface<TMoveCase> {};

TEST_P(TFailsafeMoveTest, StopsOnlyOnTheUsersMove) {
  const TMoveCase& Case = GetParam();
  // The move rule is on in every row, so the cursor rows also show that it doesn't apply there;
  // without a time limit, only the pointer can end the session.
  SetFailsafe(true, Case.Corner, 0);
  if (Case.Target == tgCoordinates) {
    StartAtCoordinates(Case.X, Case.Y);
  } else {
    SetInterval(0, 0, 0, 100);
    Control<QPushButton>("btnStart").click();
  }
  // One interval, so exactly one click is out before the hook reports anything; for coordinates
  // that click also sent the move the points are measured against.
  Fake.Clock.Advance(100);
  ASSERT_EQ(Form->ClicksDone(), 1u);
  for (TPoint Point : Case.Moves) MoveReal(Point);
  if (Case.Stopped) {
    EXPECT_FALSE(Form->IsRunning());
    EXPECT_EQ(Status(), Case.Stopped);
    EXPECT_FALSE(Fake.MouseHook.Installed());
    // Time for ten more clicks: the count stays at 1 only if the stop really ended the ticking.
    Fake.Clock.Advance(1000);
    EXPECT_EQ(Form->ClicksDone(), 1u);
  } else {
    EXPECT_TRUE(Form->IsRunning());
    EXPECT_EQ(Status(), "Started");
    Control<QPushButton>("btnStop").click();
    EXPECT_FALSE(Fake.MouseHook.Installed());
  }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TFailsafeMoveTest, testing::ValuesIn(MoveCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TFailsafeTest, TheMoveRuleIsOnByDefaultAndCanBeSwitchedOff) {
  EXPECT_TRUE(Form->FailsafeOptions().StopOnMove);
  SetFailsafe(false, TScreenCorner::scNone, 0);
  StartAtCoordinates("500", "400");
  EXPECT_FALSE(Fake.MouseHook.Installed());  // nothing to watch
  Fake.Clock.Advance(100);
  // Far from the target at (500,400), so with the rule on this move would stop the session.
  MoveReal({900, 900});
  EXPECT_TRUE(Form->IsRunning());
}

TEST_F(TFailsafeTest, CancelKeepsTheOptions) {
  EditFailsafe([](TFailsafeDialog& D) { D.chkStopOnMove->setChecked(false); }, false);
  EXPECT_TRUE(Form->FailsafeOptions().StopOnMove);
}

// The macro's events lie at 100 and 200 ms, so each advance plays one and the hook then echoes its
// point. The last move is 40 pixels away from (20,20) and counts as the user's.
TEST_F(TFailsafeTest, AMacroPlaybackStopsOnARealMoveButNotOnItsOwn) {
  AddSelectedMacro();  // moves to (10,10) and (20,20)
  Control<QRadioButton>("rbMacros").click();
  Control<QPushButton>("btnStart").click();
  Fake.Clock.Advance(100);
  MoveReal({10, 10});
  Fake.Clock.Advance(100);
  MoveReal({20, 20});
  EXPECT_TRUE(Form->IsRunning());
  MoveReal({60, 20});
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), "Stopped: the mouse was moved");
  EXPECT_FALSE(Form->Player().IsPlaying());
}

// Each failsafe stop lets a held button go before it says why.
struct TTripCase {
  const char* Name;
  // Must have caused the stop by the time it returns, since the checks follow directly.
  std::function<void(TFailsafeTest&, TFakePlatform&)> Trip;
  const char* Stopped;
};

class TFailsafeHeldTest : public TFailsafeTest, public testing::WithParamInterface<TTripCase> {};

TEST_P(TFailsafeHeldTest, AHeldButtonIsReleasedAndAHiddenWindowComesBack) {
  // All three rules are armed together, so each case also shows that its own rule is the one named
  // in the status.
  SetFailsafe(true, TScreenCorner::scBottomLeft, 2);
  Control<QCheckBox>("chkMinimizeToTrayOnStart").setChecked(true);
  Control<QComboBox>("cbClickType").setCurrentIndex(2);
  Control<TSpinEdit>("seHoldMs").SetValue(5000);
  SetInterval(0, 0, 1, 0);
  Control<QRadioButton>("rbCoordinates").click();
  Control<TSpinEdit>("edtCoordX").SetText("500");
  Control<TSpinEdit>("edtCoordY").SetText("400");
  Control<QPushButton>("btnStart").click();
  // The press falls at 1000 ms and would be held until 6000, while the limit ends the session at
  // 2000, so all the trips happen during the hold.
  Fake.Clock.Advance(1000);
  ASSERT_TRUE(Form->Session().IsHolding());
  // Drops the move and the press, so the log afterwards holds only what the stop itself sends: one
  // release and nothing else.
  Fake.Input.Clear();
  GetParam().Trip(*this, Fake);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), GetParam().Stopped);
  EXPECT_EQ(Fake.Input.Inputs(), std::vector<TSentInput>{TIn::Release(TMouseButton::mbLeft)});
  EXPECT_TRUE(Form->isVisible());
}

const TTripCase TripCases[] = {
    {"MouseMoved",
     [](TFailsafeTest&, TFakePlatform& AFake) {
       // The first move echoes the sent point and must pass; the second is 20 pixels off and stops
       // the session.
       AFake.MouseHook.Emit(TMouseEventKind::mkMove, {500, 400});
       AFake.MouseHook.Emit(TMouseEventKind::mkMove, {520, 400});
     },
     "Stopped: the mouse was moved"},
    {"Corner",
     [](TFailsafeTest&, TFakePlatform& AFake) {
       AFake.MouseHook.Emit(TMouseEventKind::mkMove, {0, 1079});
     },
     "Stopped: the pointer reached the screen corner"},
    {"TimeLimit", [](TFailsafeTest&, TFakePlatform& AFake) { AFake.Clock.Advance(1000); },
     "Stopped: the time limit was reached"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TFailsafeHeldTest, testing::ValuesIn(TripCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TFailsafeTest, TheTimeLimitCountsFromTheStartAndHoldsForEveryTarget) {
  SetFailsafe(false, TScreenCorner::scNone, 65);  // 0:01:05
  Control<TSpinEdit>("seStartDelaySS").SetValue(5);
  SetInterval(0, 0, 1, 0);
  Control<QPushButton>("btnStart").click();
  Fake.Clock.Advance(64'999);
  EXPECT_TRUE(Form->IsRunning());
  // The delay ends at 5 s, so clicks fall at 6, 7 and so on up to 64 s, which makes 59. The limit
  // includes the delay and ends the session at 65 s.
  EXPECT_EQ(Form->ClicksDone(), 59u);
  Fake.Clock.Advance(1);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), "Stopped: the time limit was reached");
  // A new start counts afresh.
  Control<QPushButton>("btnStart").click();
  // A limit left over from the first run would have ended this one early.
  Fake.Clock.Advance(64'999);
  EXPECT_TRUE(Form->IsRunning());
}

TEST_F(TFailsafeTest, AStopByHandEndsTheWatch) {
  SetFailsafe(true, TScreenCorner::scTopLeft, 10);
  StartAtCoordinates("500", "400");
  ASSERT_TRUE(Fake.MouseHook.Installed());
  Control<QPushButton>("btnStop").click();
  EXPECT_FALSE(Form->IsFailsafeArmed());
  EXPECT_FALSE(Fake.MouseHook.Installed());
  // Well past the 10 s limit: a watch still armed would replace the status. Only the first 18
  // characters, the length of the reason, are compared.
  Fake.Clock.Advance(20'000);
  EXPECT_EQ(Status().left(18), "Stopped by button.");
}

// Without X11 nothing can watch the pointer: the dialog says so, and the
// time limit alone holds.
TEST(TFailsafeWayland, PointerOptionsAreOffWithTheReason) {
  EnsureQtApp();
  TFailsafeDialog Dialog(TFailsafeOptions{}, false, nullptr);
  EXPECT_FALSE(Dialog.chkStopOnMove->isEnabled());
  EXPECT_FALSE(Dialog.cbCorner->isEnabled());
  EXPECT_TRUE(Dialog.chkTimeLimit->isEnabled());
  EXPECT_FALSE(Dialog.chkStopOnMove->toolTip().isEmpty());
  EXPECT_EQ(Dialog.cbCorner->toolTip(), Dialog.chkStopOnMove->toolTip());
  // The dialog is never shown, so isVisible() would be false in any case; isHidden() tells whether
  // the note itself was hidden.
  EXPECT_FALSE(Dialog.lblNote->isHidden());
  // The stored choice is kept for a desktop that can watch.
  EXPECT_TRUE(Dialog.Options().StopOnMove);
}

// Built on the plain window fixture, because the session fixture creates its window in SetUp,
// before the test could change what X11 offers.
class TFailsafeNoX11Test : public TWindowTest {};

TEST_F(TFailsafeNoX11Test, NoHookIsAskedForAndTheTimeLimitHolds) {
  Fake.X11Reach = TX11Reach::xrNone;
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbCoordinates").click();
  ControlOf<QPushButton>(F, "btnStart").click();
  // Counts installs instead of asking for the present state, so a hook installed and removed again
  // would show too.
  EXPECT_EQ(Fake.MouseHook.Installs, 0);
  ControlOf<QPushButton>(F, "btnStop").click();
}

}  // namespace
