/*
 * Registers global hotkeys through the desktop portal, as a chain of asynchronous D-Bus requests.
 * Registrations are collected and bound together from the event loop: the first bind looks up the
 * portal and creates a session, and the session's answer starts the real bind. One request at a
 * time is awaited, and FExpected and FExpectedPath say which. Its Response moves the chain on, and
 * a bind asked for meanwhile is remembered and sent afterwards. Key presses then arrive as
 * signals, filtered by sender, session and registration before the callbacks run. Refused and
 * unavailable are final states for the object.
 */
#include "platform/portal/TPortalHotkeys.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <utility>

#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalShortcutList.h"
#include "platform/portal/PortalTrigger.h"

namespace {

constexpr const char* ShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";

QDBusMessage PortalCall(const char* AMethod) {
  return QDBusMessage::createMethodCall(QLatin1String(PortalServiceName),
                                        QLatin1String(PortalObjectPath),
                                        QLatin1String(ShortcutsInterface), QLatin1String(AMethod));
}

// The portal gives the session handle as a string; an object path is taken
// as well.
QString SessionPathIn(const QVariant& AValue) {
  if (AValue.metaType() == QMetaType::fromType<QDBusObjectPath>())
    return AValue.value<QDBusObjectPath>().path();
  return AValue.metaType() == QMetaType::fromType<QString>() ? AValue.toString() : QString();
}

// A nested a{sv} usually arrives still marshalled as a QDBusArgument and is unpacked here; a
// finished map is taken as it is, and anything else gives an empty map.
QVariantMap MapIn(const QVariant& AValue) {
  if (AValue.metaType() == QMetaType::fromType<QVariantMap>()) return AValue.toMap();
  if (!AValue.canConvert<QDBusArgument>()) return {};
  return qdbus_cast<QVariantMap>(AValue.value<QDBusArgument>());
}

}  // namespace

TPortalHotkeys::TPortalHotkeys(const QDBusConnection& AConnection,
                               std::vector<TDesktopShortcut> AShortcuts)
    : FConnection(AConnection), FShortcuts(std::move(AShortcuts)) {
  // QtDBus can marshal a custom list type only once it is registered, so this comes before any
  // bind.
  RegisterPortalShortcutTypes();
}

TPortalHotkeys::~TPortalHotkeys() {
  StopExpecting();
  if (FSignalsConnected) {
    FConnection.disconnect(FPortalOwner, QLatin1String(PortalObjectPath),
                           QLatin1String(ShortcutsInterface), QStringLiteral("Activated"), this,
                           SLOT(ReceiveActivated(QDBusMessage)));
    FConnection.disconnect(FPortalOwner, QLatin1String(PortalObjectPath),
                           QLatin1String(ShortcutsInterface), QStringLiteral("Deactivated"), this,
                           SLOT(ReceiveDeactivated(QDBusMessage)));
    FConnection.disconnect(FPortalOwner, QLatin1String(PortalObjectPath),
                           QLatin1String(ShortcutsInterface), QStringLiteral("ShortcutsChanged"),
                           this, SLOT(ReceiveShortcutsChanged(QDBusMessage)));
  }
  // The desktop forgets the bindings of a closed session until the next run.
  if (!FSession.isEmpty())
    FConnection.send(QDBusMessage::createMethodCall(FPortalOwner, FSession,
                                                    QLatin1String(PortalSessionInterface),
                                                    QStringLiteral("Close")));
}

// True means only that the registration was stored and a bind queued; the desktop's verdict comes
// later through OnHotkeyStatusChanged. Ids outside FShortcuts are refused because the bind needs
// their name and description. Registering an id again replaces its combination.
bool TPortalHotkeys::Register(int AId, const TKeyCombination& ACombination) {
  bool Known = false;
  for (const TDesktopShortcut& Shortcut : FShortcuts) Known = Known || Shortcut.Id == AId;
  if (!Known || FState == hsRefused || FState == hsUnavailable) return false;
  FRegistered[AId] = ACombination;
  ScheduleBind();
  return true;
}

bool TPortalHotkeys::Unregister(int AId) {
  // The portal has no unbind: an unregistered shortcut just no longer fires.
  return FRegistered.erase(AId) > 0;
}

