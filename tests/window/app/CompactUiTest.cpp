// The compact status window: size, place, caption and what comes back.
#include <QCheckBox>
#include <QFrame>
#include <vector>

#include "support/WindowTest.h"

namespace {

class TCompactUiTest : public TWindowTest {
 protected:
  TFrmMain& Shown() {
    TFrmMain& F = Create();
    F.show();
    F.move(100, 50);
    return F;
  }
  // The bounds are the outer rectangle, frame included (the offscreen
  // platform draws a thin one).
  static QRect Bounds(const TFrmMain& AForm) { return AForm.frameGeometry(); }
  static void SetOuterWidth(TFrmMain& AForm, int AWidth) {
    const int Frame = AForm.frameGeometry().width() - AForm.geometry().width();
    AForm.setFixedSize(AWidth - Frame, AForm.height());
    ASSERT_EQ(Bounds(AForm).width(), AWidth);
  }
};

TEST_F(TCompactUiTest, WidthIsHalfTheSavedWidthAtLeast200) {
  const std::vector<std::pair<int, int>> Cases{{600, 300}, {601, 300}, {575, 287}, {402, 201},
                                               {401, 200}, {400, 200}, {250, 200}};
  for (const auto& [Saved, Compact] : Cases) {
    SCOPED_TRACE(Saved);
    TFrmMain& F = Shown();
    SetOuterWidth(F, Saved);
    F.EnterCompactUi("Running");
    EXPECT_EQ(Bounds(F).width(), Compact);
    Form.reset();
  }
}

TEST_F(TCompactUiTest, StripSitsInTheBottomRightCornerOfTheWorkArea) {
  struct TCase {
    TRect WorkArea;
    int Caption, Frame;
  };
  const std::vector<TCase> Cases{
      {{0, 0, 1920, 1040}, 23, 4},   // panel at the bottom
      {{0, 32, 1920, 1080}, 23, 4},  // panel at the top
      {{70, 0, 1366, 768}, 30, 8},   // dock on the left, bigger title bar
  };
  for (const TCase& Case : Cases) {
    Fake.Screens.WorkArea = Case.WorkArea;
    Fake.Screens.Caption = Case.Caption;
    Fake.Screens.Frame = Case.Frame;
    TFrmMain& F = Shown();
    SetOuterWidth(F, 568);
    F.EnterCompactUi("Running");
    const int Height = Case.Caption + 2 * Case.Frame;
    EXPECT_EQ(Bounds(F), QRect(Case.WorkArea.Right - 284 - 16, Case.WorkArea.Bottom - Height - 16,
                               284, Height));
    EXPECT_TRUE(F.isVisible());
    EXPECT_FALSE(ControlOf<QFrame>(F, "Panel1").isVisible());
    EXPECT_EQ(F.windowTitle(), "  Running");
    EXPECT_TRUE(F.IsCompactUiActive());
    EXPECT_TRUE(Fake.Placement.TopMost[&F]);
    Form.reset();
  }
}

TEST_F(TCompactUiTest, EnteringTwiceAndLeavingOnceRestoresTheFirstState) {
  TFrmMain& F = Shown();
  SetOuterWidth(F, 568);
  const QRect Before = Bounds(F);
  const QSize ClientBefore = F.size();
  const QString Caption = F.windowTitle();
  F.EnterCompactUi("Recording starts in 10...");
  // The user drags the strip away; a second entry keeps the first saved
  // state and puts the strip back into the corner.
  F.move(10, 10);
  F.EnterCompactUi("Recording...");
  EXPECT_EQ(Bounds(F).topLeft(), QPoint(1920 - 284 - 16, 1040 - 31 - 16));
  EXPECT_EQ(Bounds(F).width(), 284);
  EXPECT_EQ(F.windowTitle(), "  Recording...");
  F.move(20, 20);
  F.LeaveCompactUi();
  EXPECT_EQ(Bounds(F), Before);
  EXPECT_EQ(F.size(), ClientBefore);
  EXPECT_EQ(F.minimumSize(), ClientBefore);
  EXPECT_EQ(F.maximumSize(), ClientBefore);
  EXPECT_EQ(F.windowTitle(), Caption);
  EXPECT_TRUE(ControlOf<QFrame>(F, "Panel1").isVisible());
  EXPECT_FALSE(F.IsCompactUiActive());
  // Leaving again does nothing.
  F.move(30, 30);
  F.LeaveCompactUi();
  EXPECT_EQ(Bounds(F).topLeft(), QPoint(30, 30));
}

TEST_F(TCompactUiTest, SetCompactUiTextOnlyWhileCompact) {
  TFrmMain& F = Shown();
  const QString Caption = F.windowTitle();
  F.SetCompactUiText("Recording starts in 9...");
  EXPECT_EQ(F.windowTitle(), Caption);
  F.EnterCompactUi("Recording starts in 10...");
  const QRect Strip = Bounds(F);
  F.SetCompactUiText("Recording starts in 9...");
  EXPECT_EQ(F.windowTitle(), "  Recording starts in 9...");
  EXPECT_EQ(Bounds(F), Strip);
  F.LeaveCompactUi();
  F.SetCompactUiText("Recording starts in 8...");
  EXPECT_EQ(F.windowTitle(), Caption);
}

TEST_F(TCompactUiTest, AlwaysOnTopIsRestoredAsItWasBeforeEntering) {
  for (bool TopMostBefore : {true, false}) {
    SCOPED_TRACE(TopMostBefore);
    TFrmMain& F = Shown();
    ControlOf<QCheckBox>(F, "chkTopMost").setChecked(TopMostBefore);
    F.EnterCompactUi("Running");
    EXPECT_TRUE(Fake.Placement.TopMost[&F]);
    EXPECT_EQ(ControlOf<QCheckBox>(F, "chkTopMost").isChecked(), TopMostBefore);
    F.LeaveCompactUi();
    EXPECT_EQ(ControlOf<QCheckBox>(F, "chkTopMost").isChecked(), TopMostBefore);
    EXPECT_EQ(Fake.Placement.TopMost[&F], TopMostBefore);
    EXPECT_EQ(Fake.Placement.Calls.back().first, "front");
    Form.reset();
  }
}

// The check box changed while compact: leaving puts back the state from
// before, through the check box's own rule.
TEST_F(TCompactUiTest, LeavingUndoesAChangeOfAlwaysOnTopMadeWhileCompact) {
  TFrmMain& F = Shown();
  ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").setChecked(false);
  F.EnterCompactUi("Running");
  ControlOf<QCheckBox>(F, "chkTopMost").setChecked(true);
  F.LeaveCompactUi();
  EXPECT_FALSE(ControlOf<QCheckBox>(F, "chkTopMost").isChecked());
  EXPECT_FALSE(Fake.Placement.TopMost[&F]);
}

TEST_F(TCompactUiTest, LeavingStopsTheRecordingCountdown) {
  TFrmMain& F = Shown();
  F.EnterCompactUi("Recording starts in 10...");
  F.LeaveCompactUi();
  // A countdown timer left running would tick into a normal window.
  Fake.Clock.Advance(5000);
  EXPECT_EQ(F.windowTitle(), "  Kivo Auto Clicker 2.3");
}

}  // namespace
