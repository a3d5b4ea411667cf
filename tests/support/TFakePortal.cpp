/*
 * Answers portal calls in two steps: the method reply carries a Request path, and the outcome
 * follows as a queued Response signal on that path. CreateSession, BindShortcuts and ListShortcuts
 * all go through Accept, which logs the call and works out the path, and end in Respond.
 * CreateSession sets SessionPath, which the other two compare with the session they are given, and
 * BindShortcuts fills Bound, from which the answered lists are built. The response codes and
 * Assigned are read during the call, so a test sets them beforehand.
 */
#include "support/TFakePortal.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <algorithm>

namespace {

const QString PortalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The D-Bus signature of a received option value.
QString SignatureOf(const QVariant& AValue) {
  // Basic types arrive as plain Qt values, while containers and structures arrive still marshalled
  // as a QDBusArgument, which knows its own signature. A type not listed gives its Qt name
  // instead.
  const QMetaType Type = AValue.metaType();
  if (Type == QMetaType::fromType<QString>()) return QStringLiteral("s");
  if (Type == QMetaType::fromType<uint>()) return QStringLiteral("u");
  if (Type == QMetaType::fromType<int>()) return QStringLiteral("i");
  if (Type == QMetaType::fromType<bool>()) return QStringLiteral("b");
  if (Type == QMetaType::fromType<QDBusObjectPath>()) return QStringLiteral("o");
  if (Type == QMetaType::fromType<QDBusArgument>())
    return AValue.value<QDBusArgument>().currentSignature();
  return QString::fromLatin1(Type.name());
}

// Drops the leading colon and turns dots into underscores, so ":1.42" becomes "1_42", which is
// valid as an object path element.
QString SenderPart(const QString& AUniqueName) {
  QString Sender = AUniqueName.mid(1);
  return Sender.replace(u'.', u'_');
}

}  // namespace

// Written as one D-Bus structure, (sa{sv}); the field order must match the reading operator below.
QDBusArgument& operator<<(QDBusArgument& AArgument, const TFakePortalShortcut& AShortcut) {
  AArgument.beginStructure();
  AArgument << AShortcut.Id << AShortcut.Options;
  AArgument.endStructure();
  return AArgument;
}

const QDBusArgument& operator>>(const QDBusArgument& AArgument, TFakePortalShortcut& AShortcut) {
  AArgument.beginStructure();
  AArgument >> AShortcut.Id >> AShortcut.Options;
  AArgument.endStructure();
  return AArgument;
}

TFakePortal::TFakePortal(const QDBusConnection& AConnection, bool AServeShortcuts)
    : FConnection(AConnection) {
  qDBusRegisterMetaType<TFakePortalShortcut>();
  qDBusRegisterMetaType<QList<TFakePortalShortcut>>();
  if (!FConnection.isConnected()) return;
  if (AServeShortcuts)
    FRegistered = FConnection.registerObject(
        PortalPath, ShortcutsInterface, this,
        QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableProperties);
  // The name is claimed after the object is in place, so a client that sees the name appear finds
  // the interface already there.
  FServing = FConnection.registerService(PortalName) && (FRegistered || !AServeShortcuts);
}

TFakePortal::~TFakePortal() {
  if (FServing) FConnection.unregisterService(PortalName);
  if (FRegistered) FConnection.unregisterObject(PortalPath);
}

// The call is logged before its token is checked, so Calls holds refused calls too. An empty
// return means that the error reply has been sent and the caller must send nothing more.
QString TFakePortal::Accept(const QString& AMethod, const QVariantMap& AOptions,
                            const QDBusMessage& AMessage) {
  TCall Call{AMethod, AMessage.service(), AMessage.signature(), AOptions, {}};
  for (auto It = AOptions.cbegin(); It != AOptions.cend(); ++It)
    Call.OptionTypes << It.key() + u':' + SignatureOf(It.value());
  std::sort(Call.OptionTypes.begin(), Call.OptionTypes.end());
  Calls << Call;
  // As the real portal: a token of another type is an error, not a default.
  const QVariant Token = AOptions.value(QStringLiteral("handle_token"));
  // A missing token gives an invalid QVariant, whose type is not QString either, so it is refused
  // the same way.
  if (Token.metaType() != QMetaType::fromType<QString>()) {
    Errors << AMethod + QStringLiteral(": handle_token is not a string");
    FConnection.send(AMessage.createErrorReply(QDBusError::InvalidArgs,
                                               QStringLiteral("handle_token must be a string")));
    return {};
  }
  // A call from ":1.42" with token "t1" gets "/org/freedesktop/portal/desktop/request/1_42/t1".
  return PortalPath + QStringLiteral("/request/") + SenderPart(AMessage.service()) + u'/' +
         Token.toString();
}

