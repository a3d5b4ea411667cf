/*
 * Opens a remote desktop session through the portal as a chain of asynchronous steps, each started
 * by the answer to the one before: name owner, version, device types, CreateSession,
 * SelectDevices, Start, ConnectToEIS. Plain method calls go through Call, and those answered by a
 * Response signal go through Ask. An attempt ends in Succeed, in Fail or, without a callback, in
 * Close. FGeneration ties pending answers to their attempt: Forget raises it, and answers that
 * carry an older number are dropped.
 */
#include "platform/eis/TRemoteDesktopPortal.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QTimer>

#include "platform/eis/RemoteDesktopProbe.h"
#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalProbe.h"
#include "platform/portal/TPortalOptions.h"
#include "platform/portal/TPortalRequest.h"

namespace {

// Device types and persist modes of the RemoteDesktop interface.
constexpr uint DeviceKeyboard = 1;
constexpr uint DevicePointer = 2;
constexpr uint PersistUntilRevoked = 2;

// Portal responses: 0 success, 1 cancelled by the user, 2 ended otherwise.
constexpr uint ResponseSuccess = 0;
constexpr uint ResponseCancelled = 1;

}  // namespace

TRemoteDesktopPortal::TRemoteDesktopPortal(const QDBusConnection& ABus, QObject* AParent)
    : QObject(AParent), FBus(ABus) {}

TRemoteDesktopPortal::~TRemoteDesktopPortal() { Close(); }

void TRemoteDesktopPortal::Open(const QString& ARestoreToken, TOpened ADone) {
  // Ends an earlier session or attempt, whose callback is then dropped without being called. It
  // has to come before the new FDone is stored, since Close clears that field.
  Close();
  FDone = std::move(ADone);
  FRestoreToken = ARestoreToken;
  FNewToken.clear();
  if (!FBus.isConnected()) {
    // Answers come from the event loop, never from inside Open.
    QTimer::singleShot(0, this, [this, Gen = FGeneration] {
      if (Gen == FGeneration)
        Fail(TInputFailure::ifUnavailable,
             QStringLiteral("There is no session bus to reach the desktop on."));
    });
    return;
  }
  // Everything after this goes to, and is only taken from, the name's owner now.
  QDBusMessage Owner = QDBusMessage::createMethodCall(
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner");
  Owner << QString::fromLatin1(PortalService);
  Call(Owner, [this](const QDBusMessage& AReply) { NameOwnerKnown(AReply); });
}

// Sends a message without blocking and hands the reply to AReplied, error replies included, so
// each handler must check the type itself. The watcher is a child of this object, and no reply is
// delivered once the object is gone.
void TRemoteDesktopPortal::Call(QDBusMessage AMessage, TReplied AReplied) {
  AMessage.setAutoStartService(false);
  auto* Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(AMessage), this);
  connect(Watcher, &QDBusPendingCallWatcher::finished, this,
          [this, Gen = FGeneration, AReplied = std::move(AReplied)](QDBusPendingCallWatcher* W) {
            W->deleteLater();
            if (Gen == FGeneration) AReplied(W->reply());
          });
}

void TRemoteDesktopPortal::NameOwnerKnown(const QDBusMessage& AReply) {
  // The signature test also makes sure that there is an argument to read. A unique name starts
  // with a colon, and SessionClosed later compares signal senders with it.
  if (AReply.type() != QDBusMessage::ReplyMessage || AReply.signature() != "s" ||
      !AReply.arguments().at(0).toString().startsWith(':')) {
    Fail(TInputFailure::ifUnavailable,
         QStringLiteral("The desktop offers no portal for remote input."));
    return;
  }
  FPortal = AReply.arguments().at(0).toString();
  Call(PortalPropertyCall(FPortal, PortalRemoteDesktopInterface, "version"),
       [this](const QDBusMessage& AReply) { VersionKnown(AReply); });
}

void TRemoteDesktopPortal::VersionKnown(const QDBusMessage& AReply) {
  uint Version = 0;
  if (!PropertyUInt(AReply, Version)) {
    Fail(TInputFailure::ifUnavailable,
         QStringLiteral("The desktop's portal has no remote desktop service."));
    return;
  }
  if (Version < MinRemoteDesktopVersion) {
    Fail(TInputFailure::ifUnavailable,
         QStringLiteral("The desktop's remote desktop portal (version %1) is too old to hand "
                        "over input; version %2 is needed.")
             .arg(Version)
             .arg(MinRemoteDesktopVersion));
    return;
  }
  Call(PortalPropertyCall(FPortal, PortalRemoteDesktopInterface, "AvailableDeviceTypes"),
       [this](const QDBusMessage& AReply) { DeviceTypesKnown(AReply); });
}