QString TPortalHotkeys::AssignedTrigger(int AId) const {
  const auto It = FTriggers.find(AId);
  return It == FTriggers.end() ? QString() : It->second;
}

void TPortalHotkeys::ScheduleBind() {
  // Several registrations made in one go share one bind: three calls in a row queue a single
  // invocation, which reads all three from FRegistered.
  if (FBindScheduled) return;
  FBindScheduled = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before binding, so that a later registration can queue a fresh bind.
        FBindScheduled = false;
        Bind();
      },
      Qt::QueuedConnection);
}

void TPortalHotkeys::Bind() {
  // The state may have become final between the queueing and this call.
  if (FState == hsRefused || FState == hsUnavailable) return;
  // The bind that follows the session takes the registrations as they are.
  if (FExpected == rkCreateSession) return;
  // A bind or list is still unanswered and only one request can be tracked, so ReceiveResponse
  // sends the new bind once that is done.
  if (FExpected != rkNone) {
    FBindAgain = true;
    return;
  }
  if (FSession.isEmpty())
    CreateSession();
  else
    BindShortcuts();
}

bool TPortalHotkeys::FindPortal() {
  if (!FConnection.isConnected()) return false;
  const QDBusReply<QString> Owner =
      FConnection.interface()->serviceOwner(QLatin1String(PortalServiceName));
  if (!Owner.isValid() || Owner.value().isEmpty()) return false;
  // The owner's unique name is kept, since the subscriptions and the sender check in FromPortal
  // both rely on it.
  FPortalOwner = Owner.value();
  FSignalsConnected =
      FConnection.connect(FPortalOwner, QLatin1String(PortalObjectPath),
                          QLatin1String(ShortcutsInterface), QStringLiteral("Activated"), this,
                          SLOT(ReceiveActivated(QDBusMessage))) &&
      FConnection.connect(FPortalOwner, QLatin1String(PortalObjectPath),
                          QLatin1String(ShortcutsInterface), QStringLiteral("Deactivated"), this,
                          SLOT(ReceiveDeactivated(QDBusMessage))) &&
      FConnection.connect(FPortalOwner, QLatin1String(PortalObjectPath),
                          QLatin1String(ShortcutsInterface), QStringLiteral("ShortcutsChanged"),
                          this, SLOT(ReceiveShortcutsChanged(QDBusMessage)));
  return FSignalsConnected;
}

void TPortalHotkeys::CreateSession() {
  if (!FindPortal()) {
    SetState(hsUnavailable);
    Notify();
    return;
  }
  // The first token names the Request object that will answer, the second the session. The session
  // path itself is read from the answer and not built here.
  const QString Token = NextPortalToken();
  QDBusMessage Call = PortalCall("CreateSession");
  Call << QVariantMap{{QStringLiteral("handle_token"), Token},
                      {QStringLiteral("session_handle_token"), NextPortalToken()}};
  SendRequest(rkCreateSession, Token, Call);
}

void TPortalHotkeys::BindShortcuts() {
  // The list below is built from the current registrations, so it covers any bind put off until
  // now.
  FBindAgain = false;
  TPortalShortcutList List;
  for (const auto& [Id, Combination] : FRegistered) {
    for (const TDesktopShortcut& Shortcut : FShortcuts) {
      if (Shortcut.Id != Id) continue;
      QVariantMap Options{{QStringLiteral("description"), Shortcut.Description}};
      const QString Trigger = PortalTriggerOf(Combination);
      // A combination without a keysym is left to the desktop to choose.
      if (!Trigger.isEmpty()) Options.insert(QStringLiteral("preferred_trigger"), Trigger);
      List.append({Shortcut.Name, Options});
    }
  }
  // Everything may have been unregistered while the session was being created. The session then
  // stays open, and a later registration binds in it directly.
  if (List.isEmpty()) return;
  const QString Token = NextPortalToken();
  QDBusMessage Call = PortalCall("BindShortcuts");
  Call << QVariant::fromValue(QDBusObjectPath(FSession)) << QVariant::fromValue(List)
       << QString()  // no parent window: the desktop places its dialog itself
       << QVariantMap{{QStringLiteral("handle_token"), Token}};
  SendRequest(rkBind, Token, Call);
}

