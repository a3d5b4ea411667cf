#include "platform/eis/TRemoteDesktopPortal.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

#include "platform/eis/TPortalNames.h"
#include "platform/eis/TPortalProbe.h"
#include "platform/eis/TPortalRequest.h"

namespace {

// Device types and persist modes of the RemoteDesktop interface.
constexpr uint DeviceKeyboard = 1;
constexpr uint DevicePointer = 2;
constexpr uint PersistUntilRevoked = 2;

// Portal responses: 0 success, 1 cancelled by the user, 2 ended otherwise.
constexpr uint ResponseSuccess = 0;
constexpr uint ResponseCancelled = 1;

QString ErrorText(const QDBusMessage& AReply) {
  return AReply.errorMessage().isEmpty() ? AReply.errorName() : AReply.errorMessage();
}

}  // namespace

TRemoteDesktopPortal::TRemoteDesktopPortal(const QDBusConnection& ABus, QObject* AParent)
    : QObject(AParent), FBus(ABus) {}

TRemoteDesktopPortal::~TRemoteDesktopPortal() { Close(); }

void TRemoteDesktopPortal::Open(const QString& ARestoreToken, TOpened ADone) {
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
  Owner << QString(PortalService);
  Call(Owner, [this](const QDBusMessage& AReply) { NameOwnerKnown(AReply); });
}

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
  if (AReply.type() != QDBusMessage::ReplyMessage || AReply.signature() != "s" ||
      !AReply.arguments().at(0).toString().startsWith(':')) {
    Fail(TInputFailure::ifUnavailable,
         QStringLiteral("The desktop offers no portal for remote input."));
    return;
  }
  FPortal = AReply.arguments().at(0).toString();
  QDBusMessage Get = QDBusMessage::createMethodCall(FPortal, PortalObject,
                                                    "org.freedesktop.DBus.Properties", "Get");
  Get << QString(RemoteDesktopInterface) << QStringLiteral("version");
  Call(Get, [this](const QDBusMessage& AReply) { VersionKnown(AReply); });
}

void TRemoteDesktopPortal::VersionKnown(const QDBusMessage& AReply) {
  uint Version = 0;
  if (!RemoteDesktopVersion(AReply, Version)) {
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
  QDBusMessage Get = QDBusMessage::createMethodCall(FPortal, PortalObject,
                                                    "org.freedesktop.DBus.Properties", "Get");
  Get << QString(RemoteDesktopInterface) << QStringLiteral("AvailableDeviceTypes");
  Call(Get, [this](const QDBusMessage& AReply) { DeviceTypesKnown(AReply); });
}

void TRemoteDesktopPortal::DeviceTypesKnown(const QDBusMessage& AReply) {
  // The keyboard only where it is offered, so that a portal with a pointer
  // alone is not asked for more than it has; older portals leave the
  // property out and are asked for both.
  FDeviceTypes = DevicePointer | DeviceKeyboard;
  if (AReply.type() == QDBusMessage::ReplyMessage && AReply.signature() == "v") {
    const QVariant Types = AReply.arguments().at(0).value<QDBusVariant>().variant();
    if (Types.typeId() == QMetaType::UInt) FDeviceTypes = DevicePointer | (Types.toUInt() & DeviceKeyboard);
  }
  CreateSession();
}

void TRemoteDesktopPortal::Ask(const QString& AMethod, const QList<QVariant>& AArgs,
                               QVariantMap AOptions, TAnswered AAnswered) {
  const QString Token = TPortalRequest::NewToken();
  AOptions.insert("handle_token", Token);
  if (FRequest) FRequest->deleteLater();
  // Subscribed before the call goes out: the answer may beat the reply.
  FRequest = new TPortalRequest(
      FBus, FPortal, Token,
      [this, Gen = FGeneration, AAnswered = std::move(AAnswered)](uint AResponse,
                                                                  const QVariantMap& AResults) {
        if (Gen == FGeneration) AAnswered(AResponse, AResults);
      },
      this);
  QDBusMessage Message =
      QDBusMessage::createMethodCall(FPortal, PortalObject, RemoteDesktopInterface, AMethod);
  QList<QVariant> Args = AArgs;
  Args << AOptions;
  Message.setArguments(Args);
  Call(Message, [this, AMethod, Request = FRequest](const QDBusMessage& AReply) {
    if (!Request || Request != FRequest || Request->IsAnswered()) return;
    if (AReply.type() != QDBusMessage::ReplyMessage) {
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop's remote desktop portal failed (%1): %2")
               .arg(AMethod, ErrorText(AReply)));
      return;
    }
    if (AReply.signature() != "o" ||
        !Request->Follow(AReply.arguments().at(0).value<QDBusObjectPath>().path()))
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop's remote desktop portal gave a malformed answer (%1).")
               .arg(AMethod));
  });
}

