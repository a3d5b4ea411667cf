/*
 * Plays scripted replies over loopback sockets, driven by Qt signals on one thread. Accept makes a
 * TConnection for each socket, Read cuts one request at a time out of its buffer and copies in the
 * reply for the path, and Pump sends as much of that reply as its conditions allow. When a piece
 * has to wait, the poll timer calls PumpAll until it can go. While Reply is set, Read parses no
 * further request, so answers keep the order of the requests.
 */
#include "support/THttpTestServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray UsualReason(int AStatus) {
  switch (AStatus) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

}  // namespace

// In holds bytes received but not yet parsed. Reply is set from the moment a request is parsed
// until its last piece is out, and Next and HeadersSent tell Pump where to resume.
struct THttpTestServer::TConnection {
  QTcpSocket* Socket = nullptr;
  int Id = 0;
  QByteArray In;
  std::optional<THttpTestReply> Reply;
  std::size_t Next = 0;
  bool HeadersSent = false;
  bool Finished = false;  // nothing more will be sent on this connection
};

THttpTestReply THttpTestReply::Text(const QByteArray& ABody, int AStatus) {
  THttpTestReply Reply;
  Reply.Status = AStatus;
  Reply.Headers << std::pair<QByteArray, QByteArray>("Content-Type", "text/html; charset=utf-8");
  Reply.Pieces.push_back({ABody, {}});
  return Reply;
}

// Without pieces the default framing announces a Content-Length of 0, so the client waits for no
// body.
THttpTestReply THttpTestReply::Redirect(const QByteArray& ALocation, int AStatus) {
  THttpTestReply Reply;
  Reply.Status = AStatus;
  Reply.Headers << std::pair<QByteArray, QByteArray>("Location", ALocation);
  return Reply;
}

THttpTestServer::THttpTestServer()
    : FServer(std::make_unique<QTcpServer>()), FPoll(std::make_unique<QTimer>()) {
  FServer->listen(QHostAddress::LocalHost, 0);
  QObject::connect(FServer.get(), &QTcpServer::newConnection, this, [this] { Accept(); });
  FPoll->setInterval(2);
  QObject::connect(FPoll.get(), &QTimer::timeout, this, [this] { PumpAll(); });
}

THttpTestServer::~THttpTestServer() {
  FPoll->stop();
  for (auto& [Socket, Connection] : FConnections) {
    // Detached first, so that abort does not call back into a server that is being destroyed.
    Socket->disconnect(this);
    Socket->abort();
    delete Socket;
  }
  FConnections.clear();
}

bool THttpTestServer::IsListening() const { return FServer->isListening(); }

quint16 THttpTestServer::Port() const { return FServer->serverPort(); }

QString THttpTestServer::Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

void THttpTestServer::SetReply(const QByteArray& APath, THttpTestReply AReply) {
  FReplies[APath] = std::move(AReply);
}

int THttpTestServer::RequestCount(const QByteArray& APath) const {
  int Count = 0;
  for (const THttpTestRequest& Request : FRequests)
    if (Request.Path == APath) ++Count;
  return Count;
}

quint16 THttpTestServer::ClosedPort() {
  QTcpServer Probe;
  Probe.listen(QHostAddress::LocalHost, 0);
  const quint16 Port = Probe.serverPort();
  Probe.close();
  return Port;
}

void THttpTestServer::Accept() {
  // One newConnection signal can stand for several sockets, so all that are waiting are taken.
  while (QTcpSocket* Socket = FServer->nextPendingConnection()) {
    auto Connection = std::make_unique<TConnection>();
    Connection->Socket = Socket;
    Connection->Id = ++FConnectionCount;
    TConnection* Raw = Connection.get();
    FConnections[Socket] = std::move(Connection);
    QObject::connect(Socket, &QTcpSocket::readyRead, this, [this, Raw] { Read(*Raw); });
    // Forgotten later: the signal can come from inside Pump.
    QObject::connect(
        Socket, &QTcpSocket::disconnected, this,
        [this, Socket] {
          auto Found = FConnections.find(Socket);
          if (Found == FConnections.end()) return;
          FConnections.erase(Found);
          Socket->deleteLater();
        },
        Qt::QueuedConnection);
    // Bytes that came before readyRead was connected would raise no signal of their own.
    Read(*Raw);
  }
}

