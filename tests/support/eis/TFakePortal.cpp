/*
 * Answers portal D-Bus calls the way a desktop would, so that client code can be driven through
 * grants, refusals and odd timing. Qt passes each message to handleMessage, which brings it onto
 * the object's own thread; Handle then takes FLock and deals with properties and Close itself, and
 * HandlePortal does the RemoteDesktop methods. A session has to go through CreateSession,
 * SelectDevices and Start, in that order, before ConnectToEIS hands out a socket. Results travel
 * as a Response signal on a request path, apart from the method's own reply. The helpers below
 * Handle run with FLock already held and must not take it again.
 */
#include "eis/TFakePortal.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QThread>
#include <atomic>

namespace {
const char* const Service = "org.freedesktop.portal.Desktop";
const char* const Root = "/org/freedesktop/portal/desktop";
const char* const RemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
const char* const SessionIface = "org.freedesktop.portal.Session";
const char* const RequestIface = "org.freedesktop.portal.Request";
const char* const InvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr uint Pointer = 2;

// QtDBus keeps connections in a process-wide table by name, and connecting under a name in use
// gives back the existing connection. The counter is shared by both kinds, so the first portal
// gets fake-portal-1 and impostor-2.
QString ConnectionName(const char* AWhat) {
  static std::atomic<int> Counter{0};
  return QStringLiteral("%1-%2").arg(AWhat).arg(++Counter);
}
}  // namespace

TFakePortal::TFakePortal(const QString& ABusAddress, TFakePortalConfig AConfig,
                         std::function<int()> AConnectEis)
    : FBus(QDBusConnection::connectToBus(ABusAddress, ConnectionName("fake-portal"))),
      FImpostor(QDBusConnection::connectToBus(ABusAddress, ConnectionName("impostor"))),
      FConnectEis(std::move(AConnectEis)),
      FConfig(AConfig) {
  // SubPath brings calls on every path below Root here too, which is how Close on a session or
  // request path arrives without an object registered for each. The object is in place before the
  // name is claimed, so a client that sees the service can already call it.
  FBus.registerVirtualObject(Root, this, QDBusConnection::SubPath);
  FBus.registerService(Service);
}

TFakePortal::~TFakePortal() {
  FBus.unregisterService(Service);
  FBus.unregisterObject(Root, QDBusConnection::UnregisterTree);
  // The names are read while the handles are still valid. Qt closes a named connection only once
  // no QDBusConnection refers to it, so both members are emptied before disconnectFromBus.
  const QString Bus = FBus.name(), Impostor = FImpostor.name();
  FBus = QDBusConnection(QString());
  FImpostor = QDBusConnection(QString());
  QDBusConnection::disconnectFromBus(Bus);
  QDBusConnection::disconnectFromBus(Impostor);
}

QString TFakePortal::introspect(const QString&) const { return QString(); }

bool TFakePortal::handleMessage(const QDBusMessage& AMessage, const QDBusConnection&) {
  // Qt may call this on its own D-Bus thread; the portal's state lives on ours.
  if (QThread::currentThread() != thread())
    QMetaObject::invokeMethod(
        this, [this, AMessage] { Handle(AMessage); }, Qt::QueuedConnection);
  else
    Handle(AMessage);
  // True tells Qt that the message is taken care of, so it sends no error of its own. Handle
  // therefore has to reply on every path, even when it runs later from the queue.
  return true;
}

void TFakePortal::SetConfig(const TFakePortalConfig& AConfig) {
  // The new settings count from the next message on; a dialog already held stays held, and open
  // sessions keep what they selected.
  std::lock_guard Lock(FLock);
  FConfig = AConfig;
}

std::vector<TPortalCall> TFakePortal::Calls() const {
  std::lock_guard Lock(FLock);
  return FCalls;
}
int TFakePortal::Dialogs() const {
  std::lock_guard Lock(FLock);
  return FDialogs;
}
int TFakePortal::OpenSessions() const {
  std::lock_guard Lock(FLock);
  return int(FSessions.size());
}
int TFakePortal::ClosedByClient() const {
  std::lock_guard Lock(FLock);
  return FClosedByClient;
}
bool TFakePortal::DialogOpen() const {
  std::lock_guard Lock(FLock);
  return FHeld.has_value();
}
int TFakePortal::ClosedDialogs() const {
  std::lock_guard Lock(FLock);
  return FClosedDialogs;
}
QString TFakePortal::CurrentToken() const {
  std::lock_guard Lock(FLock);
  return FCurrentToken;
}
void TFakePortal::SetCurrentToken(const QString& AToken) {
  // A later Start whose restore token equals this one skips the dialog, so a test can plant a
  // token or make an issued one stale.
  std::lock_guard Lock(FLock);
  FCurrentToken = AToken;
}