void TFakePortal::Respond(const QString& ARequest, uint ACode, const QVariantMap& AResults) {
  // After the method's own reply, as a desktop that asks its user would.
  QMetaObject::invokeMethod(
      this,
      [this, ARequest, ACode, AResults] {
        // The arguments were captured by value because this runs from the event loop, after the
        // calling slot has returned.
        QDBusMessage Signal = QDBusMessage::createSignal(
            ARequest, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        Signal << ACode << AResults;
        FConnection.send(Signal);
      },
      Qt::QueuedConnection);
}

QDBusObjectPath TFakePortal::CreateSession(const QVariantMap& AOptions,
                                           const QDBusMessage& AMessage) {
  // Replies are sent by hand, so QtDBus must be told not to make one from the return value; the
  // empty paths returned below go nowhere.
  AMessage.setDelayedReply(true);
  const QString Request = Accept(QStringLiteral("CreateSession"), AOptions, AMessage);
  if (Request.isEmpty()) return {};
  const QVariant SessionToken = AOptions.value(QStringLiteral("session_handle_token"));
  if (SessionToken.metaType() != QMetaType::fromType<QString>()) {
    Errors << QStringLiteral("CreateSession: session_handle_token is not a string");
    FConnection.send(AMessage.createErrorReply(QDBusError::InvalidArgs,
                                               QStringLiteral("session_handle_token missing")));
    return {};
  }
  FConnection.send(AMessage.createReply(QVariant::fromValue(QDBusObjectPath(Request))));
  QVariantMap Results;
  // On any other code SessionPath keeps its earlier value and the results stay empty.
  if (CreateSessionCode == 0) {
    SessionPath = PortalPath + QStringLiteral("/session/") + SenderPart(AMessage.service()) +
                  u'/' + SessionToken.toString();
    // A string, not an object path: as the portals send it.
    Results.insert(QStringLiteral("session_handle"), SessionPath);
  }
  Respond(Request, CreateSessionCode, Results);
  return {};
}

QDBusObjectPath TFakePortal::BindShortcuts(const QDBusObjectPath& ASession,
                                           const QList<TFakePortalShortcut>& AShortcuts,
                                           const QString&, const QVariantMap& AOptions,
                                           const QDBusMessage& AMessage) {
  AMessage.setDelayedReply(true);
  const QString Request = Accept(QStringLiteral("BindShortcuts"), AOptions, AMessage);
  if (Request.isEmpty()) return {};
  if (ASession.path() != SessionPath) {
    Errors << QStringLiteral("BindShortcuts: unknown session ") + ASession.path();
    FConnection.send(AMessage.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("session")));
    return {};
  }
  // Replaces the earlier list even when BindCode reports a refusal, so a test can still see what
  // was asked for.
  Bound = AShortcuts;
  FConnection.send(AMessage.createReply(QVariant::fromValue(QDBusObjectPath(Request))));
  QVariantMap Results;
  if (BindCode == 0 && BindAnswersShortcuts)
    Results.insert(QStringLiteral("shortcuts"), AssignedShortcuts());
  Respond(Request, BindCode, Results);
  return {};
}

QDBusObjectPath TFakePortal::ListShortcuts(const QDBusObjectPath& ASession,
                                           const QVariantMap& AOptions,
                                           const QDBusMessage& AMessage) {
  AMessage.setDelayedReply(true);
  const QString Request = Accept(QStringLiteral("ListShortcuts"), AOptions, AMessage);
  if (Request.isEmpty()) return {};
  FConnection.send(AMessage.createReply(QVariant::fromValue(QDBusObjectPath(Request))));
  QVariantMap Results;
  // Another session still gets code 0, but without a "shortcuts" entry, and nothing is added to
  // Errors.
  if (ASession.path() == SessionPath)
    Results.insert(QStringLiteral("shortcuts"), AssignedShortcuts());
  Respond(Request, 0, Results);
  return {};
}

// Builds each entry anew from its id and description, leaving out other options of the bind. With
// Assigned holding only "start", a bound "stop" comes back without trigger_description.
QVariant TFakePortal::AssignedShortcuts() const {
  QList<TFakePortalShortcut> List;
  for (const TFakePortalShortcut& Shortcut : Bound) {
    QVariantMap Options{{QStringLiteral("description"),
                         Shortcut.Options.value(QStringLiteral("description"))}};
    if (Assigned.contains(Shortcut.Id))
      Options.insert(QStringLiteral("trigger_description"), Assigned.value(Shortcut.Id));
    List << TFakePortalShortcut{Shortcut.Id, Options};
  }
  return QVariant::fromValue(List);
}

// Builds the signal without sending it; its arguments have the signature osta{sv}. An empty
// ASession means the current SessionPath, and another value lets a test name a foreign session.
QDBusMessage TFakePortal::ActivatedSignal(const QString& AId, const QString& ASession) const {
  QDBusMessage Signal = QDBusMessage::createSignal(PortalPath, ShortcutsInterface,
                                                   QStringLiteral("Activated"));
  Signal << QVariant::fromValue(QDBusObjectPath(ASession.isEmpty() ? SessionPath : ASession))
         << AId << QVariant::fromValue(qulonglong(1234)) << QVariantMap();
  return Signal;
}

void TFakePortal::EmitActivated(const QString& AId, const QString& ASession) {
  FConnection.send(ActivatedSignal(AId, ASession));
}

// Takes the session from SessionPath alone, so one must have been created first.
void TFakePortal::EmitDeactivated(const QString& AId) {
  QDBusMessage Signal = QDBusMessage::createSignal(PortalPath, ShortcutsInterface,
                                                   QStringLiteral("Deactivated"));
  Signal << QVariant::fromValue(QDBusObjectPath(SessionPath)) << AId
         << QVariant::fromValue(qulonglong(1300)) << QVariantMap();
  FConnection.send(Signal);
}

// Lists just the ids in ATriggers, in key order, each with its new trigger text. Bound and
// Assigned stay as they are, so a later ListShortcuts still answers from the old values.
void TFakePortal::EmitShortcutsChanged(const QMap<QString, QString>& ATriggers) {
  QList<TFakePortalShortcut> List;
  for (auto It = ATriggers.cbegin(); It != ATriggers.cend(); ++It)
    List << TFakePortalShortcut{It.key(), {{QStringLiteral("trigger_description"), It.value()}}};
  QDBusMessage Signal = QDBusMessage::createSignal(PortalPath, ShortcutsInterface,
                                                   QStringLiteral("ShortcutsChanged"));
  Signal << QVariant::fromValue(QDBusObjectPath(SessionPath)) << QVariant::fromValue(List);
  FConnection.send(Signal);
}