void TPortalHotkeys::ListShortcuts() {
  const QString Token = NextPortalToken();
  QDBusMessage Call = PortalCall("ListShortcuts");
  Call << QVariant::fromValue(QDBusObjectPath(FSession))
       << QVariantMap{{QStringLiteral("handle_token"), Token}};
  SendRequest(rkList, Token, Call);
}

void TPortalHotkeys::SendRequest(TRequestKind AKind, const QString& AToken,
                                 const QDBusMessage& ACall) {
  // Subscribed before the call goes out, or a quick answer would be missed.
  Expect(AKind, PortalRequestPath(FConnection.baseService(), AToken));
  // The serial tells this call from a later one of the same kind, which FExpected alone cannot do
  // when one bind follows another.
  const unsigned Serial = ++FRequestSerial;
  auto* Watcher = new QDBusPendingCallWatcher(FConnection.asyncCall(ACall), this);
  connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this, Watcher, AKind, Serial] {
    Watcher->deleteLater();
    // Answered (or overtaken) already.
    if (Serial != FRequestSerial || FExpected != AKind) return;
    const QDBusPendingReply<QDBusObjectPath> Reply = *Watcher;
    // Only the method call itself failed here; the user's decision arrives separately as a
    // Response signal.
    if (Reply.isError()) {
      StopExpecting();
      // A portal without global shortcuts fails the first call.
      SetState(AKind == rkCreateSession ? hsUnavailable : hsRefused);
      Notify();
      return;
    }
    // An older portal may answer on a path of its own choosing.
    if (Reply.value().path() != FExpectedPath) Expect(AKind, Reply.value().path());
  });
}

// Keeps at most one Response subscription. The old one must go first, because StopExpecting needs
// the old path to disconnect it.
void TPortalHotkeys::Expect(TRequestKind AKind, const QString& APath) {
  StopExpecting();
  FConnection.connect(FPortalOwner, APath, QLatin1String(PortalRequestInterface),
                      QStringLiteral("Response"), this, SLOT(ReceiveResponse(QDBusMessage)));
  FExpected = AKind;
  FExpectedPath = APath;
}

void TPortalHotkeys::StopExpecting() {
  if (FExpected != rkNone)
    FConnection.disconnect(FPortalOwner, FExpectedPath, QLatin1String(PortalRequestInterface),
                           QStringLiteral("Response"), this, SLOT(ReceiveResponse(QDBusMessage)));
  FExpected = rkNone;
  FExpectedPath.clear();
}

// Signals carry the sender's unique name, so this comparison fails for every other client on the
// bus, and for all messages until FindPortal has stored an owner.
bool TPortalHotkeys::FromPortal(const QDBusMessage& AMessage) const {
  return !FPortalOwner.isEmpty() && AMessage.service() == FPortalOwner;
}

void TPortalHotkeys::ReceiveResponse(const QDBusMessage& AMessage) {
  // The signature check also guarantees that the two arguments read below exist and have the
  // expected types.
  if (!FromPortal(AMessage) || FExpected == rkNone || AMessage.path() != FExpectedPath ||
      AMessage.signature() != QLatin1String("ua{sv}"))
    return;
  // Copied because StopExpecting resets it. Ending the wait before the switch leaves the slot free
  // for the follow-up request that a case may send.
  const TRequestKind Kind = FExpected;
  StopExpecting();
  const uint Code = AMessage.arguments().at(0).toUInt();
  const QVariantMap Results = MapIn(AMessage.arguments().at(1));
  // Any code but zero ends in the refused state, whichever request it answers, and Register and
  // Bind do nothing more from then on.
  if (Code != 0) {
    // 1: the user said no; 2: the desktop ended the request.
    SetState(hsRefused);
    Notify();
    return;
  }
  switch (Kind) {
    case rkCreateSession:
      FSession = SessionPathIn(Results.value(QStringLiteral("session_handle")));
      if (FSession.isEmpty()) {
        SetState(hsRefused);
        Notify();
        return;
      }
      // No notification yet: the state changes only when the bind is answered.
      BindShortcuts();
      return;
    case rkBind:
      // Set before the triggers are known. If they have to be listed first, listeners are notified
      // twice: now, and again when the list arrives.
      SetState(hsBound);
      if (Results.contains(QStringLiteral("shortcuts")))
        TakeTriggers(Results.value(QStringLiteral("shortcuts")));
      else
        ListShortcuts();  // the triggers come with its answer
      break;
    case rkList:
      TakeTriggers(Results.value(QStringLiteral("shortcuts")));
      break;
    case rkNone:
      return;
  }
  Notify();
  // If the bind case has just sent a list request, FExpected is rkList, so the repeated bind waits
  // for that answer and goes out from here then.
  if (FBindAgain && FExpected == rkNone) BindShortcuts();
}

