/*
 * Takes one portal call from sending to a single outcome. Send subscribes on the predicted request
 * path and then issues the call; Replied handles the call's own reply and Received the Response
 * signal, in whichever order they come. FAnswered is the latch they share: a Response, a failure
 * and Close each set it, and whatever comes later returns early. Both callbacks are moved out or
 * cleared before one runs, so a callback may drop the object.
 */
#include "platform/portal/TPortalRequest.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include "platform/portal/PortalNames.h"
#include "platform/portal/TPortalOptions.h"

QString DBusErrorText(const QDBusMessage& AReply) {
  return AReply.errorMessage().isEmpty() ? AReply.errorName() : AReply.errorMessage();
}

// The request path follows from this connection's unique name and the fresh token, so it is known
// before the portal replies. FToken must stay declared before FPath, which is built from it.
TPortalRequest::TPortalRequest(const QDBusConnection& ABus, const QString& APortal,
                               QObject* AParent)
    : QObject(AParent),
      FBus(ABus),
      FPortal(APortal),
      FToken(NewPortalToken()),
      FPath(PortalObjectPath(ABus.baseService(), QStringLiteral("request"), FToken)) {}

TPortalRequest::~TPortalRequest() {
  // The user may still see the dialog of a request nobody waits for.
  Close();
}

void TPortalRequest::Send(const char* AInterface, const QString& AMethod,
                          const QList<QVariant>& AArgs, const QVariantMap& AOptions,
                          TAnswered AAnswered, TFailed AFailed, int ATimeoutMs) {
  // A second Send is ignored, and its callbacks never run.
  if (FSent) return;
  FSent = true;
  FOnAnswered = std::move(AAnswered);
  FOnFailed = std::move(AFailed);
  QVariantMap Options = AOptions;
  Options.insert(QStringLiteral("handle_token"), FToken);
  QDBusMessage Call = QDBusMessage::createMethodCall(FPortal, QLatin1String(PortalObject),
                                                     QLatin1String(AInterface), AMethod);
  QList<QVariant> Args = AArgs;
  Args << Options;
  Call.setArguments(Args);
  Call.setAutoStartService(false);
  // Subscribed before the call goes out: the answer may beat the reply.
  Subscribe(true);
  // The watcher is a child of this object and goes with it, so no reply reaches a destroyed
  // request.
  auto* Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(Call, ATimeoutMs), this);
  connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* W) {
    W->deleteLater();
    Replied(W->reply());
  });
}

void TPortalRequest::Replied(const QDBusMessage& AReply) {
  // Answered (or closed) already: the reply no longer matters.
  if (FAnswered) return;
  TPortalCallFailure Failure = TPortalCallFailure::pcfMalformed;
  QString Error;
  if (AReply.type() != QDBusMessage::ReplyMessage) {
    Failure = TPortalCallFailure::pcfError;
    // An error reply names no request path, so FPath stays the predicted one and Close below still
    // addresses that.
    Error = DBusErrorText(AReply);
  } else if (AReply.signature() == QLatin1String("o") &&
             Follow(AReply.arguments().at(0).value<QDBusObjectPath>().path())) {
    return;
  }
  // Taken out first, because Close clears both callbacks.
  TFailed Failed = std::move(FOnFailed);
  Close();
  // The callback may drop us: nothing after it.
  if (Failed) Failed(Failure, Error);
}

void TPortalRequest::Close() {
  if (FAnswered) return;
  FAnswered = true;
  FOnAnswered = nullptr;
  FOnFailed = nullptr;
  // Nothing was subscribed or asked for before Send, so there is nothing to withdraw.
  if (!FSent) return;
  Subscribe(false);
  QDBusMessage Close = QDBusMessage::createMethodCall(
      FPortal, FPath, QLatin1String(PortalRequestInterface), QStringLiteral("Close"));
  Close.setAutoStartService(false);
  FBus.send(Close);
}

void TPortalRequest::Subscribe(bool AOn) {
  const QString Interface = QLatin1String(PortalRequestInterface);
  if (AOn)
    FBus.connect(FPortal, FPath, Interface, QStringLiteral("Response"), this,
                 SLOT(Received(QDBusMessage)));
  else
    FBus.disconnect(FPortal, FPath, Interface, QStringLiteral("Response"), this,
                    SLOT(Received(QDBusMessage)));
}

bool TPortalRequest::Follow(const QString& APath) {
  if (APath == FPath) return true;
  if (!APath.startsWith(QLatin1String(PortalObject) + QStringLiteral("/request/"))) return false;
  // Subscribe uses FPath both to connect and to disconnect, so the old path has to be dropped
  // before FPath changes.
  Subscribe(false);
  FPath = APath;
  Subscribe(true);
  return true;
}

void TPortalRequest::Received(const QDBusMessage& AMessage) {
  // Qt filters by the name we subscribed with; check again, since anybody on
  // the bus may send a signal with this path and member.
  if (FAnswered || AMessage.type() != QDBusMessage::SignalMessage ||
      AMessage.service() != FPortal || AMessage.path() != FPath ||
      AMessage.interface() != QLatin1String(PortalRequestInterface) ||
      AMessage.member() != QLatin1String("Response") ||
      AMessage.signature() != QLatin1String("ua{sv}"))
    return;
  const QList<QVariant> Args = AMessage.arguments();
  QVariantMap Results;
  // A Response with unusable contents is ignored and does not end the request; it goes on waiting.
  if (Args.size() != 2 || Args[0].typeId() != QMetaType::UInt || !DBusVariantMap(Args[1], Results))
    return;
  // Set before the callback runs, so that a destructor reached from it finds the request answered
  // and sends no Close.
  FAnswered = true;
  FOnFailed = nullptr;
  Subscribe(false);
  // The callback may drop us: nothing after it.
  TAnswered Answered = std::move(FOnAnswered);
  if (Answered) Answered(Args[0].toUInt(), Results);
}
