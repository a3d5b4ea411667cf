// Hiding to the notification area and coming back.
#include <QCheckBox>
#include <QSystemTrayIcon>

#include "support/WindowTest.h"

namespace {

using TTrayTest = TWindowTest;

TEST_F(TTrayTest, TrayClickBringsAShownWindowToTheFrontWithoutHidingIt) {
  TFrmMain& F = Create();
  F.show();
  Fake.Placement.Calls.clear();
  emit F.TrayIcon1->activated(QSystemTrayIcon::Trigger);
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
  EXPECT_TRUE(F.TrayIcon1->isVisible());
  emit F.TrayIcon1->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(F.isVisible());
  EXPECT_FALSE(F.isMinimized());

  F.hide();
  F.TrayIcon1Click();
  EXPECT_TRUE(F.isVisible());
}

TEST_F(TTrayTest, OtherTrayActivationsDoNothing) {
  TFrmMain& F = Create();
  F.hide();
  emit F.TrayIcon1->activated(QSystemTrayIcon::Context);
  EXPECT_FALSE(F.isVisible());
}

// A window manager forgets "above" for a window it unmapped: coming back
// from the tray says it again.
TEST_F(TTrayTest, ComingBackFromHiddenReassertsAlwaysOnTop) {
  TFrmMain& F = Create();
  F.show();
  F.chkTopMost->setChecked(true);
  F.hide();
  Fake.Placement.Calls.clear();
  F.RestoreFromTray();
  const std::vector<std::pair<std::string, bool>> Expected{{"topmost", true}, {"front", true}};
  EXPECT_EQ(Fake.Placement.Calls, Expected);
}

}  // namespace
