// The main window over the portal hotkey backend and a fake portal: the
// hotkey line shows what the desktop assigned, its shortcuts act as the
// hotkeys, and a refusal or a missing portal is told on the status line.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "app/backends/DesktopShortcuts.h"
#include "platform/globalshortcuts/TPortalHotkeys.h"
#include "support/EventWait.h"
#include "support/TFakePortal.h"
#include "support/TPrivateBus.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/THotkeyEditor.h"
#include "window/THotkeyField.h"

namespace {

// Runs the main window on the portal hotkey backend, which talks over a private bus to a fake
// portal, while the clock, input and other services stay fake. A test prepares the portal first,
// then creates the window, then processes events until the backend has its answer and the labels
// have followed. Signals from the portal arrive in real time over the bus, but clicks depend on
// the virtual clock, so waiting for a signal adds no clicks.
class TDesktopShortcutsTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    ASSERT_TRUE(FBus.IsRunning()) << FBus.Error();
  }
  // The backend is released last because the window was given a reference to it; the loops in the
  // tests below keep the same order.
  void TearDown() override {
    TWindowTest::TearDown();
    FHotkeys.reset();
  }
  // Has to run before CreateOnPortal, and so does any change to Assigned or BindCode, so that the
  // backend's request meets the prepared answer. Start and stop get a trigger here, the third
  // shortcut gets none.
  void WithPortal() {
    FPortal = std::make_unique<TFakePortal>(FBus.Connect());
    ASSERT_TRUE(FPortal->IsServing());
    FPortal->Assigned = {{"start", "Meta+F6"}, {"stop", "Meta+F7"}};
  }
  // The window with the portal backend in place of the fake hotkeys.
  void CreateOnPortal() {
    FHotkeys = std::make_unique<TPortalHotkeys>(FBus.Connect(), DesktopShortcuts());
    const TPlatform P = Fake.Platform();
    // Takes over each service of the fake platform except the hotkeys. HotkeyStatus is then
    // pointed at the same backend, so the window reads its state from the object that delivers the
    // keys.
    TPlatform OnPortal{P.Input,     P.Pointer,   P.Screens, *FHotkeys, P.KeyNames, P.Clock,
                       P.Placement, P.UserStore, P.Dialogs, P.Shell,   P.MouseHook};
    OnPortal.HotkeyStatus = FHotkeys.get();
    Form = std::make_unique<TFrmMain>(OnPortal);
    Form->show();
  }
  bool Settled() {
    // Leaving hsPending covers a refusal and a missing portal too, so true means that the outcome
    // is known, not that shortcuts were granted.
    return ProcessEventsUntil(
        [this] { return FHotkeys->HotkeyState() != THotkeyStatus::hsPending; });
  }
  QString HotkeyLine() const { return Control<QLabel>("lblHotkeys").text(); }
  QString Status() const { return Control<QLabel>("Label1").text(); }

  TPrivateBus FBus;
  std::unique_ptr<TFakePortal> FPortal;
  std::unique_ptr<TPortalHotkeys> FHotkeys;
};

TEST_F(TDesktopShortcutsTest, TheHotkeyLineShowsTheTriggersTheDesktopAssigned) {
  WithPortal();
  CreateOnPortal();
  // Checked right after creation, before Settled processes the bus answers that replace this text.
  EXPECT_EQ(HotkeyLine(), "Asking the desktop for shortcuts...");
  ASSERT_TRUE(Settled());
  // Settled watches the backend only, so the label gets a wait of its own.
  ASSERT_TRUE(ProcessEventsUntil([&] { return HotkeyLine().contains("Meta+F6"); }));
  EXPECT_EQ(HotkeyLine(),
            QString::fromUtf8("Shortcuts from the desktop \u2014 Start: Meta+F6  |  Stop: Meta+F7"));
  EXPECT_EQ(Status(), "Ready");
  // The stored combinations went out as the preferred triggers.
  ASSERT_EQ(FPortal->Bound.size(), 3);
  EXPECT_EQ(FPortal->Bound[0].Id, "start");
  EXPECT_EQ(FPortal->Bound[0].Options.value("preferred_trigger").toString(), "CTRL+SHIFT+s");
  EXPECT_EQ(FPortal->Bound[1].Options.value("preferred_trigger").toString(), "CTRL+SHIFT+x");
  EXPECT_EQ(FPortal->Bound[2].Options.value("preferred_trigger").toString(), "CTRL+SHIFT+r");
}

TEST_F(TDesktopShortcutsTest, ATriggerTheDesktopLeftOpenIsNamedSo) {
  WithPortal();
  // Replaces the whole map, which leaves stop without a trigger although the shortcut itself is
  // still bound.
  FPortal->Assigned = {{"start", "Meta+F6"}};
  CreateOnPortal();
  ASSERT_TRUE(ProcessEventsUntil([&] { return HotkeyLine().contains("Meta+F6"); }));
  EXPECT_TRUE(HotkeyLine().endsWith("Stop: not assigned")) << HotkeyLine().toStdString();
}

