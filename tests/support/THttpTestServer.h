#pragma once
// An HTTP/1.1 server on 127.0.0.1 for tests, on a port the system picks,
// answering each path from a script: status, headers, a body sent whole or
// piece by piece (each piece may wait for a condition of the test), framed by
// Content-Length, chunked or by closing, and ending complete, stalled (the
// connection kept open with nothing more sent) or closed early. It runs on
// the thread that made it, so whoever waits for it must process events.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

struct THttpTestReply {
  enum class TFraming { tfLength, tfChunked, tfClose };
  enum class TEnd { teComplete, teStall, teClose };
  struct TPiece {
    QByteArray Data;
    std::function<bool()> SendWhen;  // polled until true; empty: at once
  };

  int Status = 200;
  QByteArray Reason;  // empty: the usual phrase for the status
  QList<std::pair<QByteArray, QByteArray>> Headers;
  TFraming Framing = TFraming::tfLength;
  // The Content-Length announced; by default the length of all pieces.
  std::optional<qint64> DeclaredLength;
  std::vector<TPiece> Pieces;
  TEnd End = TEnd::teComplete;
  // The request is read and never answered.
  bool StallBeforeHeaders = false;

  static THttpTestReply Text(const QByteArray& ABody, int AStatus = 200);
  static THttpTestReply Redirect(const QByteArray& ALocation, int AStatus = 302);
};

struct THttpTestRequest {
  int Connection = 0;  // 1 for the first connection accepted, and so on
  QByteArray Method;
  QByteArray Path;
  QMap<QByteArray, QByteArray> Headers;  // names in lower case
};

class THttpTestServer : public QObject {
 public:
  THttpTestServer();
  ~THttpTestServer() override;

  bool IsListening() const;
  quint16 Port() const;
  // "http://127.0.0.1:<port>"
  QString Url() const;

  // The reply to every request for APath; other paths get 404.
  void SetReply(const QByteArray& APath, THttpTestReply AReply);

  const std::vector<THttpTestRequest>& Requests() const { return FRequests; }
  int RequestCount(const QByteArray& APath) const;
  int Connections() const { return FConnectionCount; }
  // Connections the client has not closed yet.
  int OpenConnections() const { return static_cast<int>(FConnections.size()); }

  // A loopback port that nothing listens on (bound, then released).
  static quint16 ClosedPort();

 private:
  struct TConnection;
  void Accept();
  void Read(TConnection& AConnection);
  void Pump(TConnection& AConnection);
  void PumpAll();
  void Send(TConnection& AConnection, const QByteArray& AData);

  std::unique_ptr<QTcpServer> FServer;
  std::unique_ptr<QTimer> FPoll;
  std::map<QByteArray, THttpTestReply> FReplies;
  std::map<QTcpSocket*, std::unique_ptr<TConnection>> FConnections;
  std::vector<THttpTestRequest> FRequests;
  int FConnectionCount = 0;
};
