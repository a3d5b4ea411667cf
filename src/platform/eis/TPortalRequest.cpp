/*
 * Waits for the single Response signal of a portal request and passes its code and results to a
 * callback. The object path is worked out from our bus name and a token, so the subscription
 * stands before the portal knows of the request; Follow moves it if the portal picks another path.
 * FAnswered ends the wait for good, whether through an answer or through Close.
 */
#include "platform/eis/TPortalRequest.h"

#include <QRandomGenerator>
#include <atomic>

#include "platform/eis/TDBusValues.h"

namespace {
const char* const RequestInterface = "org.freedesktop.portal.Request";
const char* const ObjectRoot = "/org/freedesktop/portal/desktop/";
}  // namespace

TPortalRequest::TPortalRequest(const QDBusConnection& ABus, const QString& APortal,
                               const QString& AToken, TAnswered AAnswered, QObject* AParent)
    : QObject(AParent),
      FBus(ABus),
      FPortal(APortal),
      FPath(PortalObjectPath(ABus, "request", AToken)),
      FOnAnswered(std::move(AAnswered)) {
  Subscribe(true);
}

TPortalRequest::~TPortalRequest() {
  // The user may still see the dialog of a request nobody waits for.
  Close();
}

void TPortalRequest::Close() {
  if (FAnswered) return;
  // Set for a withdrawn request as well, so a second Close, such as the destructor's, sends
  // nothing and a late Response is dropped.
  FAnswered = true;
  FOnAnswered = nullptr;
  Subscribe(false);
  QDBusMessage Close = QDBusMessage::createMethodCall(FPortal, FPath, RequestInterface, "Close");
  Close.setAutoStartService(false);
  FBus.send(Close);
}

void TPortalRequest::Subscribe(bool AOn) {
  if (AOn)
    FBus.connect(FPortal, FPath, RequestInterface, "Response", this, SLOT(Received(QDBusMessage)));
  else
    FBus.disconnect(FPortal, FPath, RequestInterface, "Response", this,
                    SLOT(Received(QDBusMessage)));
}

bool TPortalRequest::Follow(const QString& APath) {
  if (APath == FPath || FAnswered) return true;
  if (!APath.startsWith(QLatin1String(ObjectRoot) + "request/")) return false;
  // Subscribe works on the current FPath, so the old path must be unsubscribed before it is
  // overwritten.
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
      AMessage.interface() != RequestInterface || AMessage.member() != "Response" ||
      AMessage.signature() != "ua{sv}")
    return;
  const QList<QVariant> Args = AMessage.arguments();
  QVariantMap Results;
  if (Args.size() != 2 || Args[0].typeId() != QMetaType::UInt || !DBusVariantMap(Args[1], Results))
    return;
  // Marked before the callback runs, so that deleting this object from inside it does not send
  // Close for a finished request.
  FAnswered = true;
  Subscribe(false);
  // The callback may delete us: nothing after it.
  TAnswered Answered = std::move(FOnAnswered);
  Answered(Args[0].toUInt(), Results);
}

QString TPortalRequest::PortalObjectPath(const QDBusConnection& ABus, const QString& AKind,
                                         const QString& AToken) {
  // ":1.42" becomes "1_42".
  QString Sender = ABus.baseService();
  if (Sender.startsWith(':')) Sender.remove(0, 1);
  Sender.replace('.', '_');
  return QLatin1String(ObjectRoot) + AKind + '/' + Sender + '/' + AToken;
}

QString TPortalRequest::NewToken() {
  static std::atomic<unsigned> Counter{0};
  // Drawn once per run, so tokens of different runs are unlikely to meet; the counter separates
  // those of one run. Run 0x1a2b and the first count give an ending of 00001a2b_1.
  static const quint32 Run = QRandomGenerator::global()->generate();
  return QStringLiteral("kivo_%1_%2").arg(Run, 8, 16, QLatin1Char('0')).arg(++Counter);
}
