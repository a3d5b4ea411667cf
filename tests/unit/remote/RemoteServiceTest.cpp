// The remote control on a private bus: the running program's service and a
// second process's client, each on a connection of its own.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <vector>

#include "i18n/Translation.h"
#include "remote/RemoteFailureText.h"
#include "remote/RemoteNames.h"
#include "remote/TRemoteClient.h"
#include "remote/TRemoteService.h"
#include "support/EventWait.h"
#include "support/QtApp.h"
#include "support/TPrivateBus.h"

namespace {

// Service and client live on one thread, so either side moves only while events are processed.
// Serve's callback writes to FReceived in the fixture; tests wait with ProcessEventsUntil for a
// command to arrive, and let time pass before they conclude that none did.
class TRemoteServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    ASSERT_TRUE(FBus.IsRunning()) << FBus.Error();
  }
  // A service that records what reaches it.
  std::unique_ptr<TRemoteService> Serve(const QDBusConnection& AConnection) {
    auto Service = std::make_unique<TRemoteService>(AConnection);
    Service->OnCommand = [this](TRemoteCommand ACommand) { FReceived.push_back(ACommand); };
    return Service;
  }
  QDBusMessage Call(const QString& AMethod, const QVariantList& AArguments = {}) {
    QDBusMessage Message = QDBusMessage::createMethodCall(RemoteServiceName(), RemoteObjectPath(),
                                                          RemoteInterfaceName(), AMethod);
    Message.setArguments(AArguments);
    // BlockWithGui keeps events running during the wait. The service answers from this same
    // thread, so a plain blocking call would keep it from answering until the 5000 ms were over.
    return FClient.call(Message, QDBus::BlockWithGui, 5000);
  }

  // Must stay ahead of FClient, whose initialiser connects through it.
  TPrivateBus FBus;
  QDBusConnection FClient = FBus.Connect();
  std::vector<TRemoteCommand> FReceived;
};

TEST_F(TRemoteServiceTest, EachCommandReachesTheHolderOfTheName) {
  auto Service = Serve(FBus.Connect());
  // Until the claim succeeds nobody owns the name that SendRemoteCommand addresses, so the test
  // cannot go on without it.
  ASSERT_EQ(Service->Claim(), TRemoteService::clOwned) << Service->Error().toStdString();
  using enum TRemoteCommand;
  // rcStart comes twice, so a command dropped as a repeat would show, and the comparison with
  // FReceived checks the order as well.
  const std::vector<TRemoteCommand> Sent{rcStart, rcStop, rcToggle, rcRecord, rcActivate, rcStart};
  for (TRemoteCommand Command : Sent) {
    const TSendResult Result = SendRemoteCommand(FClient, Command);
    EXPECT_EQ(Result.Outcome, TSendOutcome::soDelivered) << Result.Detail.toStdString();
  }
  // soDelivered speaks for the answer only. The service hands a command on after answering, so the
  // last ones may still be on their way.
  ASSERT_TRUE(ProcessEventsUntil([&] { return FReceived.size() >= Sent.size(); }));
  EXPECT_EQ(FReceived, Sent);
}

TEST_F(TRemoteServiceTest, TheCommandIsHandedOnOnlyAfterTheCallerHasItsAnswer) {
  // A command that opens a message box must not keep the caller waiting.
  auto Service = Serve(FBus.Connect());
  ASSERT_EQ(Service->Claim(), TRemoteService::clOwned);
  bool Answered = false;
  bool Handled = false;
  bool AnsweredWhileHandling = false;
  // A handler in a modal loop of its own, as behind a message box.
  Service->OnCommand = [&](TRemoteCommand) {
    // The handler runs its own event loop until the caller's answer arrives. If the service
    // replied only after the handler returned, Answered could not turn true here, the wait would
    // give up after 3000 ms and AnsweredWhileHandling would stay false.
    AnsweredWhileHandling = ProcessEventsUntil([&] { return Answered; }, 3000);
    Handled = true;
  };
  QDBusMessage Message = QDBusMessage::createMethodCall(RemoteServiceName(), RemoteObjectPath(),
                                                        RemoteInterfaceName(), "Toggle");
  // Asynchronous, so that the moment the answer arrives can be observed through the watcher while
  // the handler is still running.
  auto* Pending = new QDBusPendingCallWatcher(FClient.asyncCall(Message));
  QObject::connect(Pending, &QDBusPendingCallWatcher::finished, [&] { Answered = true; });
  ASSERT_TRUE(ProcessEventsUntil([&] { return Handled; }));
  EXPECT_TRUE(AnsweredWhileHandling);
  // The watcher has no parent to free it, and its slot refers to Answered, a local of this test.
  delete Pending;
}

