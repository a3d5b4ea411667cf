// The Qt Network client on its own: framing, progress totals, statuses,
// redirects, cancellation and the inactivity time-out.
#include <QElapsedTimer>

#include "UpdateFixture.h"

namespace {

// One progress call as the client made it, kept so that a test can check the number of calls as
// well as the running totals.
struct TProgressStep {
  std::int64_t Received;
  std::int64_t Total;
};

class THttpClientTest : public TUpdateTest {
 public:
  // Runs one request through the shared Client. The sink appends to Body and the progress callback
  // to Steps, and neither is cleared here, so a test that downloads twice must clear them itself
  // where leftovers matter.
  THttpResult Download(const QByteArray& APath, int AMaxRedirects = 0, int ATimeoutMs = 1000) {
    THttpRequest Request;
    Request.Url = Server.Url() + APath;
    Request.UserAgent = "test";
    Request.MaxRedirects = AMaxRedirects;
    Request.ReadTimeoutMs = ATimeoutMs;
    return Client.Download(
        Request,
        [this](const QByteArray& AData) {
          // Stored before the answer is given, so Body also holds a piece that the sink then
          // refuses.
          Body += AData;
          return SinkAccepts;
        },
        [this](std::int64_t AReceived, std::int64_t ATotal) {
          // Recorded before KeepGoing is asked, so the step that cancels is counted too.
          Steps.push_back({AReceived, ATotal});
          return KeepGoing(AReceived);
        });
  }

