#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "platform/TInputAccess.h"

class TPortalOptions;
class TPortalRequest;

struct TPortalOutcome {
  bool Ok = false;
  TInputFailure Failure = TInputFailure::ifUnavailable;
  QString Reason;
  bool AtStart = false;         // Start refused, or granted no pointer
  bool ByUser = false;          // Start cancelled: the user's own no in the consent dialog
  QDBusUnixFileDescriptor Eis;  // the compositor's EIS socket when Ok
  QString RestoreToken;         // for the next session, when the portal gave one
};

// A RemoteDesktop portal session for a pointer, and the keyboard where the
// portal offers one: CreateSession, SelectDevices
// (persistent, with a restore token when we have one), Start (the consent
// dialog) and ConnectToEIS. All calls are asynchronous; every answer is
// checked to come from the portal's unique name and to have the expected
// types.
class TRemoteDesktopPortal : public QObject {
  Q_OBJECT
 public:
  using TOpened = std::function<void(TPortalOutcome AOutcome)>;
  explicit TRemoteDesktopPortal(const QDBusConnection& ABus, QObject* AParent = nullptr);
  ~TRemoteDesktopPortal() override;
  TRemoteDesktopPortal(const TRemoteDesktopPortal&) = delete;
  TRemoteDesktopPortal& operator=(const TRemoteDesktopPortal&) = delete;

  // ADone runs once from the event loop, unless Close comes first. The
  // session stays open after success until Close or the portal ends it.
  void Open(const QString& ARestoreToken, TOpened ADone);
  // Ends the session (and any request still pending); no callback follows.
  void Close();
  bool IsOpen() const { return !FSession.isEmpty(); }
  // The desktop has allowed input in this session (Start succeeded), though
  // Open may not have answered yet.
  bool IsStarted() const { return FStarted; }
  // The portal ended an open session (Session.Closed).
  std::function<void()> OnClosed;

 private slots:
  void SessionClosed(const QDBusMessage& AMessage);

 private:
  using TReplied = std::function<void(const QDBusMessage& AReply)>;
  using TAnswered = std::function<void(uint AResponse, const QVariantMap& AResults)>;
  void Call(QDBusMessage AMessage, TReplied AReplied);
  void Ask(const QString& AMethod, const QList<QVariant>& AArgs, const TPortalOptions& AOptions,
           TAnswered AAnswered);
  void NameOwnerKnown(const QDBusMessage& AReply);
  void VersionKnown(const QDBusMessage& AReply);
  void DeviceTypesKnown(const QDBusMessage& AReply);
  void CreateSession();
  void SelectDevices();
  void StartSession();
  void ConnectToEis();
  void WatchSession(const QString& APath, bool AOn);
  void Fail(TInputFailure AFailure, const QString& AReason, bool AAtStart = false,
            bool AByUser = false);
  void Succeed(TPortalOutcome AOutcome);
  void Forget();

  QDBusConnection FBus;
  QString FPortal;        // the portal's unique name
  QString FSession;       // the session handle; empty when none
  QString FRestoreToken;  // sent with SelectDevices
  QString FNewToken;      // from Start
  bool FStarted = false;
  uint FDeviceTypes = 0;  // asked for in SelectDevices
  QPointer<TPortalRequest> FRequest;
  TOpened FDone;
  unsigned FGeneration = 0;
};
