// Hiding to the notification area and coming back.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>

#include "support/WindowTest.h"

namespace {

// The icon and its menu, by their object names.
class TTrayTest : public TWindowTest {
 protected:
  QSystemTrayIcon* TrayIcon() const { return &Control<QSystemTrayIcon>("TrayIcon1"); }
  QMenu* TrayMenu() const { return &Control<QMenu>("PopupMenuTray"); }
  QAction* StartStop() const { return &Control<QAction>("actTrayStartStop"); }
  QAction* ShowWindow() const { return &Control<QAction>("actTrayShow"); }
  QAction* Quit() const { return &Control<QAction>("actTrayQuit"); }
};

TEST_F(TTrayTest, TrayClickBringsAShownWindowToTheFrontWithoutHidingIt) {
  TFrmMain& F = Create();
  F.show();
  Fake.Placement.Calls.clear();
  emit TrayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(F.isVisible());
  ASSERT_FALSE(Fake.Placement.Calls.empty());
  EXPECT_EQ(Fake.Placement.Calls.back().first, "front");
}

TEST_F(TTrayTest, TrayClickRestoresAHiddenOrMinimisedWindow) {
  TFrmMain& F = Create();
  F.show();
  F.HideToTray();
  // Without a notification area the window is minimised, so it can come back.
  if (QSystemTrayIcon::isSystemTrayAvailable())
    EXPECT_FALSE(F.isVisible());
  else
    EXPECT_TRUE(F.isMinimized());
  EXPECT_TRUE(TrayIcon()->isVisible());
  emit TrayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(F.isVisible());
  EXPECT_FALSE(F.isMinimized());

  F.hide();
  F.TrayIcon1Click();
  EXPECT_TRUE(F.isVisible());
}

TEST_F(TTrayTest, OtherTrayActivationsDoNothing) {
  TFrmMain& F = Create();
  F.hide();
  emit TrayIcon()->activated(QSystemTrayIcon::Context);
  EXPECT_FALSE(F.isVisible());
}

// A window manager forgets "above" for a window it unmapped: coming back
// from the tray says it again.
TEST_F(TTrayTest, ComingBackFromHiddenReassertsAlwaysOnTop) {
  TFrmMain& F = Create();
  F.show();
  ControlOf<QCheckBox>(F, "chkTopMost").setChecked(true);
  F.hide();
  Fake.Placement.Calls.clear();
  F.RestoreFromTray();
  const std::vector<std::pair<std::string, bool>> Expected{{"topmost", true}, {"front", true}};
  EXPECT_EQ(Fake.Placement.Calls, Expected);
}

// The context menu offers what applies when it opens and acts as the
// buttons do, with their status texts.
TEST_F(TTrayTest, MenuStartsAndStopsAsTheButtonsDo) {
  TFrmMain& F = Create();
  F.show();
  ASSERT_EQ(TrayIcon()->contextMenu(), TrayMenu());
  emit TrayMenu()->aboutToShow();
  EXPECT_EQ(StartStop()->text(), "Start");
  EXPECT_TRUE(StartStop()->isEnabled());

  StartStop()->trigger();
  EXPECT_TRUE(F.IsRunning());
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Started");
  Fake.Clock.Advance(250);
  emit TrayMenu()->aboutToShow();
  EXPECT_EQ(StartStop()->text(), "Stop");

  StartStop()->trigger();
  EXPECT_FALSE(F.IsRunning());
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Stopped by button. Clicks done: 2");
  EXPECT_TRUE(ControlOf<QPushButton>(F, "btnStart").isEnabled());
}

// The item decides when it is chosen: a session that ended by itself after
// the menu opened is not started again by a stale "Stop".
TEST_F(TTrayTest, MenuItemActsOnTheStateWhenChosen) {
  TFrmMain& F = Create();
  ControlOf<QPushButton>(F, "btnStart").click();
  emit TrayMenu()->aboutToShow();
  ASSERT_EQ(StartStop()->text(), "Stop");
  ControlOf<QPushButton>(F, "btnStop").click();
  StartStop()->trigger();
  EXPECT_TRUE(F.IsRunning());  // nothing ran: it started, as the item now says
}

TEST_F(TTrayTest, MenuCannotStartWhileARecordingWaitsOrRuns) {
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  ASSERT_TRUE(F.IsWaitingForRecordStart());
  emit TrayMenu()->aboutToShow();
  EXPECT_FALSE(StartStop()->isEnabled());
  StartStop()->trigger();
  EXPECT_FALSE(F.IsRunning());
}

TEST_F(TTrayTest, MenuShowWindowBringsAHiddenWindowBack) {
  TFrmMain& F = Create();
  F.hide();
  ShowWindow()->trigger();
  EXPECT_TRUE(F.isVisible());
  ASSERT_FALSE(Fake.Placement.Calls.empty());
  EXPECT_EQ(Fake.Placement.Calls.back().first, "front");
}

// Quit takes the close box's way, from a hidden window too: a running
// session stops and the window closes (which ends the program).
TEST_F(TTrayTest, MenuQuitClosesThroughTheNormalPath) {
  TFrmMain& F = Create();
  ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").setChecked(true);
  F.show();
  ControlOf<QPushButton>(F, "btnStart").click();
  ASSERT_TRUE(F.IsRunning());
  int Closes = 0;
  struct TCloseCounter : QObject {
    int& Count;
    explicit TCloseCounter(int& ACount) : Count(ACount) {}
    bool eventFilter(QObject*, QEvent* AEvent) override {
      if (AEvent->type() == QEvent::Close) ++Count;
      return false;
    }
  } Counter(Closes);
  F.installEventFilter(&Counter);
  Quit()->trigger();
  F.removeEventFilter(&Counter);
  EXPECT_EQ(Closes, 1);
  EXPECT_FALSE(F.IsRunning());
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Closing");
  EXPECT_TRUE(Fake.Input.Inputs().empty() || Fake.Input.Inputs().back().Kind != TSentInput::siPress);
}

TEST_F(TTrayTest, MenuTextsFollowTheLanguage) {
  TFrmMain& F = Create();
  TranslationTable = {{"English", "en", "Start", "Show window", "Quit"},
                      {"Deutsch", "de", "Starten", "Fenster zeigen", "Beenden"}};
  F.MItemClick(1);
  EXPECT_EQ(StartStop()->text(), "Starten");
  EXPECT_EQ(ShowWindow()->text(), "Fenster zeigen");
  EXPECT_EQ(Quit()->text(), "Beenden");
}

}  // namespace
