// One portal Request against a peer on a private bus: what the call carries,
// which Response it takes and when, and how a failed call ends it.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <memory>

#include "TTestPortal.h"
#include "platform/portal/PortalNames.h"
#include "platform/portal/TPortalOptions.h"
#include "platform/portal/TPortalRequest.h"
#include "support/EventWait.h"
#include "support/QtApp.h"
#include "support/TPrivateBus.h"

namespace {

// Each Send ends in one of two callbacks: an answer raises FAnswers, a failed call raises
// FFailures. A test that waits with Ended more than once sets both back to zero before the next
// Send, else the wait would be over at once with the earlier outcome.
class TPortalRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    ASSERT_TRUE(FBus.IsRunning()) << FBus.Error();
    FPortal = std::make_unique<TTestPortal>(FBus.Connect());
    ASSERT_TRUE(FPortal->IsServing());
    FClient = FBus.Connect();
  }
  // Sends Ask("first", options) as a request.
  TPortalRequest& Send(const QVariantMap& AOptions = {}, int ATimeoutMs = -1) {
    // The assignment destroys the request of an earlier Send, so a reference that Send returned is
    // good only until the next one.
    FRequest = std::make_unique<TPortalRequest>(FClient, FPortal->UniqueName());
    FRequest->Send(
        TestInterface, QStringLiteral("Ask"), {QStringLiteral("first")}, AOptions,
        [this](uint ACode, const QVariantMap& AResults) {
          ++FAnswers;
          FCode = ACode;
          FResults = AResults;
        },
        [this](TPortalCallFailure AFailure, const QString& AError) {
          ++FFailures;
          FFailure = AFailure;
          FError = AError;
        },
        ATimeoutMs);
    return *FRequest;
  }
  // True for either outcome, so a test still has to check which of the two callbacks ran.
  bool Ended() {
    return ProcessEventsUntil([this] { return FAnswers + FFailures > 0; });
  }
  // The portal records a call before it replies, so this tells that the call has arrived there,
  // not that the client has seen a reply.
  bool Asked() {
    return ProcessEventsUntil([this] { return !FPortal->Calls().isEmpty(); });
  }
  // Everything the client sent so far has reached the bus.
  void RoundTrip() { FClient.interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus")); }

  // Declared first and so destroyed last: a request still open at the end of a test goes while its
  // client connection, the portal and the bus still exist.
  TPrivateBus FBus;
  std::unique_ptr<TTestPortal> FPortal;
  // QDBusConnection has no default constructor, so an unconnected one stands here until SetUp
  // assigns the real one.
  QDBusConnection FClient{QString()};
  std::unique_ptr<TPortalRequest> FRequest;
  int FAnswers = 0;
  int FFailures = 0;
  // No test sends 99, so a matching code proves that the answer callback has set it.
  uint FCode = 99;
  QVariantMap FResults;
  TPortalCallFailure FFailure = TPortalCallFailure::pcfError;
  QString FError;
};

TEST_F(TPortalRequestTest, TheCallCarriesItsTokenAndTypedOptions) {
  TPortalOptions Options;
  Options.Set(QStringLiteral("types"), 3u)
      .Set(QStringLiteral("restore_token"), QStringLiteral("t"));
  FPortal->SetMode(TTestPortal::tmReplyFirst);
  TPortalRequest& Request = Send(Options.Map());
  ASSERT_TRUE(Ended());
  const QList<TTestPortal::TCall> Calls = FPortal->Calls();
  ASSERT_EQ(Calls.size(), 1);
  EXPECT_EQ(Calls[0].Signature, "sa{sv}");
  // Two options were set and three arrive: the request adds handle_token itself. The order is that
  // of the map's keys, not that of the Set calls.
  EXPECT_EQ(Calls[0].OptionTypes, QStringList({"handle_token:s", "restore_token:s", "types:u"}));
  EXPECT_EQ(Calls[0].HandleToken, Request.Token());
  // The portal works the path out from the sender and the token it received, with its own code, so
  // this compares two separate derivations.
  EXPECT_EQ(TTestPortal::RequestPath(Calls[0]), Request.Path());
}

