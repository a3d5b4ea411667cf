/*
 * Runs an HTTP GET that blocks its caller while a local event loop keeps events flowing. Get and
 * Download both go through Run, which passes the body piece by piece to a sink. Inside Run the
 * lambdas share local state: Stop holds the reason for an early end, HeadersSeen opens the body
 * for reading, and Idle is restarted by activity on the reply. An early end aborts the reply,
 * whose finished signal quits the loop, and the closing switch turns Stop or the reply's own error
 * into the result.
 */
#include "platform/qt/TQtHttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

bool IsSuccess(int AStatus) { return AStatus >= 200 && AStatus <= 299; }

// The statuses Qt follows when redirects are on.
bool IsRedirect(int AStatus) {
  // 304 is not among them, so such an answer counts as final and fails as a non-success status.
  return AStatus == 301 || AStatus == 302 || AStatus == 303 || AStatus == 305 || AStatus == 307 ||
         AStatus == 308;
}

// Status 404 with the reason "Not Found" gives "The server answered 404 Not Found."
QString StatusText(int AStatus, const QString& AReason) {
  QString Text = QStringLiteral("The server answered %1").arg(AStatus);
  if (!AReason.isEmpty()) Text += QLatin1Char(' ') + AReason;
  return Text + QLatin1Char('.');
}

}  // namespace

TQtHttpClient::TQtHttpClient() : FManager(std::make_unique<QNetworkAccessManager>()) {}

TQtHttpClient::~TQtHttpClient() = default;

THttpResult TQtHttpClient::Get(const THttpRequest& ARequest, QByteArray& ABody) {
  // Old contents never survive a call, but a transfer that breaks off leaves the part received so
  // far in ABody.
  ABody.clear();
  return Run(
      ARequest, false,
      [&ABody](const QByteArray& AData) {
        ABody += AData;
        return true;
      },
      THttpProgress());
}

THttpResult TQtHttpClient::Download(const THttpRequest& ARequest,
                                    const std::function<bool(const QByteArray&)>& ASink,
                                    const THttpProgress& AProgress) {
  // The body is stored as sent, so the byte counts match the content length.
  return Run(ARequest, true, ASink, AProgress);
}