TEST_F(TRemoteServiceTest, ASecondInstanceFindsTheNameTakenAndTheFirstKeepsIt) {
  auto First = Serve(FBus.Connect());
  ASSERT_EQ(First->Claim(), TRemoteService::clOwned);
  // No OnCommand is set here: only First writes to FReceived, so the one rcActivate found there
  // shows which instance got the command.
  TRemoteService Second(FBus.Connect());
  EXPECT_EQ(Second.Claim(), TRemoteService::clTaken);
  EXPECT_EQ(SendRemoteCommand(FClient, TRemoteCommand::rcActivate).Outcome,
            TSendOutcome::soDelivered);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !FReceived.empty(); }));
  EXPECT_EQ(FReceived, std::vector<TRemoteCommand>{TRemoteCommand::rcActivate});
}

TEST_F(TRemoteServiceTest, TheNameIsFreeAgainOnceTheServiceHasGone) {
  auto First = Serve(FBus.Connect());
  ASSERT_EQ(First->Claim(), TRemoteService::clOwned);
  First.reset();
  // Destroying the service must have released the name by now: the client has to find no owner,
  // rather than one that does not answer.
  EXPECT_EQ(SendRemoteCommand(FClient, TRemoteCommand::rcStart).Outcome,
            TSendOutcome::soNoInstance);
  // A fresh connection stands for a program started later, which must be able to claim the name.
  TRemoteService Next(FBus.Connect());
  EXPECT_EQ(Next.Claim(), TRemoteService::clOwned);
}

TEST_F(TRemoteServiceTest, CallsOutsideTheDefinedMethodsAreRefusedAndDoNothing) {
  auto Service = Serve(FBus.Connect());
  ASSERT_EQ(Service->Claim(), TRemoteService::clOwned);
  // The first three rows name real methods but pass arguments these do not take. The others are
  // not in the interface; deleteLater and destroyed are a slot and a signal that any QObject has,
  // and would be reachable if the service exported more than its own methods.
  struct TCase {
    const char* Method;
    QVariantList Arguments;
  } Cases[] = {
      {"Start", {QVariant::fromValue(42)}},
      {"Toggle", {QStringLiteral("now")}},
      {"Record", {true, 1u}},
      {"Click", {}},
      {"deleteLater", {}},
      {"destroyed", {}},
  };
  for (const TCase& Case : Cases) {
    const QDBusMessage Reply = Call(QString::fromLatin1(Case.Method), Case.Arguments);
    EXPECT_EQ(Reply.type(), QDBusMessage::ErrorMessage) << Case.Method;
  }
  // A call on another interface of the same object is refused as well.
  QDBusMessage Foreign = QDBusMessage::createMethodCall(RemoteServiceName(), RemoteObjectPath(),
                                                        "org.example.Other", "Start");
  EXPECT_EQ(FClient.call(Foreign, QDBus::BlockWithGui, 5000).type(), QDBusMessage::ErrorMessage);
  // A command is handed on after its answer, so an error reply alone does not prove that nothing
  // follows. This leaves time for a late one.
  ProcessEventsFor(100);
  EXPECT_TRUE(FReceived.empty());
}

