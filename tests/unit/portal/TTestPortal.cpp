/*
 * Plays the portal's side of the conversation on one D-Bus connection. Messages to the root path
 * or below it arrive in handleMessage, which sorts them into property reads, Close calls and the
 * test's Ask; the rest are declined. Ask records what came in and copies the scripted mode, code
 * and results under the lock, then answers with the lock released. SetMode therefore steers the
 * calls handled after it, and tests read the recorded calls and closed paths back as copies.
 */
#include "TTestPortal.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString Root = QStringLiteral("/org/freedesktop/portal/desktop");

}  // namespace

TTestPortal::TTestPortal(const QDBusConnection& ABus) : FBus(ABus) {
  // The order matters: the object is in place before the name is claimed, so a client that sees
  // the name owned can already reach the object. A failed step skips those after it and leaves
  // FServing false.
  FServing = FBus.isConnected() &&
             FBus.registerVirtualObject(Root, this, QDBusConnection::SubPath) &&
             FBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

TTestPortal::~TTestPortal() {
  FBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
  FBus.unregisterObject(Root, QDBusConnection::UnregisterTree);
}

void TTestPortal::SetMode(TMode AMode, uint ACode, const QVariantMap& AResults) {
  const std::lock_guard Lock(FLock);
  FMode = AMode;
  FCode = ACode;
  FResults = AResults;
}

QList<TTestPortal::TCall> TTestPortal::Calls() const {
  const std::lock_guard Lock(FLock);
  return FCalls;
}

QStringList TTestPortal::Closed() const {
  const std::lock_guard Lock(FLock);
  return FClosed;
}

QString TTestPortal::RequestPath(const TCall& ACall) {
  // Sender ":1.42" with token "kivo7" becomes "1_42" and then
  // "/org/freedesktop/portal/desktop/request/1_42/kivo7".
  QString Sender = ACall.Sender.mid(1);
  Sender.replace(u'.', u'_');
  return Root + QStringLiteral("/request/") + Sender + u'/' + ACall.HandleToken;
}

void TTestPortal::Respond(const QString& APath, uint ACode, const QVariantMap& AResults) {
  QDBusMessage Signal = QDBusMessage::createSignal(
      APath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
  Signal << ACode << AResults;
  FBus.send(Signal);
}

bool TTestPortal::handleMessage(const QDBusMessage& AMessage, const QDBusConnection&) {
  if (AMessage.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
      AMessage.member() == QLatin1String("Get"))
    return HandleGet(AMessage);
  if (AMessage.interface() == QLatin1String("org.freedesktop.portal.Request") &&
      AMessage.member() == QLatin1String("Close")) {
    {
      // The lock covers the list only and is released before the reply goes out.
      const std::lock_guard Lock(FLock);
      FClosed << AMessage.path();
    }
    FBus.send(AMessage.createReply());
    return true;
  }
  if (AMessage.interface() == QLatin1String(TestInterface) &&
      AMessage.member() == QLatin1String("Ask")) {
    HandleAsk(AMessage);
    return true;
  }
  return false;
}

bool TTestPortal::HandleGet(const QDBusMessage& AMessage) {
  const QString Name = AMessage.arguments().value(1).toString();
  // False passes the message back to Qt, which then answers the caller with an error itself.
  if (AMessage.arguments().value(0).toString() != QLatin1String(TestInterface)) return false;
  // Properties.Get returns a variant, so the value is wrapped in a QDBusVariant; a bare 3u would
  // give the reply the signature "u" instead of "v".
  if (Name == QLatin1String("version"))
    FBus.send(AMessage.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(3u)))));
  else if (Name == QLatin1String("Label"))
    FBus.send(AMessage.createReply(QVariant::fromValue(QDBusVariant(QStringLiteral("three")))));
  else
    FBus.send(
        AMessage.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property")));
  return true;
}

void TTestPortal::HandleAsk(const QDBusMessage& AMessage) {
  TCall Call{AMessage.service(), AMessage.signature(), {}, {}};
  QVariantMap Options;
  // Without arguments the index is -1, for which value() gives an invalid QVariant, and Options
  // stays empty.
  const QVariant Last = AMessage.arguments().value(AMessage.arguments().size() - 1);
  // QtDBus hands over a received dictionary still marshalled, as a QDBusArgument, so it has to be
  // streamed out into the map.
  if (Last.canConvert<QDBusArgument>()) Last.value<QDBusArgument>() >> Options;
  // QVariantMap iterates in key order, which makes the list comparable. The option "types" holding
  // a uint becomes "types:u".
  for (auto It = Options.cbegin(); It != Options.cend(); ++It)
    Call.OptionTypes << It.key() + u':' +
                            QString::fromLatin1(
                                QDBusMetaType::typeToSignature(It.value().metaType()));
  Call.HandleToken = Options.value(QStringLiteral("handle_token")).toString();
  TMode Mode;
  uint Code;
  QVariantMap Results;
  {
    const std::lock_guard Lock(FLock);
    FCalls << Call;
    Mode = FMode;
    Code = FCode;
    Results = FResults;
  }
  const QString Path = RequestPath(Call);
  const auto ReplyPath = [&](const QString& APath) {
    FBus.send(AMessage.createReply(QVariant::fromValue(QDBusObjectPath(APath))));
  };
  switch (Mode) {
    case tmAnswerFirst:
      // Both messages leave on the same connection, so the client receives them in the order they
      // are sent here.
      Respond(Path, Code, Results);
      ReplyPath(Path);
      break;
    case tmReplyFirst:
      ReplyPath(Path);
      Respond(Path, Code, Results);
      break;
    case tmHold:
      ReplyPath(Path);
      break;
    case tmOwnPath:
      ReplyPath(OwnPath());
      break;
    case tmForeignPath:
      ReplyPath(QStringLiteral("/org/example/elsewhere"));
      break;
    case tmWrongReply:
      // The right path but sent as a string, so the reply's signature is "s" where an object path,
      // "o", is due.
      FBus.send(AMessage.createReply(Path));
      break;
    case tmError:
      FBus.send(AMessage.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not for you")));
      break;
    // handleMessage still returns true, so Qt sends no error in place of the reply and the caller
    // is left to its own timeout.
    case tmNoReply:
      break;
  }
}