TEST_F(TPortalRequestTest, TheResponseIsTakenBeforeOrAfterTheReply) {
  const QVariantMap Results{
      {QStringLiteral("devices"), QVariant::fromValue(3u)},
      {QStringLiteral("session_handle"),
       QVariant::fromValue(QDBusObjectPath("/org/freedesktop/portal/desktop/session/1/s"))}};
  // With tmAnswerFirst the signal reaches the client before the reply has named any path, so the
  // request must already be listening on the path it predicted. With tmReplyFirst the reply must
  // not disturb that.
  for (const auto Mode : {TTestPortal::tmAnswerFirst, TTestPortal::tmReplyFirst}) {
    SCOPED_TRACE(int(Mode));
    FAnswers = FFailures = 0;
    FPortal->SetMode(Mode, 0, Results);
    Send();
    ASSERT_TRUE(Ended());
    // Time for a second callback to show itself, which the exact counts below would catch.
    ProcessEventsFor(50);
    EXPECT_EQ(FAnswers, 1);
    EXPECT_EQ(FFailures, 0);
    EXPECT_EQ(FCode, 0u);
    EXPECT_EQ(OptionOf<uint>(FResults, QStringLiteral("devices")), 3u);
    EXPECT_EQ(PortalHandleIn(FResults.value(QStringLiteral("session_handle"))),
              "/org/freedesktop/portal/desktop/session/1/s");
    EXPECT_TRUE(FRequest->IsAnswered());
  }
  // An answered request has nothing left to close.
  FRequest.reset();
  ProcessEventsFor(50);
  // This covers the first round's request too, as the second Send destroyed it when it took its
  // place.
  EXPECT_TRUE(FPortal->Closed().isEmpty());
}

TEST_F(TPortalRequestTest, ANonZeroResponseIsAnAnswerWithItsCode) {
  // 1: the user said no; 2: the desktop ended the request.
  for (const uint Code : {1u, 2u}) {
    FAnswers = FFailures = 0;
    FPortal->SetMode(TTestPortal::tmReplyFirst, Code,
                     {{QStringLiteral("why"), QStringLiteral("no")}});
    Send();
    ASSERT_TRUE(Ended());
    // A refusal by the user is still an answer: it arrives through the answer callback with its
    // code and results, and not as a failed call.
    EXPECT_EQ(FAnswers, 1) << Code;
    EXPECT_EQ(FCode, Code);
    EXPECT_EQ(OptionOf<QString>(FResults, QStringLiteral("why")), QStringLiteral("no"));
  }
}

