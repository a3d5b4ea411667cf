// The version check against a real HTTP server on the loopback address.
#include <QElapsedTimer>

#include "UpdateFixture.h"

namespace {

// Runs CheckForNewVersion against documents served on the loopback address and compares its
// answer, MustExit and NewVersionMessage with the expected ones. The version document holds the
// latest and the minimum version as "latest/minimum", and the change list is a second document
// whose lines end the message. ServeDocuments sets both replies, Services() gives the check its
// surroundings, and the results are left in state that the tests read afterwards. The failure
// cases start from a pair of good documents and break one thing at a time.
const QString CrLf = QStringLiteral("\r\n");

// Builds the expected text of an offer that can be skipped. ATail is what follows "What's new:";
// the default, a single line break, fits an empty change list.
QString Optional(const QString& AVersion, const QString& ATail = CrLf) {
  return "The new version " + AVersion + " is available" + CrLf + CrLf + "What's new:" + ATail;
}
// The counterpart for an offer that must be taken; AVersion is the latest version as displayed,
// and ATail works as in Optional.
QString Mandatory(const QString& AVersion, const QString& ATail = CrLf) {
  return "This version of the software is out of date. You must download the current version " +
         AVersion + " to continue using the software." + CrLf + CrLf + "What's new:" + ATail;
}

// One version document and its expected outcome. Where Shown is false, Mandatory is false and
// Message is empty, so a rejected document must leave nothing behind.
struct TCheckCase {
  const char* Name;
  QByteArray Version;
  bool Shown;
  bool Mandatory;
  QString Message;
};

class TCheckCases : public TUpdateTest, public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(TCheckCases, AnswerMessageAndMustExit) {
  const TCheckCase& Case = GetParam();
  // The change list is empty here, so the expected messages use the default tail.
  ServeDocuments(Case.Version, "");
  EXPECT_EQ(CheckForNewVersion(Services()), Case.Shown);
  EXPECT_EQ(MustExit, Case.Mandatory);
  EXPECT_EQ(NewVersionMessage, Case.Message);
  // Both documents are asked for, the version document first, with one
  // client over one connection, when the first one is usable.
  EXPECT_EQ(ClientsMade, 1);
  // Stops the test before Requests()[0] would read from an empty list.
  ASSERT_GE(Server.Requests().size(), 1u);
  EXPECT_EQ(Server.Requests()[0].Path, VersionPath);
  // A check that gives up on the version document makes one request only, so the second is
  // examined just when it was made.
  if (Server.Requests().size() == 2) {
    EXPECT_EQ(Server.Requests()[1].Path, ChangesPath);
    EXPECT_EQ(Server.Connections(), 1);
  }
}

// The cases fit a running version of 23. A minimum above it makes the update mandatory, even if
// the latest is lower (20/24); otherwise a latest above it is optional, and 23/20 gives nothing.
// For display a point goes before the last digit: 24 is 2.4, 100 is 10.0, 7 is .7. Only the first
// line counts, and a blank, a point or a second slash in it spoils it. The byte order mark stands
// in a literal of its own because a hex escape would also swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    VersionLines, TCheckCases,
    ::testing::Values(TCheckCase{"Optional_24_20", "24/20", true, false, Optional("2.4")},
                      TCheckCase{"Mandatory_24_24", "24/24", true, true, Mandatory("2.4")},
                      TCheckCase{"Same_23_20", "23/20", false, false, ""},
                      TCheckCase{"MinimumFirst_23_24", "23/24", true, true, Mandatory("2.3")},
                      TCheckCase{"OlderLatest_20_24", "20/24", true, true, Mandatory("2.0")},
                      TCheckCase{"TenPointZero_100_20", "100/20", true, false, Optional("10.0")},
                      TCheckCase{"OneDigit_7_30", "7/30", true, true, Mandatory(".7")},
                      TCheckCase{"Points_2_4_2_0", "2.4/2.0", false, false, ""},
                      TCheckCase{"NoSlash", "24", false, false, ""},
                      TCheckCase{"EmptyDocument", "", false, false, ""},
                      TCheckCase{"OnlyALineBreak", "\r\n24/20", false, false, ""},
                      TCheckCase{"SecondSlashBelongsToMinimum", "24/20/1", false, false, ""},
                      TCheckCase{"Blank", "24 /20", false, false, ""},
                      TCheckCase{"TooLarge", "99999999999/20", false, false, ""},
                      TCheckCase{"OtherLinesIgnored", "24/20\r\n23/99\r\ngarbage", true, false,
                                 Optional("2.4")},
                      TCheckCase{"BomAndLf",
                                 "\xEF\xBB\xBF"
                                 "24/24\nx",
                                 true, true, Mandatory("2.4")},
                      TCheckCase{"BomAndCr",
                                 "\xEF\xBB\xBF"
                                 "24/20\r",
                                 true, false, Optional("2.4")}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TUpdateTest, ChangeListLinesFollowWhatsNewWithoutTheEmptyOnes) {
  // Carriage return, line feed and the pair of them each end a line here. Empty lines are dropped,
  // but the line of two blanks stays, as lines are not trimmed.
  ServeDocuments("24/20", "Faster clicks\r\n\r\n\r\nNew icon\n\n  \rFixed a crash\r\n\r\n");
  ASSERT_TRUE(CheckForNewVersion(Services()));
  EXPECT_EQ(NewVersionMessage, Optional("2.4", CrLf + "Faster clicks" + CrLf + "New icon" + CrLf +
                                                   "  " + CrLf + "Fixed a crash" + CrLf));
}

TEST_F(TUpdateTest, ChangeListIsReadAsUtf8) {
  // The byte order mark must not show up in the message. The text has no line break at its end,
  // yet the message closes with one.
  ServeDocuments("24/24", "\xEF\xBB\xBF\xC3\x84nderungen \xE2\x80\x94 neu");
  ASSERT_TRUE(CheckForNewVersion(Services()));
  EXPECT_EQ(NewVersionMessage,
            Mandatory("2.4", CrLf + QString::fromUtf8("Änderungen — neu") + CrLf));
}

TEST_F(TUpdateTest, RequestsCarryTheUserAgent) {
  ServeDocuments("24/20", "x");
  ASSERT_TRUE(CheckForNewVersion(Services()));
  // The count is checked first, because the loop below would pass without a word if a request had
  // not been made.
  ASSERT_EQ(Server.Requests().size(), 2u);
  for (const THttpTestRequest& Request : Server.Requests()) {
    EXPECT_EQ(Request.Method, "GET");
    EXPECT_EQ(Request.Headers.value("user-agent"), "Mozilla/4.0 (compatible; MyApp)");
  }
}

TEST_F(TUpdateTest, GermanMessage) {
  // Loaded before the check, because the check itself puts the message together.
  LoadGerman();
  ServeDocuments("24/20", "Schneller");
  ASSERT_TRUE(CheckForNewVersion(Services()));
  EXPECT_EQ(NewVersionMessage, QString::fromUtf8("Die neue Version 2.4 ist verfügbar\r\n\r\n"
                                                 "Neuigkeiten:\r\nSchneller\r\n"));
  // A second check replaces the message of the first; 30 is displayed as 3.0.
  ServeDocuments("30/30", "");
  ASSERT_TRUE(CheckForNewVersion(Services()));
  EXPECT_TRUE(NewVersionMessage.startsWith(QString::fromUtf8(
      "Diese Version ist veraltet. Laden Sie die aktuelle Version 3.0 herunter")));
}

// Every failure is silent: no dialog, no box, no browser.
struct TFailureCase {
  const char* Name;
  // Gets the fixture as well as the server, since a case may change the address used and not only
  // a reply.
  std::function<void(TUpdateTest&, THttpTestServer&)> Arrange;
};

class TCheckFailures : public TUpdateTest, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(TCheckFailures, NoDialog) {
  // Left alone, these documents give a mandatory update, so a false answer below can only come
  // from the arranged failure.
  ServeDocuments("24/24", "Change");
  // Must run before Services() is called, so that a changed ServerUrl reaches the check.
  GetParam().Arrange(*this, Server);
  QElapsedTimer Clock;
  Clock.start();
  EXPECT_FALSE(CheckForNewVersion(Services()));
  // This also holds when just the change list fails: the 24/24 read before it must not force an
  // exit.
  EXPECT_FALSE(MustExit);
  EXPECT_TRUE(NewVersionMessage.isEmpty());
  EXPECT_TRUE(Dialogs.Shown.empty());
  EXPECT_TRUE(Shell.Opened.isEmpty());
  // Far below the production time-out: the test's short one ended it.
  EXPECT_LT(Clock.elapsed(), 8000);
}

void SetVersion(THttpTestServer& AServer, THttpTestReply AReply) {
  AServer.SetReply(VersionPath, std::move(AReply));
}
void SetChanges(THttpTestServer& AServer, THttpTestReply AReply) {
  AServer.SetReply(ChangesPath, std::move(AReply));
}
// A reply that announces 100 bytes, sends three at most and then keeps the connection open, so
// that only the client's read time-out can end the wait. With ABeforeHeaders the silence starts
// before the headers.
THttpTestReply Stalled(bool ABeforeHeaders) {
  THttpTestReply Reply = THttpTestReply::Text("24/");
  Reply.DeclaredLength = 100;
  Reply.StallBeforeHeaders = ABeforeHeaders;
  Reply.End = THttpTestReply::TEnd::teStall;
  return Reply;
}
// A chain of redirects: /hop/N sends to /hop/N-1, /hop/0 to the document.
void RedirectChain(THttpTestServer& AServer, int AHops, const QByteArray& ATarget) {
  // AHops counts the pages, so 10 makes /hop/0 to /hop/9, and entering at /hop/9 takes ten
  // redirects to the target. The pages above /hop/0 answer 301, while /hop/0 uses the default
  // status of Redirect.
  AServer.SetReply("/hop/0", THttpTestReply::Redirect(ATarget));
  for (int I = 1; I < AHops; ++I)
    AServer.SetReply("/hop/" + QByteArray::number(I),
                     THttpTestReply::Redirect("/hop/" + QByteArray::number(I - 1), 301));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TCheckFailures,
    ::testing::Values(
        TFailureCase{"VersionNotFound",
                     [](TUpdateTest&, THttpTestServer& S) {
                       // The body is a valid version line, so the status alone must make the check
                       // fail.
                       SetVersion(S, THttpTestReply::Text("24/24", 404));
                     }},
        TFailureCase{"VersionServerError",
                     [](TUpdateTest&, THttpTestServer& S) {
                       SetVersion(S, THttpTestReply::Text("24/24", 500));
                     }},
        TFailureCase{"ChangesNotFound",
                     [](TUpdateTest&, THttpTestServer& S) {
                       SetChanges(S, THttpTestReply::Text("x", 404));
                     }},
        TFailureCase{"ChangesServiceUnavailable",
                     [](TUpdateTest&, THttpTestServer& S) {
                       SetChanges(S, THttpTestReply::Text("x", 503));
                     }},
        TFailureCase{"Unreachable",
                     [](TUpdateTest& T, THttpTestServer&) {
                       // Nothing listens on this port, so the failure comes while connecting,
                       // before any reply.
                       T.ServerUrl =
                           QStringLiteral("http://127.0.0.1:%1").arg(THttpTestServer::ClosedPort());
                     }},
        TFailureCase{"VersionStallsBeforeAnswering",
                     [](TUpdateTest&, THttpTestServer& S) { SetVersion(S, Stalled(true)); }},
        TFailureCase{"VersionStallsInTheBody",
                     [](TUpdateTest&, THttpTestServer& S) { SetVersion(S, Stalled(false)); }},
        TFailureCase{"ChangesStallInTheBody",
                     [](TUpdateTest&, THttpTestServer& S) { SetChanges(S, Stalled(false)); }},
        TFailureCase{"VersionClosedEarly",
                     [](TUpdateTest&, THttpTestServer& S) {
                       // The text is complete and would parse, but 100 bytes were announced. A
                       // body cut short must count as a failure, however usable it looks.
                       THttpTestReply Reply = THttpTestReply::Text("24/24");
                       Reply.DeclaredLength = 100;
                       Reply.End = THttpTestReply::TEnd::teClose;
                       SetVersion(S, Reply);
                     }}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TUpdateTest, TenRedirectsAreFollowed) {
  // The version document itself is reached through ten redirects.
  const QByteArray Real = "/real/version.html";
  // The chain stays the same for both halves of the test; only the page at which VersionPath
  // enters it changes, which moves the count from eleven to ten.
  RedirectChain(Server, 10, Real);
  Server.SetReply(Real, THttpTestReply::Text("24/24"));
  Server.SetReply(VersionPath, THttpTestReply::Redirect("/hop/9"));
  Server.SetReply(ChangesPath, THttpTestReply::Text("x"));
  // VersionPath -> hop/9 ... hop/0 -> Real: eleven redirects.
  EXPECT_FALSE(CheckForNewVersion(Services()));

  Server.SetReply(VersionPath, THttpTestReply::Redirect("/hop/8"));
  // VersionPath -> hop/8 ... hop/0 -> Real: ten redirects.
  EXPECT_TRUE(CheckForNewVersion(Services()));
  EXPECT_TRUE(MustExit);
}

TEST_F(TUpdateTest, ProductionReadTimeOutIsTenSeconds) {
  // What main builds: the services' own default.
  TUpdateServices Defaults(nullptr, Shell, Dialogs, TVendorConfig(), nullptr);
  // The fixture works with a shorter time-out, so the default is checked on services built without
  // it.
  EXPECT_EQ(Defaults.ReadTimeoutMs, 10000);
  EXPECT_FALSE(CheckForNewVersion(Defaults));  // no client to make: silent false
}

}  // namespace