QString TFakePortal::ObjectPath(const QString& AKind, const QString& ASender,
                                const QString& AToken) const {
  // Drops the leading colon of the unique name and turns dots into underscores: sender :1.42 with
  // kind request and token t1 gives /org/freedesktop/portal/desktop/request/1_42/t1. The client
  // can work out the same path beforehand and subscribe before it calls.
  QString Sender = ASender.mid(1);
  Sender.replace('.', '_');
  return QStringLiteral("%1/%2/%3/%4").arg(Root, AKind, Sender, AToken);
}

void TFakePortal::SendSignal(QDBusConnection& ABus, const QString& APath, const char* AInterface,
                             const char* AName, const QList<QVariant>& AArgs) {
  // The signal names no destination, so it goes to whoever subscribed. ABus decides the sender's
  // unique name, the one thing that tells a genuine signal from the impostor's.
  QDBusMessage Signal = QDBusMessage::createSignal(APath, AInterface, AName);
  Signal.setArguments(AArgs);
  ABus.send(Signal);
}

void TFakePortal::Refuse(const QDBusMessage& ACall, const QString& AWhy) {
  FBus.send(ACall.createErrorReply(InvalidArgs, AWhy));
}

bool TFakePortal::Options(const QDBusMessage& ACall, int AIndex, TPortalCall& ARecord) {
  const QList<QVariant> Args = ACall.arguments();
  // QtDBus leaves a map of variants undecoded as a QDBusArgument, so any other type here means
  // that the caller sent something else.
  if (AIndex >= Args.size() || Args[AIndex].userType() != qMetaTypeId<QDBusArgument>())
    return false;
  const QDBusArgument Arg = Args[AIndex].value<QDBusArgument>();
  if (Arg.currentSignature() != QLatin1String("a{sv}")) return false;
  Arg.beginMap();
  while (!Arg.atEnd()) {
    QString Key;
    QDBusVariant Value;
    Arg.beginMapEntry();
    Arg >> Key >> Value;
    Arg.endMapEntry();
    // The value and its signature are stored under the same key, so that callers can tell a uint 2
    // (u) from an int 2 (i), which QVariant would convert silently.
    ARecord.Options.insert(Key, Value.variant());
    ARecord.OptionTypes.insert(
        Key, QString::fromLatin1(QDBusMetaType::typeToSignature(Value.variant().metaType())));
  }
  Arg.endMap();
  return true;
}

TFakePortal::TSession* TFakePortal::Session(const QDBusMessage& ACall, const QVariant& APath) {
  if (APath.userType() != qMetaTypeId<QDBusObjectPath>()) return nullptr;
  const QString Path = APath.value<QDBusObjectPath>().path();
  // The owner must match as well as the path, so one client can't use another's session. The
  // pointer goes into FSessions and holds only until that vector changes.
  for (TSession& S : FSessions)
    if (S.Path == Path && S.Owner == ACall.service()) return &S;
  return nullptr;
}

void TFakePortal::Respond(const QDBusMessage& ACall, const QString& AToken, uint AResponse,
                          const QVariantMap& AResults) {
  const QString Path = ObjectPath("request", ACall.service(), AToken);
  const QDBusMessage Reply = ACall.createReply(QVariant::fromValue(QDBusObjectPath(Path)));
  // With RespondBeforeReply the signal goes out first, so a client that subscribes only after it
  // has read the request path from the reply misses it.
  if (!FConfig.RespondBeforeReply) FBus.send(Reply);
  SendSignal(FBus, Path, RequestIface, "Response", {AResponse, AResults});
  if (FConfig.RespondBeforeReply) FBus.send(Reply);
}

