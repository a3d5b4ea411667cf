// The remote control reaching a running main window over a private bus: the
// commands act as the hotkeys do, with the same status texts.
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "remote/RemoteNames.h"
#include "remote/TRemoteClient.h"
#include "remote/TRemoteService.h"
#include "support/EventWait.h"
#include "support/TPrivateBus.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"

namespace {

using enum TRemoteCommand;

// Holds both ends of the remote control in one process: the service that hands commands to the
// window, and a client on a connection of its own. FHandled links them, as Send uses it to tell
// when a command has arrived.
class TRemoteControlTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    ASSERT_TRUE(FBus.IsRunning()) << FBus.Error();
    Create().show();
    FService = std::make_unique<TRemoteService>(FBus.Connect());
    // The count rises and the window acts in the same callback, so once Send sees the higher count
    // back in its wait, the command has been carried out.
    FService->OnCommand = [this](TRemoteCommand ACommand) {
      ++FHandled;
      Form->RemoteCommand(ACommand);
    };
    ASSERT_EQ(FService->Claim(), TRemoteService::clOwned) << FService->Error().toStdString();
  }
  void TearDown() override {
    // The service goes first, because its callback uses Form and must not fire once the window is
    // being taken down.
    FService.reset();
    TWindowTest::TearDown();
  }
  // As `kivo-autoclicker --...` does it, then until the window has acted.
  void Send(TRemoteCommand ACommand) {
    // Read before sending, since the command may already be handled while the client waits for its
    // reply.
    const int Before = FHandled;
    const TSendResult Result = SendRemoteCommand(FClient, ACommand);
    ASSERT_EQ(Result.Outcome, TSendOutcome::soDelivered) << Result.Detail.toStdString();
    ASSERT_TRUE(ProcessEventsUntil([&] { return FHandled > Before; }));
  }
  QString Status() const { return Control<QLabel>("Label1").text(); }
  // Needs an interval of 10 ms and a session that has just started, because the total is compared.
  // The extra 5 ms stops between ticks: for 7 clicks the clock moves 75 ms and the last tick is at
  // 70.
  void RunClicks(int AClicks) {
    Fake.Clock.Advance(std::int64_t(AClicks) * 10 + 5);
    ASSERT_EQ(Form->ClicksDone(), std::uint64_t(AClicks));
  }
  // The button only starts the countdown; the hotkey then ends it and recording begins at once.
  void StartRecording() {
    Control<QRadioButton>("rbMacros").click();
    Control<QPushButton>("btnCreateMacros").click();
    Fake.Hotkeys.Fire(StartMacrosHotkeyId);
    ASSERT_TRUE(Form->IsRecording());
  }

  TPrivateBus FBus;
  // Declared after FBus because members are initialised in this order and the connection needs the
  // bus.
  QDBusConnection FClient = FBus.Connect();
  std::unique_ptr<TRemoteService> FService;
  int FHandled = 0;
};

TEST_F(TRemoteControlTest, StartAndStopActAsTheirHotkeys) {
  Control<TSpinEdit>("seMillis").SetValue(10);
  Send(rcStart);
  EXPECT_TRUE(Form->IsRunning());
  EXPECT_EQ(Status(), "Started");
  RunClicks(7);
  Send(rcStart);  // never a restart
  EXPECT_EQ(Form->ClicksDone(), 7u);
  Send(rcStop);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), "Stopped by hotkey. Clicks done: 7");
  Send(rcStop);  // idle: nothing
  EXPECT_EQ(Status(), "Stopped by hotkey. Clicks done: 7");
}

TEST_F(TRemoteControlTest, ToggleStartsWhenIdleAndStopsWhatRuns) {
  Control<TSpinEdit>("seMillis").SetValue(10);
  Send(rcToggle);
  ASSERT_TRUE(Form->IsRunning());
  RunClicks(3);
  Send(rcToggle);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), "Stopped by hotkey. Clicks done: 3");
  Send(rcToggle);
  EXPECT_TRUE(Form->IsRunning());
}

