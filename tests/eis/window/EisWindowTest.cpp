// The window on the libei backend, with the fake portal's dialog held open:
// a stop while the desktop asks cancels the start whichever way it comes,
// the dialog is taken away and nothing is ever pressed; the next start asks
// again. A stop after the desktop said yes keeps the allowed session.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "eis/TEisHarness.h"
#include "i18n/Translation.h"
#include "support/Controls.h"
#include "support/TempAppData.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"

namespace {

enum class TStop : std::uint8_t { stButton, stHotkey, stRemoteStop, stRemoteToggle, stClose };

// The window as the program assembles it on GNOME or KDE, on the fake
// platform's clock, hotkeys and dialogs.
class TEisWindowTest : public ::testing::Test {
 protected:
  void Open(TFakePortalConfig APortal, TEisServerConfig AServer = {}) {
    CurrentLanguageCode = QStringLiteral("en");
    CurrentLanguageIndex = 0;
    TranslationTable.clear();
    H = std::make_unique<TEisHarness>(APortal, AServer);
    const TPlatform P = Fake.Platform();
    TPlatform OnEis{*H->Sink,   P.Pointer, P.Screens,   P.Hotkeys,
                    P.KeyNames, P.Clock,   P.Placement, P.UserStore,
                    P.Dialogs,  P.Shell,   P.MouseHook, TInputBackend::ibEis};
    OnEis.Access = H->Sink.get();
    Form = std::make_unique<TFrmMain>(OnEis);
    Form->show();
    ControlOf<TSpinEdit>(*Form, "seMillis").SetValue(10);
  }
  void TearDown() override {
    Form.reset();
    H.reset();
  }

  TFakePortal& Portal() { return H->Desktop.Portal(); }
  std::string Status() const { return ControlOf<QLabel>(*Form, "Label1").text().toStdString(); }
  std::size_t Presses() {
    std::size_t N = 0;
    for (const TEisRecord& R : H->Desktop.Server().Records())
      if (R.Kind == TEisRecordKind::rkButton && R.Button == BTN_LEFT && R.Press) ++N;
    return N;
  }
  std::size_t Calls(const char* AMethod) {
    std::size_t N = 0;
    for (const TPortalCall& C : Portal().Calls())
      if (C.Method == AMethod) ++N;
    return N;
  }
  void Answer(TPortalConsent AConsent) {
    bool Answered = false;
    H->Desktop.Run([&] { Answered = Portal().AnswerDialog(AConsent); });
    ASSERT_TRUE(Answered);
  }
  // Time passes for the session; whatever was sent has arrived after it.
  void Idle(int AMs) {
    Fake.Clock.Advance(AMs);
    SpinFor(200);
  }
  // A running session reaches the server with its presses.
  void ExpectClicking() {
    ASSERT_TRUE(SpinUntil([&] { return Form->IsRunning(); }));
    const std::size_t Before = Presses();
    Fake.Clock.Advance(35);
    EXPECT_TRUE(SpinUntil([&] { return Presses() >= Before + 3; })) << Presses();
  }

