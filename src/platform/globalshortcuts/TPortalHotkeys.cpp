/*
 * Carries the hotkeys through a chain of portal calls in which an answer starts the next step.
 * Register stores a combination and queues Bind; Bind creates the session on first use, whose
 * answer binds the shortcuts, and a bind answer without a list asks for it. FExpected allows one
 * request at a time, and FBindAgain notes changes made while one is out. The states hsRefused and
 * hsUnavailable are final. Activations are checked against the portal's owner, the session and the
 * registered hotkeys before a handler is called.
 */
#include "platform/globalshortcuts/TPortalHotkeys.h"

#include <QDBusObjectPath>
#include <QDBusReply>
#include <utility>

#include "platform/globalshortcuts/PortalShortcutList.h"
#include "platform/globalshortcuts/PortalTrigger.h"
#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalProbe.h"
#include "platform/portal/TPortalOptions.h"
#include "platform/portal/TPortalRequest.h"

TPortalHotkeys::TPortalHotkeys(const QDBusConnection& AConnection,
                               std::vector<TDesktopShortcut> AShortcuts)
    : FConnection(AConnection), FShortcuts(std::move(AShortcuts)) {
  // D-Bus must know the list type before BindShortcuts sends one.
  RegisterPortalShortcutTypes();
}

TPortalHotkeys::~TPortalHotkeys() {
  // The request first: its dialog goes before the session it belongs to.
  delete FRequest;
  if (FSignalsConnected) ConnectSignals(false);
  // The desktop forgets the bindings of a closed session until the next run.
  if (!FSession.isEmpty())
    FConnection.send(QDBusMessage::createMethodCall(
        FPortalOwner, FSession, QLatin1String(PortalSessionInterface), QStringLiteral("Close")));
}

bool TPortalHotkeys::Register(int AId, const TKeyCombination& ACombination) {
  bool Known = false;
  // An id outside the table has no name or description to bind with, and in a final state no bind
  // would go out; the caller gets false for both.
  for (const TDesktopShortcut& Shortcut : FShortcuts) Known = Known || Shortcut.Id == AId;
  if (!Known || FState == hsRefused || FState == hsUnavailable) return false;
  // A second Register for the same id replaces its combination and causes another bind.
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
  if (FBindScheduled) return;
  FBindScheduled = true;
  // Three Register calls in a row queue one Bind. The call is tied to this object, so Qt drops it
  // if the object is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        FBindScheduled = false;
        Bind();
      },
      Qt::QueuedConnection);
}

void TPortalHotkeys::Bind() {
  if (FState == hsRefused || FState == hsUnavailable) return;
  // The bind that follows the session takes the registrations as they are.
  if (FExpected == rkCreateSession) return;
  if (FExpected != rkNone) {
    // The request out was built from the earlier registrations; Answered binds again once it is
    // done.
    FBindAgain = true;
    return;
  }
  if (FSession.isEmpty())
    CreateSession();
  else
    BindShortcuts();
}

bool TPortalHotkeys::FindPortal() {
  // A signal's message carries the sender's unique name, so that is the name to keep for
  // FromPortal to compare.
  FPortalOwner = PortalOwner(FConnection);
  if (FPortalOwner.isEmpty()) return false;
  FSignalsConnected = ConnectSignals(true);
  return FSignalsConnected;
}

bool TPortalHotkeys::ConnectSignals(bool AOn) {
  // Qt looks these slots up by their text at run time, so they must match the declarations in the
  // class.
  static const std::pair<const char*, const char*> Signals[] = {
      {"Activated", SLOT(ReceiveActivated(QDBusMessage))},
      {"Deactivated", SLOT(ReceiveDeactivated(QDBusMessage))},
      {"ShortcutsChanged", SLOT(ReceiveShortcutsChanged(QDBusMessage))}};
  // After a failed connect the remaining ones are skipped, as the result is settled; the
  // disconnects all run.
  bool All = true;
  for (const auto& [Name, Slot] : Signals) {
    const QString Interface = QLatin1String(PortalGlobalShortcutsInterface);
    const QString Object = QLatin1String(PortalObject);
    if (AOn)
      All = All &&
            FConnection.connect(FPortalOwner, Object, Interface, QLatin1String(Name), this, Slot);
    else
      FConnection.disconnect(FPortalOwner, Object, Interface, QLatin1String(Name), this, Slot);
  }
  return All;
}

void TPortalHotkeys::CreateSession() {
  // The signals are connected before the session is asked for, so that none sent after the bind is
  // missed.
  if (!FindPortal()) {
    SetState(hsUnavailable);
    Notify();
    return;
  }
  SendRequest(rkCreateSession, "CreateSession", {},
              TPortalOptions().Set(QStringLiteral("session_handle_token"), NewPortalToken()));
}

void TPortalHotkeys::BindShortcuts() {
  // Cleared here because the list below takes the registrations as they stand now.
  FBindAgain = false;
  TPortalShortcutList List;
  for (const auto& [Id, Combination] : FRegistered) {
    for (const TDesktopShortcut& Shortcut : FShortcuts) {
      if (Shortcut.Id != Id) continue;
      TPortalOptions Options;
      Options.Set(QStringLiteral("description"), Shortcut.Description);
      const QString Trigger = PortalTriggerOf(Combination);
      // A combination without a keysym is left to the desktop to choose.
      if (!Trigger.isEmpty()) Options.Set(QStringLiteral("preferred_trigger"), Trigger);
      // The portal knows a shortcut by Name, not by its number; ShortcutNamed leads back from the
      // name in answers and signals.
      List.append({Shortcut.Name, Options.Map()});
    }
  }
  // With no registration left nothing is sent, the state stays and no one is notified.
  if (List.isEmpty()) return;
  SendRequest(rkBind, "BindShortcuts",
              {QVariant::fromValue(QDBusObjectPath(FSession)), QVariant::fromValue(List),
               QString()},  // no parent window: the desktop places its dialog itself
              {});
}