void TRemoteDesktopPortal::DeviceTypesKnown(const QDBusMessage& AReply) {
  // The keyboard only where it is offered, so that a portal with a pointer
  // alone is not asked for more than it has; older portals leave the
  // property out and are asked for both.
  FDeviceTypes = DevicePointer | DeviceKeyboard;
  uint Types = 0;
  // The pointer bit is set whatever the portal says: types of 7 give 2 | 1 = 3, while types of 6
  // give 2 and leave the keyboard out.
  if (PropertyUInt(AReply, Types)) FDeviceTypes = DevicePointer | (Types & DeviceKeyboard);
  CreateSession();
}

void TRemoteDesktopPortal::Ask(const QString& AMethod, const QList<QVariant>& AArgs,
                               const TPortalOptions& AOptions, TAnswered AAnswered) {
  // Ask is called from the answer callback of the previous request, so that request is deleted
  // later from the event loop and not while its callback may still be running.
  if (FRequest) FRequest->deleteLater();
  FRequest = new TPortalRequest(FBus, FPortal, this);
  FRequest->Send(
      PortalRemoteDesktopInterface, AMethod, AArgs, AOptions.Map(),
      [this, Gen = FGeneration, AAnswered = std::move(AAnswered)](uint AResponse,
                                                                  const QVariantMap& AResults) {
        if (Gen == FGeneration) AAnswered(AResponse, AResults);
      },
      [this, Gen = FGeneration, AMethod](TPortalCallFailure AFailure, const QString& AError) {
        // A failure that belongs to an earlier attempt must not end the current one.
        if (Gen != FGeneration) return;
        if (AFailure == TPortalCallFailure::pcfError)
          Fail(TInputFailure::ifUnavailable,
               QStringLiteral("The desktop's remote desktop portal failed (%1): %2")
                   .arg(AMethod, AError));
        else
          Fail(TInputFailure::ifUnavailable,
               QStringLiteral("The desktop's remote desktop portal gave a malformed answer (%1).")
                   .arg(AMethod));
      });
}

void TRemoteDesktopPortal::CreateSession() {
  const QString SessionToken = NewPortalToken();
  // Watched from the start: a session can end before we learn its handle.
  FSession = PortalObjectPath(FBus.baseService(), QStringLiteral("session"), SessionToken);
  WatchSession(FSession, true);
  TPortalOptions Options;
  Options.Set(QStringLiteral("session_handle_token"), SessionToken);
  Ask("CreateSession", {}, Options, [this](uint AResponse, const QVariantMap& AResults) {
    if (AResponse != ResponseSuccess) {
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop did not open a remote desktop session."));
      return;
    }
    const QString Path = PortalHandleIn(AResults.value(QStringLiteral("session_handle")));
    // The handle must lie under the portal's session path. QDBusObjectPath empties a string that
    // is not a valid object path, which catches the rest.
    if (!Path.startsWith(QLatin1String(PortalObject) + "/session/") ||
        QDBusObjectPath(Path).path().isEmpty()) {
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop's remote desktop portal gave a malformed session."));
      return;
    }
    // The portal chose a handle of its own, so the watch moves there; the old path must be
    // unwatched before FSession changes.
    if (Path != FSession) {
      WatchSession(FSession, false);
      FSession = Path;
      WatchSession(FSession, true);
    }
    SelectDevices();
  });
}

void TRemoteDesktopPortal::SelectDevices() {
  TPortalOptions Options;
  Options.Set(QStringLiteral("types"), FDeviceTypes)
      .Set(QStringLiteral("persist_mode"), PersistUntilRevoked);
  if (!FRestoreToken.isEmpty()) Options.Set(QStringLiteral("restore_token"), FRestoreToken);
  Ask("SelectDevices", {QVariant::fromValue(QDBusObjectPath(FSession))}, Options,
      [this](uint AResponse, const QVariantMap&) {
        if (AResponse != ResponseSuccess) {
          Fail(TInputFailure::ifUnavailable,
               QStringLiteral("The desktop does not offer a pointer for remote input."));
          return;
        }
        StartSession();
      });
}

void TRemoteDesktopPortal::StartSession() {
  Ask("Start", {QVariant::fromValue(QDBusObjectPath(FSession)), QString()}, {},
      [this](uint AResponse, const QVariantMap& AResults) {
        // Only a cancel counts as the user's own no and sets ByUser. Other endings of Start set
        // AtStart alone, which lets the receiver of the outcome tell them apart.
        if (AResponse == ResponseCancelled) {
          Fail(TInputFailure::ifRefused, QStringLiteral("Input was not allowed on this desktop."),
               true, true);
          return;
        }
        if (AResponse != ResponseSuccess) {
          Fail(TInputFailure::ifRefused,
               QStringLiteral("The desktop ended the request to allow input."), true);
          return;
        }
        const std::optional<uint> Devices = OptionOf<uint>(AResults, QStringLiteral("devices"));
        // What was granted can be less than what was asked for: devices of 1 have the keyboard
        // alone, and 1 & 2 is 0, so that is refused. A missing or mistyped value is refused too.
        if (!Devices || !(*Devices & DevicePointer)) {
          Fail(TInputFailure::ifRefused,
               QStringLiteral("The desktop allowed no pointer for remote input."), true);
          return;
        }
        if (const auto Token = OptionOf<QString>(AResults, QStringLiteral("restore_token")))
          FNewToken = *Token;
        FStarted = true;
        ConnectToEis();
      });
}