TEST_F(TRemoteServiceTest, IntrospectionShowsTheFiveMethodsAndNothingElse) {
  auto Service = Serve(FBus.Connect());
  ASSERT_EQ(Service->Claim(), TRemoteService::clOwned);
  QDBusMessage Message = QDBusMessage::createMethodCall(
      RemoteServiceName(), RemoteObjectPath(), "org.freedesktop.DBus.Introspectable", "Introspect");
  const QDBusMessage Reply = FClient.call(Message, QDBus::BlockWithGui, 5000);
  ASSERT_EQ(Reply.type(), QDBusMessage::ReplyMessage);
  const QString Xml = Reply.arguments().value(0).toString();
  const int Start = Xml.indexOf("<interface name=\"" + RemoteInterfaceName() + "\">");
  ASSERT_GE(Start, 0) << Xml.toStdString();
  // Only our interface's part is examined, because the document also describes standard interfaces
  // such as Introspectable, whose methods do have arguments. The check on Start guards this cut: a
  // missing interface would give -1.
  const QString Ours = Xml.mid(Start, Xml.indexOf("</interface>", Start) - Start);
  EXPECT_EQ(Ours.count("<method "), 5) << Ours.toStdString();
  // Not one of them takes an argument.
  EXPECT_FALSE(Ours.contains("<arg")) << Ours.toStdString();
  // With the count fixed at five, finding these five names leaves no room for another method.
  for (const char* Method : {"Start", "Stop", "Toggle", "Record", "Activate"})
    EXPECT_TRUE(Ours.contains(QStringLiteral("<method name=\"%1\">").arg(Method)))
        << Method << "\n" << Ours.toStdString();
  EXPECT_FALSE(Ours.contains("<signal")) << Ours.toStdString();
  EXPECT_FALSE(Ours.contains("<property")) << Ours.toStdString();
}

TEST_F(TRemoteServiceTest, WithoutARunningInstanceTheCommandSaysSo) {
  // No service was made in this test, so the name has no owner on the bus.
  const TSendResult Result = SendRemoteCommand(FClient, TRemoteCommand::rcToggle);
  EXPECT_EQ(Result.Outcome, TSendOutcome::soNoInstance) << Result.Detail.toStdString();
  EXPECT_EQ(RemoteFailureText(Result), "Kivo Auto Clicker is not running.");
  EXPECT_EQ(RemoteExitCode(Result), 1);
}

TEST_F(TRemoteServiceTest, WithoutABusNeitherSideGetsFar) {
  const QDBusConnection Dead =
      QDBusConnection::connectToBus(QString::fromStdString(FBus.DeadAddress()), "kivo-dead-bus");
  ASSERT_FALSE(Dead.isConnected());
  const TSendResult Result = SendRemoteCommand(Dead, TRemoteCommand::rcStart);
  EXPECT_EQ(Result.Outcome, TSendOutcome::soNoBus);
  EXPECT_EQ(RemoteFailureText(Result),
            "No D-Bus session bus here, so the running Kivo Auto Clicker cannot be reached.");
  EXPECT_NE(RemoteExitCode(Result), 0);
  // A service may be constructed on a dead connection; the trouble is reported by Claim, as a
  // result of its own and not as a taken name.
  TRemoteService Service(Dead);
  EXPECT_EQ(Service.Claim(), TRemoteService::clNoBus);
  // The failed connection is still listed in Qt under its name, so it is removed before the test
  // ends.
  QDBusConnection::disconnectFromBus("kivo-dead-bus");
}

TEST(TRemoteFailureText, OneLineForEachOutcome) {
  using enum TSendOutcome;
  // The detail "x" must not appear in the text for soNoInstance or soNoAnswer; only soRefused
  // passes its detail on to the user. soNoBus has its text checked in the test before this one.
  struct TCase {
    TSendResult Result;
    const char* Text;
    int ExitCode;
  } Cases[] = {
      {{soDelivered, {}}, "", 0},
      {{soNoInstance, "x"}, "Kivo Auto Clicker is not running.", 1},
      {{soNoAnswer, "x"}, "Kivo Auto Clicker did not answer.", 1},
      {{soRefused, "org.example.Error: no"},
       "Kivo Auto Clicker refused the command: org.example.Error: no", 1},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(RemoteFailureText(Case.Result).toStdString(), Case.Text);
    EXPECT_EQ(RemoteExitCode(Case.Result), Case.ExitCode);
    EXPECT_FALSE(RemoteFailureText(Case.Result).contains('\n'));
  }
}

}  // namespace