// Parses heads only and reads no body, so requests are expected to come without one.
void THttpTestServer::Read(TConnection& AConnection) {
  AConnection.In += AConnection.Socket->readAll();
  while (!AConnection.Reply && !AConnection.Finished) {
    const qsizetype End = AConnection.In.indexOf("\r\n\r\n");
    if (End < 0) return;
    const QList<QByteArray> Lines = AConnection.In.left(End).split('\n');
    AConnection.In.remove(0, End + 4);
    THttpTestRequest Request;
    Request.Connection = AConnection.Id;
    const QList<QByteArray> Words = Lines.value(0).trimmed().split(' ');
    Request.Method = Words.value(0);
    Request.Path = Words.value(1);
    for (qsizetype I = 1; I < Lines.size(); ++I) {
      const qsizetype Colon = Lines[I].indexOf(':');
      if (Colon > 0)
        Request.Headers[Lines[I].left(Colon).trimmed().toLower()] =
            Lines[I].mid(Colon + 1).trimmed();
    }
    FRequests.push_back(Request);
    const auto Found = FReplies.find(Request.Path);
    // A copy, so a SetReply during the answer affects later requests only. The path is matched
    // whole, with any query string.
    AConnection.Reply = Found != FReplies.end() ? Found->second : THttpTestReply::Text("", 404);
    AConnection.Next = 0;
    AConnection.HeadersSent = false;
    Pump(AConnection);
  }
}

void THttpTestServer::Send(TConnection& AConnection, const QByteArray& AData) {
  AConnection.Socket->write(AData);
  AConnection.Socket->flush();
}

void THttpTestServer::Pump(TConnection& AConnection) {
  if (!AConnection.Reply) return;
  THttpTestReply& Reply = *AConnection.Reply;
  // Reply stays set, which keeps Read from parsing anything more on this connection.
  if (Reply.StallBeforeHeaders) return;
  using TFraming = THttpTestReply::TFraming;
  if (!AConnection.HeadersSent) {
    QByteArray Head = "HTTP/1.1 " + QByteArray::number(Reply.Status) + ' ' +
                      (Reply.Reason.isEmpty() ? UsualReason(Reply.Status) : Reply.Reason) + "\r\n";
    for (const auto& [Name, Value] : Reply.Headers) Head += Name + ": " + Value + "\r\n";
    // Pieces of 5 and 7 bytes announce 12, unless DeclaredLength gives another figure to make the
    // body look short or long.
    if (Reply.Framing == TFraming::tfLength) {
      qint64 Length = 0;
      for (const THttpTestReply::TPiece& Piece : Reply.Pieces) Length += Piece.Data.size();
      Head +=
          "Content-Length: " + QByteArray::number(Reply.DeclaredLength.value_or(Length)) + "\r\n";
    } else if (Reply.Framing == TFraming::tfChunked) {
      Head += "Transfer-Encoding: chunked\r\n";
    } else {
      Head += "Connection: close\r\n";
    }
    Send(AConnection, Head + "\r\n");
    AConnection.HeadersSent = true;
  }
  while (AConnection.Next < Reply.Pieces.size()) {
    const THttpTestReply::TPiece& Piece = Reply.Pieces[AConnection.Next];
    // Next has not moved, so the timer's following PumpAll asks about this same piece again.
    if (Piece.SendWhen && !Piece.SendWhen()) {
      FPoll->start();
      return;
    }
    ++AConnection.Next;
    if (Reply.Framing == TFraming::tfChunked) {
      // A chunk starts with its size in hex, 26 bytes as "1a". An empty one would read as the end
      // of the body, so it is skipped.
      if (!Piece.Data.isEmpty())
        Send(AConnection, QByteArray::number(Piece.Data.size(), 16) + "\r\n" + Piece.Data + "\r\n");
    } else {
      Send(AConnection, Piece.Data);
    }
  }
  switch (Reply.End) {
    case THttpTestReply::TEnd::teStall:
      // No closing chunk is sent, and Finished makes Read parse nothing more from this client.
      AConnection.Finished = true;
      break;
    case THttpTestReply::TEnd::teClose:
      AConnection.Finished = true;
      AConnection.Socket->disconnectFromHost();
      break;
    case THttpTestReply::TEnd::teComplete:
      if (Reply.Framing == TFraming::tfChunked) Send(AConnection, "0\r\n\r\n");
      if (Reply.Framing == TFraming::tfClose) {
        AConnection.Finished = true;
        AConnection.Socket->disconnectFromHost();
      }
      break;
  }
  // Ends the use of the Reply reference above and tells PumpAll that this connection no longer
  // waits.
  AConnection.Reply.reset();
  // The next request on a kept-alive connection may already be waiting.
  if (!AConnection.Finished && !AConnection.In.isEmpty())
    QTimer::singleShot(0, this, [this, Socket = AConnection.Socket] {
      // Looked up again, as the connection may have been forgotten before the timer fires.
      auto Found = FConnections.find(Socket);
      if (Found != FConnections.end()) Read(*Found->second);
    });
}

// Stops the timer once no connection is held up by a piece; Pump starts it again when needed.
// Replies that stall before the headers are left out, or they would keep it running.
void THttpTestServer::PumpAll() {
  bool Waiting = false;
  std::vector<TConnection*> Pending;
  for (auto& [Socket, Connection] : FConnections)
    if (Connection->Reply && !Connection->Reply->StallBeforeHeaders)
      Pending.push_back(Connection.get());
  for (TConnection* Connection : Pending) {
    Pump(*Connection);
    if (Connection->Reply) Waiting = true;
  }
  if (!Waiting) FPoll->stop();
}