void TRemoteDesktopPortal::ConnectToEis() {
  QDBusMessage Message =
      QDBusMessage::createMethodCall(FPortal, QLatin1String(PortalObject),
                                     QLatin1String(PortalRemoteDesktopInterface), "ConnectToEIS");
  Message << QVariant::fromValue(QDBusObjectPath(FSession)) << QVariantMap();
  Call(Message, [this](const QDBusMessage& AReply) {
    // The signature "h" stands for a Unix file descriptor, which is how the input connection
    // arrives.
    if (AReply.type() != QDBusMessage::ReplyMessage || AReply.signature() != "h") {
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop did not hand over its input connection: %1")
               .arg(DBusErrorText(AReply)));
      return;
    }
    TPortalOutcome Outcome;
    // QDBusUnixFileDescriptor shares ownership of the descriptor among its copies, so it stays
    // open in the outcome after the reply is destroyed.
    Outcome.Eis = AReply.arguments().at(0).value<QDBusUnixFileDescriptor>();
    if (!Outcome.Eis.isValid()) {
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop handed over no input connection."));
      return;
    }
    Outcome.Ok = true;
    Outcome.RestoreToken = FNewToken;
    Succeed(std::move(Outcome));
  });
}

void TRemoteDesktopPortal::WatchSession(const QString& APath, bool AOn) {
  if (AOn)
    FBus.connect(FPortal, APath, PortalSessionInterface, "Closed", this,
                 SLOT(SessionClosed(QDBusMessage)));
  else
    FBus.disconnect(FPortal, APath, PortalSessionInterface, "Closed", this,
                    SLOT(SessionClosed(QDBusMessage)));
}

void TRemoteDesktopPortal::SessionClosed(const QDBusMessage& AMessage) {
  // The sender and path are checked again here, so a signal from another peer or for a former
  // session changes nothing.
  if (FSession.isEmpty() || AMessage.service() != FPortal || AMessage.path() != FSession ||
      AMessage.interface() != PortalSessionInterface || AMessage.member() != "Closed")
    return;
  WatchSession(FSession, false);
  // Cleared before Fail, whose call to Close would otherwise send a Close to a session that has
  // already ended.
  FSession.clear();
  // FDone is still set while Open has not answered, so the end of the session is reported as its
  // failure. After success it is empty, and OnClosed is told instead.
  if (FDone) {
    Fail(TInputFailure::ifSessionClosed,
         QStringLiteral("The desktop ended the remote desktop session."));
    return;
  }
  // The state is reset before OnClosed runs, so the handler can call Open without having its new
  // attempt wiped afterwards.
  Forget();
  if (OnClosed) OnClosed();
}

void TRemoteDesktopPortal::Fail(TInputFailure AFailure, const QString& AReason, bool AAtStart,
                                bool AByUser) {
  TPortalOutcome Outcome;
  Outcome.Failure = AFailure;
  Outcome.Reason = AReason;
  Outcome.AtStart = AAtStart;
  Outcome.ByUser = AByUser;
  // Taken out first, because Close clears FDone by way of Forget. The callback runs last, when the
  // failed attempt is fully taken down, so it may call Open again.
  TOpened Done = std::move(FDone);
  Close();
  if (Done) Done(std::move(Outcome));
}

void TRemoteDesktopPortal::Succeed(TPortalOutcome AOutcome) {
  TOpened Done = std::move(FDone);
  // A moved-from std::function has no specified content, and SessionClosed relies on FDone being
  // empty once Open has answered. The generation, FSession and FStarted stay as they are, since
  // the session lives on.
  FDone = nullptr;
  if (FRequest) FRequest->deleteLater();
  FRequest = nullptr;
  if (Done) Done(std::move(AOutcome));
}

void TRemoteDesktopPortal::Forget() {
  // Raising the number is what silences replies still under way; the calls themselves are not
  // cancelled. FSession is left alone, so callers must have dealt with it before.
  ++FGeneration;
  FStarted = false;
  FDone = nullptr;
  if (FRequest) FRequest->deleteLater();
  FRequest = nullptr;
}

void TRemoteDesktopPortal::Close() {
  // The request first: its dialog goes before the session it belongs to.
  if (FRequest) FRequest->Close();
  if (!FSession.isEmpty()) {
    // Unwatched before Close is sent, so that our own closing does not come back as a Closed
    // signal and reach OnClosed.
    WatchSession(FSession, false);
    QDBusMessage Close =
        QDBusMessage::createMethodCall(FPortal, FSession, PortalSessionInterface, "Close");
    Close.setAutoStartService(false);
    FBus.send(Close);
    FSession.clear();
  }
  Forget();
}