  TQtHttpClient Client;
  QByteArray Body;
  std::vector<TProgressStep> Steps;
  bool SinkAccepts = true;
  // Gets the bytes received so far; answering false cancels the download.
  std::function<bool(std::int64_t)> KeepGoing = [](std::int64_t) { return true; };
};

// A body of ACount pieces, each sent once the client has taken the one before.
THttpTestReply Pieces(THttpClientTest& ATest, int ACount, int ASize,
                      THttpTestReply::TFraming AFraming) {
  THttpTestReply Reply;
  Reply.Framing = AFraming;
  for (int I = 0; I < ACount; ++I) {
    // Each piece has its own letter, so a lost or swapped piece shows in the body.
    const QByteArray Data(ASize, char('a' + I));
    Reply.Pieces.push_back({Data, [&ATest, I, ASize] { return ATest.Body.size() >= I * ASize; }});
  }
  return Reply;
}

TEST_F(THttpClientTest, TotalIsTheContentLengthAndMinusOneWithoutIt) {
  using TFraming = THttpTestReply::TFraming;
  const std::pair<TFraming, std::int64_t> Cases[] = {
      {TFraming::tfLength, 300}, {TFraming::tfChunked, -1}, {TFraming::tfClose, -1}};
  for (const auto& [Framing, Total] : Cases) {
    // The 300 bytes of the round before would meet every piece's condition at once, and the pieces
    // would no longer wait for each other.
    Body.clear();
    Steps.clear();
    Server.SetReply("/f", Pieces(*this, 3, 100, Framing));
    const THttpResult Result = Download("/f");
    EXPECT_TRUE(Result.Ok) << Result.Error.toStdString();
    EXPECT_EQ(Result.Status, 200);
    EXPECT_EQ(Body, QByteArray(100, 'a') + QByteArray(100, 'b') + QByteArray(100, 'c'));
    ASSERT_EQ(Steps.size(), 3u) << int(Framing);
    for (std::size_t I = 0; I < Steps.size(); ++I) {
      // One step for each piece, with the sum so far: 100, 200, 300.
      EXPECT_EQ(Steps[I].Received, std::int64_t(100 * (I + 1)));
      EXPECT_EQ(Steps[I].Total, Total);
    }
  }
}

TEST_F(THttpClientTest, ErrorStatusFailsAndItsPageIsNotStored) {
  Server.SetReply("/missing", THttpTestReply::Text("<html>not here</html>", 404));
  const THttpResult Result = Download("/missing");
  EXPECT_FALSE(Result.Ok);
  EXPECT_FALSE(Result.Cancelled);
  EXPECT_EQ(Result.Status, 404);
  EXPECT_EQ(Result.Error, "The server answered 404 Not Found.");
  // The 404 did carry a page, but neither the sink nor the progress callback may see it.
  EXPECT_TRUE(Body.isEmpty());
  EXPECT_TRUE(Steps.empty());
}

TEST_F(THttpClientTest, RedirectIsNotFollowedWithoutAllowance) {
  Server.SetReply("/old", THttpTestReply::Redirect("/new"));
  Server.SetReply("/new", THttpTestReply::Text("body"));
  THttpResult Result = Download("/old");
  EXPECT_FALSE(Result.Ok);
  EXPECT_EQ(Result.Status, 302);
  // The target was not even asked for, rather than fetched and dropped.
  EXPECT_EQ(Server.RequestCount("/new"), 0);

  Result = Download("/old", 1);
  EXPECT_TRUE(Result.Ok) << Result.Error.toStdString();
  // Body is not cleared between the two downloads, so this also shows that the refused 302 gave
  // the sink nothing.
  EXPECT_EQ(Body, "body");
}

TEST_F(THttpClientTest, TooManyRedirectsFailWithQtsText) {
  // The path redirects to itself, so whatever the allowance, it runs out.
  Server.SetReply("/loop", THttpTestReply::Redirect("/loop"));
  const THttpResult Result = Download("/loop", 10);
  EXPECT_FALSE(Result.Ok);
  EXPECT_FALSE(Result.Error.isEmpty());
  // The first request and ten redirects at least (Qt may send one twice).
  EXPECT_GE(Server.RequestCount("/loop"), 11);
}

TEST_F(THttpClientTest, ConnectionClosedBeforeTheLengthIsAFailure) {
  THttpTestReply Reply = THttpTestReply::Text(QByteArray(500, 'x'));
  // Only 500 of the 1000 promised bytes come before the connection closes; the missing half must
  // not pass for a complete file.
  Reply.DeclaredLength = 1000;
  Reply.End = THttpTestReply::TEnd::teClose;
  Server.SetReply("/short", Reply);
  const THttpResult Result = Download("/short");
  EXPECT_FALSE(Result.Ok);
  EXPECT_FALSE(Result.Error.isEmpty());
}

TEST_F(THttpClientTest, ProgressAnsweringFalseCancels) {
  Server.SetReply("/f", Pieces(*this, 4, 100, THttpTestReply::TFraming::tfLength));
  // The step at 100 goes on and the one at 200 stops, so two of the four pieces arrive.
  KeepGoing = [](std::int64_t AReceived) { return AReceived < 200; };
  const THttpResult Result = Download("/f");
  EXPECT_FALSE(Result.Ok);
  EXPECT_TRUE(Result.Cancelled);
  EXPECT_EQ(Body.size(), 200);
  EXPECT_EQ(Steps.size(), 2u);
}

TEST_F(THttpClientTest, SinkRefusingFails) {
  Server.SetReply("/f", THttpTestReply::Text("data"));
  SinkAccepts = false;
  const THttpResult Result = Download("/f");
  EXPECT_FALSE(Result.Ok);
  // A refusing sink is an error with a text, unlike a progress callback answering false, which
  // sets Cancelled.
  EXPECT_FALSE(Result.Cancelled);
  EXPECT_FALSE(Result.Error.isEmpty());
}

TEST_F(THttpClientTest, TimeOutCountsSilenceNotTheWholeTransfer) {
  // Thirty pieces 50 ms apart take far longer than the time-out of 1000 ms,
  // but no gap comes near it.
  THttpTestReply Reply;
  // Shared, because the conditions are kept in the server's reply and the server outlives this
  // function's locals.
  auto Clock = std::make_shared<QElapsedTimer>();
  Clock->start();
  for (int I = 0; I < 30; ++I)
    Reply.Pieces.push_back({"x", [Clock, I] { return Clock->elapsed() >= 50 * I; }});
  // The last piece is due at 29 * 50 = 1450 ms, past the time-out even if the request itself takes
  // no time.
  Server.SetReply("/slow", Reply);
  THttpResult Result = Download("/slow", 0, 1000);
  EXPECT_TRUE(Result.Ok) << Result.Error.toStdString();
  EXPECT_EQ(Body, QByteArray(30, 'x'));

  // Silence after some data: the time-out ends it.
  Reply = THttpTestReply::Text(QByteArray(30, 'x'));
  Reply.End = THttpTestReply::TEnd::teStall;
  // One byte more than is sent, so the client cannot take the reply as complete and has to go on
  // waiting.
  Reply.DeclaredLength = 31;
  Body.clear();
  Server.SetReply("/slow", Reply);
  Result = Download("/slow", 0, 1000);
  EXPECT_FALSE(Result.Ok);
  EXPECT_EQ(Result.Error, "Read timed out.");
  EXPECT_EQ(Body, QByteArray(30, 'x'));
}

TEST_F(THttpClientTest, OneClientKeepsItsConnectionForTheNextRequest) {
  Server.SetReply("/a", THttpTestReply::Text("1"));
  Server.SetReply("/b", THttpTestReply::Text("2"));
  QByteArray Got;
  THttpRequest Request{Server.Url() + "/a", "test", 0, 1000};
  EXPECT_TRUE(Client.Get(Request, Got).Ok);
  EXPECT_EQ(Got, "1");
  Request.Url = Server.Url() + "/b";
  EXPECT_TRUE(Client.Get(Request, Got).Ok);
  // Got still held "1" before this call, so "2" rather than "12" also shows that Get replaces the
  // old content.
  EXPECT_EQ(Got, "2");
  EXPECT_EQ(Server.Connections(), 1);
}

TEST_F(THttpClientTest, AddressesOtherThanHttpAreRefused) {
  // No address at all, two other schemes, and the right scheme without a host.
  for (const char* Url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://"}) {
    QByteArray Got;
    const THttpResult Result = Client.Get(THttpRequest{Url, "test", 0, 1000}, Got);
    EXPECT_FALSE(Result.Ok) << Url;
    EXPECT_FALSE(Result.Error.isEmpty()) << Url;
  }
}

}  // namespace
