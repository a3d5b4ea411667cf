// The main window in a Wayland session without XWayland: the Wayland
// backend's stand-ins for hotkeys, the mouse hook, placement and the
// pointer, everything else fake. What cannot be had is said, never failed
// silently.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/none/TNoHotkeys.h"
#include "platform/none/TNoKeyNames.h"
#include "platform/none/TNoMouseHook.h"
#include "platform/none/TNoPointer.h"
#include "platform/none/TNoWindowPlacement.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"

namespace {

class TWaylandWindowTest : public TWindowTest {
 protected:
  TFrmMain& CreateOnWayland() {
    TPlatform P{Fake.Input,       Pointer,    Fake.Screens, Hotkeys,
                KeyNames,         Fake.Clock, Placement,    Fake.UserStore,
                Fake.Dialogs,     Fake.Shell, MouseHook,    TInputBackend::ibWayland,
                TX11Reach::xrNone};
    P.HotkeyStatus = &Hotkeys;
    Form = std::make_unique<TFrmMain>(P);
    return *Form;
  }
  TNoPointer Pointer;
  TNoHotkeys Hotkeys;
  TNoKeyNames KeyNames;
  TNoWindowPlacement Placement;
  TNoMouseHook MouseHook;
};

}  // namespace

TEST_F(TWaylandWindowTest, TheHotkeyLineSaysWhatToBindInstead) {
  TFrmMain& F = CreateOnWayland();
  EXPECT_EQ(ControlOf<QLabel>(F, "lblHotkeys").text(),
            "Bind a desktop shortcut to: kivo-autoclicker --toggle");
}

TEST_F(TWaylandWindowTest, CreateSaysRecordingNeedsX11AndStartsNoCountdown) {
  TFrmMain& F = CreateOnWayland();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  const QString Caption = F.windowTitle();
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Text,
            "Recording needs an X11 session (or XWayland): this Wayland desktop lets no program "
            "watch the mouse.");
  EXPECT_FALSE(F.IsWaitingForRecordStart());
  EXPECT_FALSE(F.IsRecording());
  EXPECT_EQ(F.windowTitle(), Caption);
}

TEST_F(TWaylandWindowTest, AlwaysOnTopSaysItIsNotAvailable) {
  TFrmMain& F = CreateOnWayland();
  ControlOf<QCheckBox>(F, "chkTopMost").click();
  EXPECT_TRUE(ControlOf<QLabel>(F, "Label1").text().startsWith("Always on top is not available"))
      << ControlOf<QLabel>(F, "Label1").text().toStdString();
}

// The pointer position cannot be had; clicking where the pointer is needs
// none, so the clicks go out without a move to some made-up point.
TEST_F(TWaylandWindowTest, CursorTargetClicksWithoutAMove) {
  TFrmMain& F = CreateOnWayland();
  ASSERT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
  ControlOf<QPushButton>(F, "btnStart").click();
  Fake.Clock.Advance(350);
  ControlOf<QPushButton>(F, "btnStop").click();
  const std::vector<TSentInput> Sent = Fake.Input.Inputs();
  ASSERT_GE(Sent.size(), 6u);
  for (const TSentInput& Input : Sent) EXPECT_NE(Input.Kind, TSentInput::siMove);
}

TEST_F(TWaylandWindowTest, TheAboutBoxNamesTheVirtualPointer) {
  TFrmMain& F = CreateOnWayland();
  ControlOf<QPushButton>(F, "Button1").click();
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_TRUE(Fake.Dialogs.Shown[0].Text.endsWith("\nInput: Wayland (virtual pointer)"));
}

// The pointer cannot be read: no pick, and the button says why; the macro
// editor's picks likewise.
TEST_F(TWaylandWindowTest, PickIsDisabledAndSaysWhy) {
  TFrmMain& F = CreateOnWayland();
  auto& Pick = ControlOf<QPushButton>(F, "btnPick");
  EXPECT_FALSE(Pick.isEnabled());
  EXPECT_TRUE(
      Pick.toolTip().startsWith("This desktop does not let a program read the "
                                "pointer position"))
      << Pick.toolTip().toStdString();
  F.PickPositionNow();
  EXPECT_FALSE(F.IsPicking());
  EXPECT_EQ(ControlOf<TSpinEdit>(F, "edtCoordX").Value(), 0);
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QPushButton>(F, "btnNewMacro").click();
  ASSERT_NE(F.MacroEditor(), nullptr);
  EXPECT_FALSE(F.MacroEditor()->btnAddPoint->isEnabled());
  EXPECT_FALSE(F.MacroEditor()->btnPickStep->isEnabled());
  EXPECT_EQ(F.MacroEditor()->btnAddPoint->toolTip(), Pick.toolTip());
}