TEST_F(TDesktopShortcutsTest, TheDesktopsShortcutsActAsTheHotkeys) {
  WithPortal();
  CreateOnPortal();
  ASSERT_TRUE(Settled());
  Control<TSpinEdit>("seMillis").SetValue(10);
  FPortal->EmitActivated("start");
  ASSERT_TRUE(ProcessEventsUntil([&] { return Form->IsRunning(); }));
  // At 10 ms per click, 45 ms holds the ticks at 10, 20, 30 and 40, hence 4 clicks. Ending between
  // two ticks keeps the count clear of a boundary.
  Fake.Clock.Advance(45);
  FPortal->EmitActivated("stop");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Form->IsRunning(); }));
  EXPECT_EQ(Status(), "Stopped by hotkey. Clicks done: 4");
}

// Where the desktop assigns the keys the editor says so and offers only
// the mode; holding then uses the portal's Activated and Deactivated.
TEST_F(TDesktopShortcutsTest, TheEditorSetsTheModeAndHoldingFollowsDeactivated) {
  WithPortal();
  CreateOnPortal();
  ASSERT_TRUE(Settled());
  bool Seen = false;
  // Queued before the button is clicked, because the click returns only after the editor has
  // closed. The lambda runs in the editor's event loop and closes it with OK; Seen proves that it
  // got that far.
  QTimer::singleShot(0, Form.get(), [&] {
    auto* Editor = static_cast<THotkeyEditor*>(Form->findChild<QDialog*>("HotkeyEditor"));
    ASSERT_NE(Editor, nullptr);
    Seen = true;
    EXPECT_FALSE(Editor->lblNote->isHidden());
    EXPECT_TRUE(Editor->lblNote->text().contains("kivo-autoclicker --toggle"));
    EXPECT_FALSE(Editor->Fields[haStart]->isEnabled());
    EXPECT_TRUE(Editor->lblHoldNote->isHidden());
    Editor->cbStartMode->setCurrentIndex(hmHold);
    Editor->Buttons->button(QDialogButtonBox::Ok)->click();
  });
  Control<QPushButton>("btnHotkeys").click();
  ASSERT_TRUE(Seen);
  EXPECT_EQ(Form->StartHotkeyMode(), hmHold);
  Control<TSpinEdit>("seMillis").SetValue(10);
  FPortal->EmitActivated("start");
  ASSERT_TRUE(ProcessEventsUntil([&] { return Form->IsRunning(); }));
  // 25 ms holds the ticks at 10 and 20; the release of the shortcut then ends the session as the
  // stop hotkey would.
  Fake.Clock.Advance(25);
  FPortal->EmitDeactivated("start");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Form->IsRunning(); }));
  EXPECT_EQ(Status(), "Stopped by hotkey. Clicks done: 2");
}

// The stored Shift+Ctrl+X may do nothing here: the strip names what does.
TEST_F(TDesktopShortcutsTest, TheRunningCaptionNamesTheDesktopsStopTrigger) {
  struct TCase {
    bool Portal;
    bool StopAssigned;
    const char* Caption;
  } Cases[] = {
      {true, true, "  Running... Press Meta+F7 to stop"},
      {true, false, "  Running... Press kivo-autoclicker --toggle to stop"},
      {false, false, "  Running... Press kivo-autoclicker --toggle to stop"},
  };
  for (const TCase& Case : Cases) {
    if (Case.Portal) {
      WithPortal();
      if (!Case.StopAssigned) FPortal->Assigned = {{"start", "Meta+F6"}};
    }
    CreateOnPortal();
    ASSERT_TRUE(Settled());
    if (Case.Portal) {
      // The caption is built when the session starts, so the assigned triggers have to be known
      // before the click. F6 belongs to start, which is assigned in both portal cases.
      ASSERT_TRUE(ProcessEventsUntil([&] { return HotkeyLine().contains("F6"); }));
    }
    Control<QPushButton>("btnStart").click();
    EXPECT_EQ(Form->windowTitle().toStdString(), Case.Caption);
    Control<QPushButton>("btnStop").click();
    // The window goes before the backend it refers to, and the portal goes too, so that the last
    // case finds none on the bus.
    Form.reset();
    FHotkeys.reset();
    FPortal.reset();
  }
}

TEST_F(TDesktopShortcutsTest, ARefusalOrAMissingPortalPointsToTheRemoteControl) {
  // Both non-zero codes are expected to give the same text; only a portal that is absent
  // altogether gets a different one.
  struct TCase {
    bool Portal;
    uint BindCode;
    const char* Status;
  } Cases[] = {
      {true, 1,
       "The desktop did not grant the shortcuts. Bind a desktop shortcut to: kivo-autoclicker "
       "--toggle"},
      {true, 2,
       "The desktop did not grant the shortcuts. Bind a desktop shortcut to: kivo-autoclicker "
       "--toggle"},
      {false, 0,
       "This desktop offers no global shortcuts. Bind a desktop shortcut to: kivo-autoclicker "
       "--toggle"},
  };
  for (const TCase& Case : Cases) {
    if (Case.Portal) {
      WithPortal();
      FPortal->BindCode = Case.BindCode;
    }
    CreateOnPortal();
    ASSERT_TRUE(Settled());
    // The backend can settle before the window has shown the outcome, so this waits for the status
    // line itself.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Status() != "Ready"; }));
    EXPECT_EQ(Status().toStdString(), Case.Status);
    EXPECT_EQ(HotkeyLine(), "Bind a desktop shortcut to: kivo-autoclicker --toggle");
    Form.reset();
    FHotkeys.reset();
    FPortal.reset();
  }
}

}  // namespace