  TTempAppData AppData;
  TFakePlatform Fake;
  std::unique_ptr<TEisHarness> H;
  std::unique_ptr<TFrmMain> Form;
};

TEST_F(TEisWindowTest, AStopWhileTheDesktopAsksCancelsTheStartAndClosesItsDialog) {
  const struct {
    const char* Name;
    TStop Stop;
  } Cases[] = {
      {"the Stop button", TStop::stButton},
      {"the stop hotkey", TStop::stHotkey},
      {"the remote stop", TStop::stRemoteStop},
      {"a second remote toggle", TStop::stRemoteToggle},
      {"closing the window", TStop::stClose},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Open({.HoldDialog = true});
    // Started the way the stop's own kind would start.
    switch (C.Stop) {
      case TStop::stHotkey:
        Fake.Hotkeys.Fire(StartHotkeyId);
        break;
      case TStop::stRemoteStop:
        Form->RemoteCommand(TRemoteCommand::rcStart);
        break;
      case TStop::stRemoteToggle:
        Form->RemoteCommand(TRemoteCommand::rcToggle);
        break;
      case TStop::stButton:
      case TStop::stClose:
        ControlOf<QPushButton>(*Form, "btnStart").click();
        break;
    }
    ASSERT_TRUE(SpinUntil([&] { return Portal().DialogOpen(); }));
    EXPECT_EQ(Status(), "Waiting for the desktop to allow input...");
    EXPECT_TRUE(Form->IsWaitingForInput());

    switch (C.Stop) {
      case TStop::stButton:
        ASSERT_TRUE(ControlOf<QPushButton>(*Form, "btnStop").isEnabled());
        ControlOf<QPushButton>(*Form, "btnStop").click();
        break;
      case TStop::stHotkey:
        Fake.Hotkeys.Fire(StopHotkeyId);
        break;
      case TStop::stRemoteStop:
        Form->RemoteCommand(TRemoteCommand::rcStop);
        break;
      case TStop::stRemoteToggle:
        Form->RemoteCommand(TRemoteCommand::rcToggle);
        break;
      case TStop::stClose:
        Form->close();
        break;
    }
    EXPECT_EQ(Status(), "Start cancelled.");
    EXPECT_FALSE(Form->IsWaitingForInput());
    EXPECT_TRUE(ControlOf<QPushButton>(*Form, "btnStart").isEnabled());
    EXPECT_FALSE(ControlOf<QPushButton>(*Form, "btnStop").isEnabled());
    // The dialog is withdrawn with its request, and its session closed.
    EXPECT_TRUE(SpinUntil([&] { return Portal().ClosedDialogs() == 1; }));
    EXPECT_TRUE(SpinUntil([&] { return Portal().OpenSessions() == 0; }));
    EXPECT_FALSE(Portal().DialogOpen());
    Idle(200);
    EXPECT_FALSE(Form->IsRunning());
    EXPECT_EQ(Presses(), 0u);
    EXPECT_EQ(Status(), "Start cancelled.");

    // The next start asks again and, allowed, clicks.
    if (C.Stop == TStop::stClose) Form->show();
    ControlOf<QPushButton>(*Form, "btnStart").click();
    ASSERT_TRUE(SpinUntil([&] { return Portal().DialogOpen(); }));
    EXPECT_EQ(Portal().Dialogs(), 2);
    ASSERT_NO_FATAL_FAILURE(Answer(TPortalConsent::pcGrant));
    ASSERT_NO_FATAL_FAILURE(ExpectClicking());
    ControlOf<QPushButton>(*Form, "btnStop").click();
    EXPECT_FALSE(Form->IsRunning());
    TearDown();
  }
}

TEST_F(TEisWindowTest, AStopAfterTheDesktopSaidYesKeepsTheSessionForTheNextStart) {
  // The compositor is slow with its devices: the window still waits.
  Open({.HoldDialog = true}, {.HoldDevices = true});
  ControlOf<QPushButton>(*Form, "btnStart").click();
  ASSERT_TRUE(SpinUntil([&] { return Portal().DialogOpen(); }));
  ASSERT_NO_FATAL_FAILURE(Answer(TPortalConsent::pcGrant));
  ASSERT_TRUE(SpinUntil([&] { return H->Desktop.Server().ConnectedClients() == 1; }));
  SpinFor(100);
  ASSERT_TRUE(Form->IsWaitingForInput());
  ControlOf<QPushButton>(*Form, "btnStop").click();
  EXPECT_EQ(Status(), "Start cancelled.");

  H->Desktop.Run([&] { H->Desktop.Server().ReleaseDevices(); });
  ASSERT_TRUE(SpinUntil([&] { return H->Sink->IsReady(); }));
  Idle(200);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Presses(), 0u);
  EXPECT_EQ(Status(), "Start cancelled.");
  EXPECT_EQ(Portal().ClosedDialogs(), 0);
  EXPECT_EQ(Portal().OpenSessions(), 1);

  // Nothing more to ask: the start runs at once on the same session.
  ControlOf<QPushButton>(*Form, "btnStart").click();
  EXPECT_TRUE(Form->IsRunning());
  ASSERT_NO_FATAL_FAILURE(ExpectClicking());
  EXPECT_EQ(Portal().Dialogs(), 1);
  EXPECT_EQ(Calls("CreateSession"), 1u);
  ControlOf<QPushButton>(*Form, "btnStop").click();
}

TEST_F(TEisWindowTest, ARefusalWithAStaleTokenAsksOnceAndTheNextStartAsksAgain) {
  Open({.Consent = TPortalConsent::pcRefuse});
  H->Store.Values[QString(TEisInputSink::KeyPath) + "|" + TEisInputSink::TokenName] = "stale";
  ControlOf<QPushButton>(*Form, "btnStart").click();
  ASSERT_TRUE(SpinUntil([&] { return !Form->IsWaitingForInput(); }));
  EXPECT_EQ(Status(), "Input not allowed: Input was not allowed on this desktop.");
  Idle(200);
  EXPECT_EQ(Calls("Start"), 1u);
  EXPECT_EQ(Portal().Dialogs(), 1);
  EXPECT_EQ(Presses(), 0u);

  H->Desktop.Run([&] { Portal().SetConfig({}); });
  ControlOf<QPushButton>(*Form, "btnStart").click();
  ASSERT_NO_FATAL_FAILURE(ExpectClicking());
  EXPECT_EQ(Calls("Start"), 2u);
  EXPECT_EQ(Portal().Dialogs(), 2);
  ControlOf<QPushButton>(*Form, "btnStop").click();
}

}  // namespace