void TPortalHotkeys::ReceiveActivated(const QDBusMessage& AMessage) {
  // The signature stands for session path, shortcut name, timestamp and options, so arguments 0
  // and 1 can be read without further checks.
  if (!FromPortal(AMessage) || AMessage.signature() != QLatin1String("osta{sv}")) return;
  const QList<QVariant> Arguments = AMessage.arguments();
  if (FSession.isEmpty() || Arguments.at(0).value<QDBusObjectPath>().path() != FSession) return;
  const TDesktopShortcut* Shortcut = ShortcutNamed(Arguments.at(1).toString());
  // The desktop may still hold a binding that was unregistered here, so FRegistered decides
  // whether it fires.
  if (!Shortcut || !FRegistered.count(Shortcut->Id)) return;
  if (OnHotkey) OnHotkey(Shortcut->Id);
}

void TPortalHotkeys::ReceiveDeactivated(const QDBusMessage& AMessage) {
  // Passes the same checks as a press, so the release of a shortcut unregistered while held is not
  // reported.
  if (!FromPortal(AMessage) || AMessage.signature() != QLatin1String("osta{sv}")) return;
  const QList<QVariant> Arguments = AMessage.arguments();
  if (FSession.isEmpty() || Arguments.at(0).value<QDBusObjectPath>().path() != FSession) return;
  const TDesktopShortcut* Shortcut = ShortcutNamed(Arguments.at(1).toString());
  if (!Shortcut || !FRegistered.count(Shortcut->Id)) return;
  if (OnHotkeyReleased) OnHotkeyReleased(Shortcut->Id);
}

// Comes unasked when the desktop changes the bindings, so it touches neither FExpected nor the
// state, only the triggers.
void TPortalHotkeys::ReceiveShortcutsChanged(const QDBusMessage& AMessage) {
  if (!FromPortal(AMessage) || AMessage.signature() != QLatin1String("oa(sa{sv})")) return;
  const QList<QVariant> Arguments = AMessage.arguments();
  if (FSession.isEmpty() || Arguments.at(0).value<QDBusObjectPath>().path() != FSession) return;
  TakeTriggers(Arguments.at(1));
  Notify();
}

void TPortalHotkeys::TakeTriggers(const QVariant& AShortcuts) {
  // Each answer lists every shortcut of the session.
  FTriggers.clear();
  // Names not in FShortcuts are skipped. An entry without a description is stored as an empty
  // string, which AssignedTrigger returns just as it does for an unknown id.
  for (const TPortalShortcutEntry& Entry : PortalShortcutsIn(AShortcuts))
    if (const TDesktopShortcut* Shortcut = ShortcutNamed(Entry.Id))
      FTriggers[Shortcut->Id] = Entry.Options.value(QStringLiteral("trigger_description")).toString();
}

// The pointer leads into FShortcuts, which is filled at construction and not changed afterwards.
// With duplicate names the first wins.
const TDesktopShortcut* TPortalHotkeys::ShortcutNamed(const QString& AName) const {
  for (const TDesktopShortcut& Shortcut : FShortcuts)
    if (Shortcut.Name == AName) return &Shortcut;
  return nullptr;
}

// Does not notify by itself, so that callers can update the triggers first and listeners see both
// together.
void TPortalHotkeys::SetState(TState AState) { FState = AState; }

void TPortalHotkeys::Notify() {
  if (OnHotkeyStatusChanged) OnHotkeyStatusChanged();
}
