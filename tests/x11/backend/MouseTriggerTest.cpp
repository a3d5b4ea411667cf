// Mouse buttons as hotkeys over a real passive button grab: a side button
// pressed by another X client starts, and with hold its release stops.
#include <gtest/gtest.h>

#include <memory>

#include "TX11HotkeysWindowTest.h"
#include "support/Controls.h"
#include "support/TXvfb.h"
#include "widgets/TSpinEdit.h"

// X11 last: its macros break Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

class TX11MouseTriggerTest : public TX11HotkeysWindowTest {
 protected:
  void SetUp() override {
    TX11HotkeysWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(FHotkeys->WatchesMouseButtons());
  }
};

// A side button of the mouse as the start trigger, held to click: the
// passive button grab sees it go down and up.
TEST_F(TX11MouseTriggerTest, TheBackButtonHeldClicksWhileItIsDown) {
  ASSERT_TRUE(FForm->ApplyHotkeys(
      {THotkeyData{0x05, 0}, THotkeyData{0x58, 6}, THotkeyData{0x52, 6}}, hmHold));
  ControlOf<TSpinEdit>(*FForm, "seMillis").SetValue(100);
  Display* Other = XOpenDisplay(XcbAppServer().Display().c_str());
  ASSERT_NE(Other, nullptr);
  XTestFakeButtonEvent(Other, 8, True, CurrentTime);
  XSync(Other, False);
  ASSERT_TRUE(PumpUntil([this] { return FForm->IsRunning(); }, 2000));
  Fake.Clock.Advance(250);
  EXPECT_EQ(FForm->ClicksDone(), 2u);
  XTestFakeButtonEvent(Other, 8, False, CurrentTime);
  XSync(Other, False);
  EXPECT_TRUE(PumpUntil([this] { return !FForm->IsRunning(); }, 2000));
  // The forward button is no trigger of ours.
  XTestFakeButtonEvent(Other, 9, True, CurrentTime);
  XTestFakeButtonEvent(Other, 9, False, CurrentTime);
  XSync(Other, False);
  PumpFor(200);
  EXPECT_FALSE(FForm->IsRunning());
  XCloseDisplay(Other);
}

// The middle button with Ctrl: a plain middle click is not taken.
TEST_F(TX11MouseTriggerTest, TheMiddleButtonWithAModifierOnly) {
  ASSERT_TRUE(FForm->ApplyHotkeys(
      {THotkeyData{0x04, 0x02}, THotkeyData{0x58, 6}, THotkeyData{0x52, 6}}, hmToggle));
  Display* Other = XOpenDisplay(XcbAppServer().Display().c_str());
  ASSERT_NE(Other, nullptr);
  XTestFakeButtonEvent(Other, 2, True, CurrentTime);
  XTestFakeButtonEvent(Other, 2, False, CurrentTime);
  XSync(Other, False);
  PumpFor(200);
  EXPECT_FALSE(FForm->IsRunning());
  const KeyCode Control = XKeysymToKeycode(Other, XStringToKeysym("Control_L"));
  XTestFakeKeyEvent(Other, Control, True, CurrentTime);
  XTestFakeButtonEvent(Other, 2, True, CurrentTime);
  XTestFakeButtonEvent(Other, 2, False, CurrentTime);
  XTestFakeKeyEvent(Other, Control, False, CurrentTime);
  XSync(Other, False);
  EXPECT_TRUE(PumpUntil([this] { return FForm->IsRunning(); }, 2000));
  XCloseDisplay(Other);
}

}  // namespace