TEST_F(TRemoteControlTest, ToggleEndsARecordingAndStartIgnoresIt) {
  StartRecording();
  Send(rcStart);
  EXPECT_TRUE(Form->IsRecording());
  EXPECT_FALSE(Form->IsRunning());
  Fake.Clock.Advance(50);
  // Gives the recording an event to save, so that stopping it adds one macro to the list.
  Fake.MouseHook.Emit(TMouseEventKind::mkMove, TPoint{5, 6});
  Send(rcToggle);
  EXPECT_FALSE(Form->IsRecording());
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_TRUE(Status().endsWith("Recording stopped by hotkey.")) << Status().toStdString();
  EXPECT_EQ(Form->Macros().size(), 1u);
}

TEST_F(TRemoteControlTest, RecordBeginsAtOnceWhenIdleOrCountingDown) {
  // Sent without choosing macro mode first: the command alone is enough to begin, with no
  // countdown.
  Send(rcRecord);
  EXPECT_TRUE(Form->IsRecording());
  EXPECT_FALSE(Form->IsWaitingForRecordStart());
  EXPECT_TRUE(Fake.MouseHook.Installed());
  EXPECT_EQ(Status(), "Recording macro...");
  Send(rcStop);
  EXPECT_FALSE(Form->IsRecording());

  Control<QRadioButton>("rbMacros").click();
  Control<QPushButton>("btnCreateMacros").click();
  ASSERT_TRUE(Form->IsWaitingForRecordStart());
  // The second way in: a countdown is already running, and the command cuts it short instead of
  // starting another.
  Send(rcRecord);
  EXPECT_TRUE(Form->IsRecording());
  EXPECT_FALSE(Form->IsWaitingForRecordStart());
}

TEST_F(TRemoteControlTest, RecordDuringASessionOrARecordingDoesNothing) {
  Control<TSpinEdit>("seMillis").SetValue(10);
  Send(rcStart);
  RunClicks(2);
  Send(rcRecord);
  EXPECT_FALSE(Form->IsRecording());
  EXPECT_FALSE(Form->IsWaitingForRecordStart());
  EXPECT_TRUE(Form->IsRunning());
  // A count of installs, not the present state, so a recording that began and ended in between
  // would show as well.
  EXPECT_EQ(Fake.MouseHook.Installs, 0);
  Send(rcStop);

  StartRecording();
  // Compared before and after, because a recording that was restarted would install the hook again
  // while IsRecording stayed true.
  const int Installs = Fake.MouseHook.Installs;
  Send(rcRecord);
  EXPECT_TRUE(Form->IsRecording());
  EXPECT_EQ(Fake.MouseHook.Installs, Installs);
}

TEST_F(TRemoteControlTest, ASecondStartBringsTheWindowBackToTheFront) {
  Form->HideToTray();
  // Drops the calls made so far, so that the last one checked below comes from the activation.
  Fake.Placement.Calls.clear();
  // What main does when it finds the name taken.
  TRemoteService Second(FBus.Connect());
  ASSERT_EQ(Second.Claim(), TRemoteService::clTaken);
  Send(rcActivate);
  EXPECT_TRUE(Form->isVisible());
  ASSERT_FALSE(Fake.Placement.Calls.empty());
  EXPECT_EQ(Fake.Placement.Calls.back(), (std::pair<std::string, bool>{"front", true}));
}

TEST_F(TRemoteControlTest, AMalformedCallIsRefusedAndTheWindowStaysIdle) {
  QDBusMessage Call = QDBusMessage::createMethodCall(RemoteServiceName(), RemoteObjectPath(),
                                                     RemoteInterfaceName(), "Start");
  Call << QStringLiteral("fast");
  // The service lives in this same thread, so the wait has to keep processing events. A plain
  // blocking call would leave it unable to answer until the 5 seconds had run out.
  const QDBusMessage Reply = FClient.call(Call, QDBus::BlockWithGui, 5000);
  EXPECT_EQ(Reply.type(), QDBusMessage::ErrorMessage);
  // Gives a command that was wrongly let through time to arrive before the count is checked.
  ProcessEventsFor(100);
  EXPECT_EQ(FHandled, 0);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), "Ready");
}

}  // namespace