void TFakePortal::Handle(const QDBusMessage& AMessage) {
  std::lock_guard Lock(FLock);
  const QString Interface = AMessage.interface(), Member = AMessage.member();
  const QList<QVariant> Args = AMessage.arguments();
  if (Interface == "org.freedesktop.DBus.Properties" && AMessage.path() == Root &&
      Member == "Get" && Args.size() == 2) {
    QVariant Value;
    // An older portal is played by failing here and by letting RemoteDesktop calls fall through to
    // UnknownMethod at the end.
    if (!FConfig.RemoteDesktop) {
      FBus.send(AMessage.createErrorReply("org.freedesktop.DBus.Error.UnknownInterface", "none"));
      return;
    }
    if (Args[0].toString() == RemoteDesktop && Args[1].toString() == "version")
      Value = FConfig.Version;
    else if (Args[0].toString() == RemoteDesktop && Args[1].toString() == "AvailableDeviceTypes")
      Value = FConfig.AvailableDeviceTypes;
    // Value stays invalid unless one of the two known properties matched, so an unknown interface
    // or name ends here.
    if (!Value.isValid()) {
      FBus.send(AMessage.createErrorReply(InvalidArgs, "No such property"));
      return;
    }
    FBus.send(AMessage.createReply(QVariant::fromValue(QDBusVariant(Value))));
    return;
  }
  if (Interface == RemoteDesktop && AMessage.path() == Root && FConfig.RemoteDesktop) {
    HandlePortal(AMessage);
    return;
  }
  if (Interface == SessionIface && Member == "Close") {
    for (auto It = FSessions.begin(); It != FSessions.end(); ++It)
      if (It->Path == AMessage.path() && It->Owner == AMessage.service()) {
        // Its dialog goes with it, unanswered.
        if (FHeld && FHeld->Session == It->Path) FHeld.reset();
        // Erasing invalidates the iterator, hence the break. Only a session that belongs to the
        // caller is counted, though the reply below is sent either way.
        FSessions.erase(It);
        ++FClosedByClient;
        break;
      }
    FBus.send(AMessage.createReply());
    return;
  }
  if (Interface == RequestIface && Member == "Close") {
    if (FHeld && FHeld->Request == AMessage.path() && FHeld->Owner == AMessage.service()) {
      // No Response follows a closed request. Once FHeld is empty, AnswerDialog returns false.
      FHeld.reset();
      ++FClosedDialogs;
    }
    FBus.send(AMessage.createReply());
    return;
  }
  FBus.send(AMessage.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod", Member));
}

void TFakePortal::HandlePortal(const QDBusMessage& AMessage) {
  const QString Member = AMessage.member();
  const QList<QVariant> Args = AMessage.arguments();
  TPortalCall Call;
  Call.Method = Member;
  Call.Sender = AMessage.service();
  // The options come first in CreateSession, after the session and parent window in Start, and
  // after the session in the other methods.
  const int OptionsAt = Member == "CreateSession" ? 0 : Member == "Start" ? 2 : 1;
  if (!Options(AMessage, OptionsAt, Call)) {
    Refuse(AMessage, "options must be a{sv}");
    return;
  }
  // Recorded before the remaining checks, so Calls also shows calls refused further down, but not
  // those whose options could not be read.
  FCalls.push_back(Call);
  const QString HandleToken = Call.Options.value("handle_token").toString();
  const bool HasHandle = Call.OptionTypes.value("handle_token") == "s" && !HandleToken.isEmpty();

  if (Member == "CreateSession") {
    const QString SessionToken = Call.Options.value("session_handle_token").toString();
    if (!HasHandle || Call.OptionTypes.value("session_handle_token") != "s" ||
        SessionToken.isEmpty()) {
      Refuse(AMessage, "handle_token and session_handle_token (s) are needed");
      return;
    }
    TSession S;
    S.Path = ObjectPath("session", AMessage.service(), SessionToken);
    S.Owner = AMessage.service();
    FSessions.push_back(S);
    // The session path goes out as a plain string (s), not as an object path.
    Respond(AMessage, HandleToken, 0, {{"session_handle", S.Path}});
    return;
  }
  TSession* S = Args.isEmpty() ? nullptr : Session(AMessage, Args[0]);
  if (!S) {
    Refuse(AMessage, "no such session of yours");
    return;
  }
  if (Member == "SelectDevices") {
    for (const char* Key : {"types", "persist_mode"})
      if (Call.OptionTypes.contains(Key) && Call.OptionTypes.value(Key) != "u") {
        Refuse(AMessage, QStringLiteral("%1 must be u").arg(Key));
        return;
      }
    if (Call.OptionTypes.contains("restore_token") &&
        Call.OptionTypes.value("restore_token") != "s") {
      Refuse(AMessage, "restore_token must be s");
      return;
    }
    if (!HasHandle) {
      Refuse(AMessage, "handle_token (s) is needed");
      return;
    }
    // Strict, as a portal may be: only types it offers.
    const uint Types = Call.Options.contains("types") ? Call.Options.value("types").toUInt()
                                                      : FConfig.AvailableDeviceTypes;
    // Any bit outside the offer refuses the call: with 3 available, types 2 leaves 0 and passes,
    // while types 4 leaves 4 and is refused.
    if (Types & ~FConfig.AvailableDeviceTypes) {
      Refuse(AMessage, "Unsupported device type");
      return;
    }
    // Options left out become an empty token and persist mode 0, so a repeated SelectDevices
    // replaces the earlier choice completely.
    S->Types = Types;
    S->RestoreToken = Call.Options.value("restore_token").toString();
    S->PersistMode = Call.Options.value("persist_mode").toUInt();
    S->Selected = true;
    Respond(AMessage, HandleToken, 0, {});
    return;
  }
  if (Member == "Start") {
    if (!S->Selected || !HasHandle || Args.size() != 3 || Args[1].typeId() != QMetaType::QString) {
      Refuse(AMessage, "Start needs a session with devices, a parent window and handle_token");
      return;
    }
    // Sent on the very path the real Response will use, but from the other connection. A client
    // that matches by path alone would take the token "impostor" for its own.
    if (FConfig.ImpostorBeforeStart)
      SendSignal(FImpostor, ObjectPath("request", AMessage.service(), HandleToken), RequestIface,
                 "Response",
                 {0u, QVariantMap{{"devices", Pointer}, {"restore_token", QString("impostor")}}});
    // An empty token never restores, even while no token is current.
    const bool Restores = !S->RestoreToken.isEmpty() && S->RestoreToken == FCurrentToken;
    // Both refusals skip the dialog and Grant: trFails answers with code 2, trNoDevices with
    // success but devices 0. Started stays false, so a ConnectToEIS after either is refused.
    if (!S->RestoreToken.isEmpty() && !Restores && FConfig.TokenRefusal != TTokenRefusal::trAsks) {
      if (FConfig.TokenRefusal == TTokenRefusal::trFails)
        Respond(AMessage, HandleToken, 2, {});
      else
        Respond(AMessage, HandleToken, 0, {{"devices", 0u}});
      return;
    }
    if (!Restores) {
      ++FDialogs;
      // A held dialog wins over Consent: the caller gets its request path now, and the Response
      // waits for AnswerDialog.
      if (FConfig.HoldDialog) {
        const QString Path = ObjectPath("request", AMessage.service(), HandleToken);
        FHeld = THeldDialog{Path, S->Path, S->Owner};
        FBus.send(AMessage.createReply(QVariant::fromValue(QDBusObjectPath(Path))));
        return;
      }
      if (FConfig.Consent == TPortalConsent::pcRefuse) {
        Respond(AMessage, HandleToken, 1, {});
        return;
      }
    }
    Respond(AMessage, HandleToken, 0, Grant(*S));
    return;
  }
  if (Member == "ConnectToEIS") {
    if (!S->Started) {
      Refuse(AMessage, "the session is not started");
      return;
    }
    // A negative descriptor means that no socket could be made, and the caller gets an error
    // instead.
    const int Fd = FConnectEis();
    if (Fd < 0) {
      FBus.send(AMessage.createErrorReply("org.freedesktop.DBus.Error.Failed", "no EIS"));
      return;
    }
    FBus.send(AMessage.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(Fd))));
    // QDBusUnixFileDescriptor holds a duplicate, so the descriptor from FConnectEis is still ours
    // to close; left open, it would keep the client's end of the socket alive.
    close(Fd);
    return;
  }
  FBus.send(AMessage.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod", Member));
}

