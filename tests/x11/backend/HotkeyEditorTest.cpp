// The hotkey editor over real key grabs: a combination set through the
// dialog fires from a real key press, and one that another X client holds
// is refused with the previous set still firing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "TX11HotkeysWindowTest.h"
#include "support/Controls.h"
#include "support/TXKeyboard.h"
#include "support/TXvfb.h"
#include "widgets/TSpinEdit.h"
#include "window/THotkeyEditor.h"
#include "window/THotkeyField.h"

namespace {

class TX11HotkeyEditorTest : public TX11HotkeysWindowTest {
 protected:
  void SetUp() override {
    TX11HotkeysWindowTest::SetUp();
    if (HasFatalFailure()) return;
    FKeys = std::make_unique<TXKeyboard>(XcbAppServer().Display());
    ASSERT_TRUE(FKeys->IsOpen());
  }
  // Sets the start hotkey through the dialog to AKey with AModifiers and
  // presses OK; true when the dialog closed.
  bool SetStartThroughTheEditor(int AKey, Qt::KeyboardModifiers AModifiers) {
    bool Closed = false;
    QTimer::singleShot(0, FForm.get(), [&] {
      auto* Editor = static_cast<THotkeyEditor*>(FForm->findChild<QDialog*>("HotkeyEditor"));
      ASSERT_NE(Editor, nullptr);
      Editor->Fields[haStart]->BeginCapture();
      QKeyEvent Event(QEvent::KeyPress, AKey, AModifiers);
      QApplication::sendEvent(Editor->Fields[haStart], &Event);
      Editor->Buttons->button(QDialogButtonBox::Ok)->click();
      Closed = !Editor->isVisible();
      if (!Closed) Editor->reject();
    });
    ControlOf<QPushButton>(*FForm, "btnHotkeys").click();
    return Closed;
  }
  bool StartsOnTap(const std::string& AKey, const std::vector<std::string>& AModifiers) {
    if (!FKeys->Tap(AKey, AModifiers)) return false;
    const bool Started = PumpUntil([this] { return FForm->IsRunning(); }, 2000);
    ControlOf<QPushButton>(*FForm, "btnStop").click();
    return Started;
  }

  std::unique_ptr<TXKeyboard> FKeys;
};

TEST_F(TX11HotkeyEditorTest, TheNewHotkeyFiresAndTheOldOneNoLonger) {
  ASSERT_TRUE(SetStartThroughTheEditor(Qt::Key_F6, Qt::AltModifier));
  EXPECT_TRUE(StartsOnTap("F6", {"Alt_L"}));
  EXPECT_FALSE(StartsOnTap("s", {"Control_L", "Shift_L"}));
  EXPECT_TRUE(AppData.Read("settings.ini").contains("[HotkeyStart]\nvk=117\nmod=1\n"));
}

TEST_F(TX11HotkeyEditorTest, ACombinationAnotherClientHoldsIsRefused) {
  QString Error;
  TX11Hotkeys Other(XcbAppServer().DisplayName(), Error);
  ASSERT_TRUE(Other.IsOpen()) << Error.toStdString();
  ASSERT_TRUE(Other.Register(1, {TKey::keyF7, 0}));
  EXPECT_FALSE(SetStartThroughTheEditor(Qt::Key_F7, Qt::NoModifier));
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Text.toStdString(),
            "F7 cannot be registered: another program is using it.");
  // The previous set is still grabbed.
  EXPECT_TRUE(StartsOnTap("s", {"Control_L", "Shift_L"}));
}

// Holding the start key: the session runs while it is down, the keyboard's
// repeats neither restart nor stop it, and letting go stops it.
TEST_F(TX11HotkeyEditorTest, HoldToClickRunsOnlyWhileTheKeyIsDown) {
  bool Closed = false;
  QTimer::singleShot(0, FForm.get(), [&] {
    auto* Editor = static_cast<THotkeyEditor*>(FForm->findChild<QDialog*>("HotkeyEditor"));
    ASSERT_NE(Editor, nullptr);
    Editor->Fields[haStart]->BeginCapture();
    QKeyEvent Event(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(Editor->Fields[haStart], &Event);
    Editor->cbStartMode->setCurrentIndex(hmHold);
    Editor->Buttons->button(QDialogButtonBox::Ok)->click();
    Closed = !Editor->isVisible();
  });
  ControlOf<QPushButton>(*FForm, "btnHotkeys").click();
  ASSERT_TRUE(Closed);
  ControlOf<TSpinEdit>(*FForm, "seMillis").SetValue(100);

  ASSERT_TRUE(FKeys->Press("F6"));
  ASSERT_TRUE(PumpUntil([this] { return FForm->IsRunning(); }, 2000));
  Fake.Clock.Advance(550);
  EXPECT_EQ(FForm->ClicksDone(), 5u);
  // A keyboard that repeats the key itself sends presses alone.
  for (int I = 0; I < 3; ++I) ASSERT_TRUE(FKeys->Press("F6"));
  PumpFor(100);
  EXPECT_TRUE(FForm->IsRunning());
  Fake.Clock.Advance(100);
  EXPECT_EQ(FForm->ClicksDone(), 6u);  // not started afresh
  ASSERT_TRUE(FKeys->Release("F6"));
  ASSERT_TRUE(PumpUntil([this] { return !FForm->IsRunning(); }, 2000));
  EXPECT_EQ(ControlOf<QLabel>(*FForm, "Label1").text().toStdString(),
            "Stopped by hotkey. Clicks done: 6");
}

// The server's own auto-repeat over a long hold: one press, one release.
TEST_F(TX11HotkeyEditorTest, AServerRepeatedHoldIsOnePressAndOneRelease) {
  QString Error;
  TX11Hotkeys Hotkeys(XcbAppServer().DisplayName(), Error);
  ASSERT_TRUE(Hotkeys.IsOpen()) << Error.toStdString();
  ASSERT_TRUE(Hotkeys.ReportsReleases());
  int Presses = 0, Releases = 0;
  Hotkeys.OnHotkey = [&](int) { ++Presses; };
  Hotkeys.OnHotkeyReleased = [&](int) { ++Releases; };
  ASSERT_TRUE(Hotkeys.Register(7, {TKey::keyF8, kmControl}));
  ASSERT_TRUE(FKeys->Hold("F8", {"Control_L"}, 1500));
  ASSERT_TRUE(PumpUntil([&] { return Releases > 0; }, 3000));
  PumpFor(100);
  EXPECT_EQ(Presses, 1);
  EXPECT_EQ(Releases, 1);
  // And the next tap is a press of its own.
  ASSERT_TRUE(FKeys->Tap("F8", {"Control_L"}));
  ASSERT_TRUE(PumpUntil([&] { return Releases == 2; }, 2000));
  EXPECT_EQ(Presses, 2);
}

}  // namespace