void TPortalHotkeys::ListShortcuts() {
  SendRequest(rkList, "ListShortcuts", {QVariant::fromValue(QDBusObjectPath(FSession))}, {});
}

void TPortalHotkeys::SendRequest(TRequestKind AKind, const char* AMethod,
                                 const QList<QVariant>& AArgs, const TPortalOptions& AOptions) {
  // The next request is often sent from within the old one's callback, so the old one must not be
  // deleted on the spot.
  if (FRequest) FRequest->deleteLater();
  // Set before Send, so that a failure reported from within Send could reset it and have that
  // last.
  FExpected = AKind;
  FRequest = new TPortalRequest(FConnection, FPortalOwner, this);
  // The callbacks capture this object; the request is its child and is deleted in its destructor,
  // so they do not outlive it.
  FRequest->Send(
      PortalGlobalShortcutsInterface, QLatin1String(AMethod), AArgs, AOptions.Map(),
      [this, AKind](uint ACode, const QVariantMap& AResults) { Answered(AKind, ACode, AResults); },
      [this, AKind](TPortalCallFailure, const QString&) {
        FExpected = rkNone;
        // A portal without global shortcuts fails the first call.
        SetState(AKind == rkCreateSession ? hsUnavailable : hsRefused);
        Notify();
      });
}

bool TPortalHotkeys::FromPortal(const QDBusMessage& AMessage) const {
  return !FPortalOwner.isEmpty() && AMessage.service() == FPortalOwner;
}

void TPortalHotkeys::Answered(TRequestKind AKind, uint ACode, const QVariantMap& AResults) {
  // Cleared first, so that the end of this method can tell whether a step below sent a new
  // request.
  FExpected = rkNone;
  if (ACode != 0) {
    // 1: the user said no; 2: the desktop ended the request.
    SetState(hsRefused);
    Notify();
    return;
  }
  switch (AKind) {
    case rkCreateSession:
      FSession = PortalHandleIn(AResults.value(QStringLiteral("session_handle")));
      if (FSession.isEmpty()) {
        SetState(hsRefused);
        Notify();
        return;
      }
      // No notification yet: the state stays hsPending until the bind is answered.
      BindShortcuts();
      return;
    case rkBind:
      SetState(hsBound);
      if (AResults.contains(QStringLiteral("shortcuts")))
        TakeTriggers(AResults.value(QStringLiteral("shortcuts")));
      else
        ListShortcuts();  // the triggers come with its answer
      break;
    case rkList:
      TakeTriggers(AResults.value(QStringLiteral("shortcuts")));
      break;
    case rkNone:
      return;
  }
  Notify();
  // When the bind went on to ListShortcuts, FExpected is rkList and the repeated bind waits for
  // that answer.
  if (FBindAgain && FExpected == rkNone) BindShortcuts();
}

const TDesktopShortcut* TPortalHotkeys::RegisteredShortcutIn(const QDBusMessage& AMessage) const {
  // The signature check also makes sure that the arguments read below are there.
  if (!FromPortal(AMessage) || AMessage.signature() != QLatin1String("osta{sv}")) return nullptr;
  const QList<QVariant> Arguments = AMessage.arguments();
  if (FSession.isEmpty() || Arguments.at(0).value<QDBusObjectPath>().path() != FSession)
    return nullptr;
  const TDesktopShortcut* Shortcut = ShortcutNamed(Arguments.at(1).toString());
  // An unregistered shortcut stays bound on the desktop, so its signals still arrive and are
  // dropped here.
  return Shortcut && FRegistered.count(Shortcut->Id) ? Shortcut : nullptr;
}

void TPortalHotkeys::ReceiveActivated(const QDBusMessage& AMessage) {
  const TDesktopShortcut* Shortcut = RegisteredShortcutIn(AMessage);
  if (Shortcut && OnHotkey) OnHotkey(Shortcut->Id);
}

void TPortalHotkeys::ReceiveDeactivated(const QDBusMessage& AMessage) {
  const TDesktopShortcut* Shortcut = RegisteredShortcutIn(AMessage);
  if (Shortcut && OnHotkeyReleased) OnHotkeyReleased(Shortcut->Id);
}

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
  // Names outside the table are passed over. An entry without a trigger_description gives an empty
  // text.
  for (const TPortalShortcutEntry& Entry : PortalShortcutsIn(AShortcuts))
    if (const TDesktopShortcut* Shortcut = ShortcutNamed(Entry.Id))
      FTriggers[Shortcut->Id] =
          Entry.Options.value(QStringLiteral("trigger_description")).toString();
}

// The pointer leads into FShortcuts, which is not changed after construction, so it holds as long
// as this object.
const TDesktopShortcut* TPortalHotkeys::ShortcutNamed(const QString& AName) const {
  for (const TDesktopShortcut& Shortcut : FShortcuts)
    if (Shortcut.Name == AName) return &Shortcut;
  return nullptr;
}

void TPortalHotkeys::SetState(TState AState) { FState = AState; }

void TPortalHotkeys::Notify() {
  if (OnHotkeyStatusChanged) OnHotkeyStatusChanged();
}