TEST_F(TPortalRequestTest, OnlyThePortalsWellFormedResponseOnItsPathCounts) {
  FPortal->SetMode(TTestPortal::tmHold);
  TPortalRequest& Request = Send();
  ASSERT_TRUE(Asked());
  // The false signals test something only if the bus already has the client's subscriptions. The
  // bus works through one connection's messages in order, so its answer to this blocking call
  // shows that the earlier ones are done.
  RoundTrip();
  // Another peer, another path, another signature: none of them is the answer.
  QDBusConnection Impostor = FBus.Connect();
  QDBusMessage Forged = QDBusMessage::createSignal(
      Request.Path(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
  // Right path, interface and signature: only the sender is wrong. The false signals all carry
  // code 1 and the genuine one carries 0, so FCode tells which was taken.
  Forged << 1u << QVariantMap();
  Impostor.send(Forged);
  FPortal->Respond(Request.Path() + QStringLiteral("_other"), 1, {});
  QDBusMessage Malformed = QDBusMessage::createSignal(
      Request.Path(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
  Malformed << 1u << QStringLiteral("not a dictionary");
  FPortal->Send(Malformed);
  // Signals from one connection arrive in the order sent, so the wrong path and the malformed body
  // are delivered ahead of this one. The impostor's signal has no such order, which is why events
  // run a little longer before the count is checked.
  FPortal->Respond(Request.Path(), 0, {{QStringLiteral("ok"), QStringLiteral("yes")}});
  ASSERT_TRUE(Ended());
  ProcessEventsFor(50);
  EXPECT_EQ(FAnswers, 1);
  EXPECT_EQ(FCode, 0u);
  EXPECT_EQ(FResults.value(QStringLiteral("ok")).toString(), "yes");
}

TEST_F(TPortalRequestTest, AnOlderPortalIsFollowedToItsOwnPath) {
  FPortal->SetMode(TTestPortal::tmOwnPath);
  TPortalRequest& Request = Send();
  // A copy, because Path() changes once the reply has named the portal's own path.
  const QString Original = Request.Path();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Request.Path() == TTestPortal::OwnPath(); }));
  // The portal may answer on the new path only after the client's messages about it have reached
  // the bus, else the signal could be missed.
  RoundTrip();
  // Code 1 on the path that was given up. Were it still followed, FCode would end as 1, or
  // FAnswers as 2.
  FPortal->Respond(Original, 1, {});
  FPortal->Respond(TTestPortal::OwnPath(), 0, {});
  ASSERT_TRUE(Ended());
  ProcessEventsFor(50);
  EXPECT_EQ(FAnswers, 1);
  EXPECT_EQ(FCode, 0u);
}

TEST_F(TPortalRequestTest, AFailedCallEndsTheRequest) {
  struct TCase {
    TTestPortal::TMode Mode;
    TPortalCallFailure Failure;
    const char* Error;
    int TimeoutMs;
  } const Cases[] = {
      {TTestPortal::tmError, TPortalCallFailure::pcfError, "not for you", -1},
      // No reply in time is an error of its own.
      {TTestPortal::tmNoReply, TPortalCallFailure::pcfError, "", 200},
      {TTestPortal::tmForeignPath, TPortalCallFailure::pcfMalformed, "", -1},
      {TTestPortal::tmWrongReply, TPortalCallFailure::pcfMalformed, "", -1},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(int(Case.Mode));
    FAnswers = FFailures = 0;
    FError.clear();
    FPortal->SetMode(Case.Mode);
    // Only the tmNoReply row sets a limit, 200 ms, because there the portal sends nothing at all
    // and the request can end only by timing out.
    TPortalRequest& Request = Send({}, Case.TimeoutMs);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(FFailures, 1);
    EXPECT_EQ(FFailure, Case.Failure);
    if (Case.Failure == TPortalCallFailure::pcfError) {
      EXPECT_FALSE(FError.isEmpty());
    }
    EXPECT_TRUE(FError.contains(QLatin1String(Case.Error))) << FError.toStdString();
    // A late answer is not taken, and the portal is told to drop the request.
    FPortal->Respond(Request.Path(), 0, {});
    ASSERT_TRUE(ProcessEventsUntil([&] { return FPortal->Closed().contains(Request.Path()); }));
    // The portal sent the late answer before the wait for Close, so events have been handled since
    // then without the answer callback running.
    EXPECT_EQ(FAnswers, 0);
  }
}

TEST_F(TPortalRequestTest, AClosedRequestIsWithdrawnAndTakesNoAnswer) {
  for (const bool ByDestruction : {false, true}) {
    SCOPED_TRACE(ByDestruction);
    FPortal->SetMode(TTestPortal::tmHold);
    TPortalRequest& Request = Send();
    // Copied while the request exists: after FRequest.reset() the reference Request is dangling,
    // yet the path is still needed to find the Close and to answer on it.
    const QString Path = Request.Path();
    ASSERT_TRUE(Asked());
    if (ByDestruction)
      FRequest.reset();
    else
      Request.Close();
    ASSERT_TRUE(ProcessEventsUntil([&] { return FPortal->Closed().contains(Path); }));
    // The portal has already seen the Close. The callbacks count into the fixture, which outlives
    // the request, so one that ran late would show in the sum below.
    FPortal->Respond(Path, 0, {});
    ProcessEventsFor(100);
    EXPECT_EQ(FAnswers + FFailures, 0);
  }
}

TEST(TPortalRequest, RequestPathFromTheUniqueNameAndToken) {
  struct TCase {
    const char* Unique;
    const char* Kind;
    const char* Token;
    const char* Path;
  } Cases[] = {
      {":1.42", "request", "kivo7", "/org/freedesktop/portal/desktop/request/1_42/kivo7"},
      {":1.1000", "request", "t", "/org/freedesktop/portal/desktop/request/1_1000/t"},
      {":2.3.4", "request", "kivo1", "/org/freedesktop/portal/desktop/request/2_3_4/kivo1"},
      {":1.7", "session", "kivo_2", "/org/freedesktop/portal/desktop/session/1_7/kivo_2"},
  };
  // The unique name loses its colon and each dot becomes an underscore, as a path element may hold
  // neither: ":2.3.4" gives "2_3_4", followed by the token "kivo1".
  for (const TCase& Case : Cases)
    EXPECT_EQ(PortalObjectPath(Case.Unique, Case.Kind, Case.Token).toStdString(), Case.Path);
}

TEST(TPortalRequest, TokensAreFreshAndValidInAPath) {
  const QString First = NewPortalToken();
  const QString Second = NewPortalToken();
  EXPECT_NE(First, Second);
  // A token becomes the last element of an object path, where a character such as a hyphen would
  // make the whole path invalid.
  for (const QString& Token : {First, Second})
    for (QChar C : Token) EXPECT_TRUE(C.isLetterOrNumber() || C == u'_') << Token.toStdString();
}

}  // namespace
