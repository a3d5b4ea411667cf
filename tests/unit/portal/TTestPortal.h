#pragma once
// A peer that owns the portal's name on a private bus and answers a test
// interface the way a portal answers a call that makes a Request: a reply
// with the request's path, and the Response signal before or after it, or
// the faults a portal can show. Its own path and marshalling, so a mistake
// in the plumbing cannot hide in both. It answers from the event loop of
// the thread that made it.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <mutex>

inline constexpr const char* TestInterface = "org.freedesktop.portal.KivoTest";

class TTestPortal : public QDBusVirtualObject {
 public:
  enum TMode : std::uint8_t {
    tmAnswerFirst,  // the Response, then the reply
    tmReplyFirst,   // the reply, then the Response
    tmHold,         // the reply only; the test sends the Response
    tmOwnPath,      // the reply names a request path of the portal's own choosing
    tmForeignPath,  // the reply names a path outside the portal's requests
    tmWrongReply,   // the reply is a string
    tmError,        // an error reply
    tmNoReply,      // never a reply
  };
  struct TCall {
    QString Sender;
    QString Signature;
    QStringList OptionTypes;  // "key:signature", in key order
    QString HandleToken;
  };

  explicit TTestPortal(const QDBusConnection& ABus);
  ~TTestPortal() override;
  bool IsServing() const { return FServing; }
  QString UniqueName() const { return FBus.baseService(); }

  void SetMode(TMode AMode, uint ACode = 0, const QVariantMap& AResults = {});
  QList<TCall> Calls() const;
  QStringList Closed() const;  // paths of the Request.Close calls
  // The request path of ACall, as the portal makes it.
  static QString RequestPath(const TCall& ACall);
  static QString OwnPath() {
    return QStringLiteral("/org/freedesktop/portal/desktop/request/own/path");
  }
  // A Response on APath from the portal's connection.
  void Respond(const QString& APath, uint ACode, const QVariantMap& AResults);
  // Any message, from the portal's connection.
  void Send(const QDBusMessage& AMessage) { FBus.send(AMessage); }

  bool handleMessage(const QDBusMessage& AMessage, const QDBusConnection& AConnection) override;
  QString introspect(const QString&) const override { return {}; }

 private:
  bool HandleGet(const QDBusMessage& AMessage);
  void HandleAsk(const QDBusMessage& AMessage);

  QDBusConnection FBus;
  bool FServing = false;
  mutable std::mutex FLock;
  TMode FMode = tmAnswerFirst;
  uint FCode = 0;
  QVariantMap FResults;
  QList<TCall> FCalls;
  QStringList FClosed;
};