QVariantMap TFakePortal::Grant(TSession& ASession) {
  ASession.Started = true;
  QVariantMap Results{{"devices", ASession.Types}};
  // Each token lets one later session in; using it gives the next one.
  if (ASession.PersistMode == 2 && FConfig.IssuesTokens) {
    // The new token overwrites the one just used: a session let in by restore-1 with persist mode
    // 2 leaves restore-2 current, and restore-1 is then unknown. Other modes leave the current
    // token as it is.
    FCurrentToken = QStringLiteral("restore-%1").arg(++FTokens);
    Results.insert("restore_token", FCurrentToken);
  }
  return Results;
}

bool TFakePortal::AnswerDialog(TPortalConsent AConsent) {
  std::lock_guard Lock(FLock);
  if (!FHeld) return false;
  // Copied because the reset destroys the original, while its paths are still needed for the
  // lookup and the signal.
  const THeldDialog Held = *FHeld;
  FHeld.reset();
  TSession* S = nullptr;
  for (TSession& Each : FSessions)
    if (Each.Path == Held.Session) S = &Each;
  if (!S) return false;
  if (AConsent == TPortalConsent::pcRefuse)
    SendSignal(FBus, Held.Request, RequestIface, "Response", {1u, QVariantMap()});
  else
    SendSignal(FBus, Held.Request, RequestIface, "Response", {0u, Grant(*S)});
  return true;
}

void TFakePortal::CloseSessions() {
  std::lock_guard Lock(FLock);
  // A held dialog is dropped without a Response. ClosedByClient stays as it was, since here the
  // desktop ends the sessions.
  FHeld.reset();
  for (const TSession& S : FSessions)
    SendSignal(FBus, S.Path, SessionIface, "Closed", {QVariantMap()});
  FSessions.clear();
}

void TFakePortal::ImpostorCloseSessions() {
  // FSessions is left alone: the sessions remain open and usable, and only the sender's name shows
  // that the signal isn't the portal's.
  std::lock_guard Lock(FLock);
  for (const TSession& S : FSessions)
    SendSignal(FImpostor, S.Path, SessionIface, "Closed", {QVariantMap()});
}