void TRemoteDesktopPortal::CreateSession() {
  const QString SessionToken = TPortalRequest::NewToken();
  // Watched from the start: a session can end before we learn its handle.
  FSession = TPortalRequest::PortalObjectPath(FBus, "session", SessionToken);
  WatchSession(FSession, true);
  QVariantMap Options;
  Options.insert("session_handle_token", SessionToken);
  Ask("CreateSession", {}, Options, [this](uint AResponse, const QVariantMap& AResults) {
    if (AResponse != ResponseSuccess) {
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop did not open a remote desktop session."));
      return;
    }
    // A string in the portal's documentation; an object path in some versions.
    const QVariant Handle = AResults.value("session_handle");
    QString Path;
    if (Handle.typeId() == QMetaType::QString)
      Path = Handle.toString();
    else if (Handle.userType() == qMetaTypeId<QDBusObjectPath>())
      Path = Handle.value<QDBusObjectPath>().path();
    if (!Path.startsWith(QLatin1String(PortalObject) + "/session/") ||
        QDBusObjectPath(Path).path().isEmpty()) {
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop's remote desktop portal gave a malformed session."));
      return;
    }
    if (Path != FSession) {
      WatchSession(FSession, false);
      FSession = Path;
      WatchSession(FSession, true);
    }
    SelectDevices();
  });
}

void TRemoteDesktopPortal::SelectDevices() {
  QVariantMap Options;
  Options.insert("types", QVariant::fromValue(FDeviceTypes));
  Options.insert("persist_mode", QVariant::fromValue(PersistUntilRevoked));
  if (!FRestoreToken.isEmpty()) Options.insert("restore_token", FRestoreToken);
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
        const QVariant Devices = AResults.value("devices");
        if (Devices.typeId() != QMetaType::UInt || !(Devices.toUInt() & DevicePointer)) {
          Fail(TInputFailure::ifRefused,
               QStringLiteral("The desktop allowed no pointer for remote input."), true);
          return;
        }
        const QVariant Token = AResults.value("restore_token");
        if (Token.typeId() == QMetaType::QString) FNewToken = Token.toString();
        FStarted = true;
        ConnectToEis();
      });
}

void TRemoteDesktopPortal::ConnectToEis() {
  QDBusMessage Message =
      QDBusMessage::createMethodCall(FPortal, PortalObject, RemoteDesktopInterface, "ConnectToEIS");
  Message << QVariant::fromValue(QDBusObjectPath(FSession)) << QVariantMap();
  Call(Message, [this](const QDBusMessage& AReply) {
    if (AReply.type() != QDBusMessage::ReplyMessage || AReply.signature() != "h") {
      Fail(TInputFailure::ifUnavailable,
           QStringLiteral("The desktop did not hand over its input connection: %1")
               .arg(ErrorText(AReply)));
      return;
    }
    TPortalOutcome Outcome;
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
    FBus.connect(FPortal, APath, SessionInterface, "Closed", this,
                 SLOT(SessionClosed(QDBusMessage)));
  else
    FBus.disconnect(FPortal, APath, SessionInterface, "Closed", this,
                    SLOT(SessionClosed(QDBusMessage)));
}

void TRemoteDesktopPortal::SessionClosed(const QDBusMessage& AMessage) {
  if (FSession.isEmpty() || AMessage.service() != FPortal || AMessage.path() != FSession ||
      AMessage.interface() != SessionInterface || AMessage.member() != "Closed")
    return;
  WatchSession(FSession, false);
  FSession.clear();
  if (FDone) {
    Fail(TInputFailure::ifSessionClosed,
         QStringLiteral("The desktop ended the remote desktop session."));
    return;
  }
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
  TOpened Done = std::move(FDone);
  Close();
  if (Done) Done(std::move(Outcome));
}

void TRemoteDesktopPortal::Succeed(TPortalOutcome AOutcome) {
  TOpened Done = std::move(FDone);
  FDone = nullptr;
  if (FRequest) FRequest->deleteLater();
  FRequest = nullptr;
  if (Done) Done(std::move(AOutcome));
}

void TRemoteDesktopPortal::Forget() {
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
    WatchSession(FSession, false);
    QDBusMessage Close =
        QDBusMessage::createMethodCall(FPortal, FSession, SessionInterface, "Close");
    Close.setAutoStartService(false);
    FBus.send(Close);
    FSession.clear();
  }
  Forget();
}
