// The hotkey editor over real key grabs: a combination set through the
// dialog fires from a real key press, and one that another X client holds
// is refused with the previous set still firing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "XcbApp.h"
#include "app/MainForm.h"
#include "app/THotkeyEditor.h"
#include "app/THotkeyField.h"
#include "platform/x11/TX11Hotkeys.h"
#include "support/FakePlatform.h"
#include "support/TXKeyboard.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

namespace {

class TX11HotkeyEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureXcbApp()) << XcbAppServer().Error();
    QString Error;
    FHotkeys = std::make_unique<TX11Hotkeys>(XcbAppServer().DisplayName(), Error);
    ASSERT_TRUE(FHotkeys->IsOpen()) << Error.toStdString();
    FKeys = std::make_unique<TXKeyboard>(XcbAppServer().Display());
    ASSERT_TRUE(FKeys->IsOpen());
    TPlatform Platform{Fake.Input,     Fake.Pointer,   Fake.Screens,   *FHotkeys,
                       Fake.KeyNames,  Fake.Clock,     Fake.Placement, Fake.UserStore,
                       Fake.Dialogs,   Fake.Shell,     Fake.MouseHook};
    FForm = std::make_unique<TFrmMain>(Platform);
  }
  void TearDown() override {
    FForm.reset();
    FHotkeys.reset();
    PumpFor(20);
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
    FForm->btnHotkeys->click();
    return Closed;
  }
  bool StartsOnTap(const std::string& AKey, const std::vector<std::string>& AModifiers) {
    if (!FKeys->Tap(AKey, AModifiers)) return false;
    const bool Started = PumpUntil([this] { return FForm->IsRunning(); }, 2000);
    FForm->btnStop->click();
    return Started;
  }

  TTempAppData AppData;
  TFakePlatform Fake;
  std::unique_ptr<TX11Hotkeys> FHotkeys;
  std::unique_ptr<TXKeyboard> FKeys;
  std::unique_ptr<TFrmMain> FForm;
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

}  // namespace