THttpResult TQtHttpClient::Run(const THttpRequest& ARequest, bool AIdentityEncoding,
                               const std::function<bool(const QByteArray&)>& ASink,
                               const THttpProgress& AProgress) {
  THttpResult Result;
  const QUrl Url(ARequest.Url, QUrl::StrictMode);
  // The scheme check matters because QNetworkAccessManager would also open others, such as file.
  if (!Url.isValid() || Url.host().isEmpty() ||
      (Url.scheme() != QLatin1String("http") && Url.scheme() != QLatin1String("https"))) {
    Result.Error = QStringLiteral("Invalid address: %1").arg(ARequest.Url);
    return Result;
  }

  QNetworkRequest Request(Url);
  Request.setHeader(QNetworkRequest::UserAgentHeader, ARequest.UserAgent);
  // Setting this header by hand also turns off Qt's own decompression of the body.
  if (AIdentityEncoding) Request.setRawHeader("Accept-Encoding", "identity");
  if (ARequest.MaxRedirects > 0) {
    // Never from https down to http.
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    Request.setMaximumRedirectsAllowed(ARequest.MaxRedirects);
  } else {
    // With no redirects allowed, a 302 is a final answer and ends as a status error.
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
  }

  QNetworkReply* Reply = FManager->get(Request);
  QEventLoop Loop;
  QTimer Idle;
  Idle.setSingleShot(true);

  enum class TStop { tsNone, tsTimeOut, tsCancelled, tsSinkFailed, tsStatus };
  TStop Stop = TStop::tsNone;
  bool HeadersSeen = false;
  std::int64_t Total = -1;
  std::int64_t Received = 0;
  bool InData = false;

  // Aborted from the event loop, not from inside the reply's own signals,
  // which Qt does not expect; data arriving meanwhile is dropped.
  auto Abort = [&](TStop AWhy) {
    // The first reason wins: a time-out that fires while a cancel is still queued does not replace
    // it.
    if (Stop != TStop::tsNone) return;
    Stop = AWhy;
    Idle.stop();
    // Reply is the context of the queued call, so an abort still pending when Reply is deleted is
    // discarded.
    QMetaObject::invokeMethod(Reply, &QNetworkReply::abort, Qt::QueuedConnection);
  };
  auto ReadHeaders = [&] {
    if (HeadersSeen) return;
    const QVariant Status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!Status.isValid()) return;
    // A redirect being followed: the headers that count come with the
    // reply at its end; Qt keeps the redirect's own body out of the data.
    if (ARequest.MaxRedirects > 0 && IsRedirect(Status.toInt())) return;
    HeadersSeen = true;
    Result.Status = Status.toInt();
    if (!IsSuccess(Result.Status)) {
      Abort(TStop::tsStatus);
      return;
    }
    // Total stays -1, meaning unknown, for a chunked body and for a missing, unreadable or zero
    // Content-Length.
    if (!Reply->rawHeader("Transfer-Encoding").toLower().contains("chunked")) {
      bool Ok = false;
      const qint64 Length = Reply->rawHeader("Content-Length").trimmed().toLongLong(&Ok);
      if (Ok && Length > 0) Total = Length;
    }
  };
  // Reads what has arrived. Progress handlers may process events, so a
  // readyRead can come in here again; the outer call picks that data up.
  auto ReadData = [&] {
    if (InData) return;
    InData = true;
    ReadHeaders();
    // Stop is tested on every round, because a progress handler that processes events can let the
    // idle timer fire in between. Without HeadersSeen, no body byte reaches the sink before the
    // status is known to be a success.
    while (Stop == TStop::tsNone && HeadersSeen && Reply->bytesAvailable() > 0) {
      const QByteArray Piece = Reply->readAll();
      if (Piece.isEmpty()) break;
      if (!ASink(Piece)) {
        Abort(TStop::tsSinkFailed);
        break;
      }
      Received += Piece.size();
      if (AProgress && !AProgress(Received, Total)) {
        Abort(TStop::tsCancelled);
        break;
      }
    }
    InData = false;
  };
  auto Activity = [&] {
    // The limit is on silence, not on the whole transfer: with 30000, a ten-minute download goes
    // through as long as no gap reaches 30 seconds. Zero or less sets no limit.
    if (Stop == TStop::tsNone && ARequest.ReadTimeoutMs > 0) Idle.start(ARequest.ReadTimeoutMs);
  };

  QObject::connect(&Idle, &QTimer::timeout, &Loop, [&] { Abort(TStop::tsTimeOut); });
  QObject::connect(Reply, &QNetworkReply::metaDataChanged, &Loop, [&] {
    Activity();
    ReadHeaders();
  });
  QObject::connect(Reply, &QNetworkReply::redirected, &Loop, Activity);
  QObject::connect(Reply, &QNetworkReply::downloadProgress, &Loop, Activity);
  QObject::connect(Reply, &QNetworkReply::readyRead, &Loop, [&] {
    Activity();
    ReadData();
  });
  QObject::connect(Reply, &QNetworkReply::finished, &Loop, &QEventLoop::quit);

  Activity();
  // A reply that has already finished will not emit finished again, so waiting for it here would
  // never end.
  if (!Reply->isFinished()) Loop.exec(QEventLoop::AllEvents);
  Idle.stop();
  // Picks up data that is still buffered when the reply finishes. The sink or the progress handler
  // can still set Stop here, so this has to come before the switch.
  if (Stop == TStop::tsNone) ReadData();

  // A redirect that was not followed to its end, for instance past the maximum, never sets
  // HeadersSeen; its status is still reported.
  if (!HeadersSeen) {
    const QVariant Status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (Status.isValid()) Result.Status = Status.toInt();
  }
  const QString Reason = Reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  // Stop is looked at before the reply's error, because an abort leaves a cancellation error of
  // its own that would hide the real reason.
  switch (Stop) {
    case TStop::tsTimeOut:
      Result.Error = QStringLiteral("Read timed out.");
      break;
    case TStop::tsCancelled:
      Result.Cancelled = true;
      Result.Error = QStringLiteral("The transfer was cancelled.");
      break;
    case TStop::tsSinkFailed:
      Result.Error = QStringLiteral("The received data could not be stored.");
      break;
    case TStop::tsStatus:
      Result.Error = StatusText(Result.Status, Reason);
      break;
    case TStop::tsNone:
      if (Reply->error() != QNetworkReply::NoError)
        Result.Error = Reply->errorString();
      else if (!IsSuccess(Result.Status))
        Result.Error = StatusText(Result.Status, Reason);
      else
        Result.Ok = true;
      break;
  }
  // Cuts the lambdas off first, so that nothing emitted during deletion runs them.
  Reply->disconnect(&Loop);
  delete Reply;
  return Result;
}
