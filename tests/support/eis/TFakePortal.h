#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

enum class TPortalConsent : std::uint8_t { pcGrant, pcRefuse };
// What Start does with a restore token it does not know: the usual dialog
// (as xdg-desktop-portal does), or a refusal of the portal's own.
enum class TTokenRefusal : std::uint8_t { trAsks, trFails, trNoDevices };

struct TFakePortalConfig {
  bool RemoteDesktop = true;  // false: an older portal without the interface
  uint Version = 2;
  uint AvailableDeviceTypes = 3;  // keyboard | pointer
  TPortalConsent Consent = TPortalConsent::pcGrant;
  TTokenRefusal TokenRefusal = TTokenRefusal::trAsks;
  // The dialog stays open until AnswerDialog, or until the caller closes its
  // request (Request.Close) or session.
  bool HoldDialog = false;
  // Start hands out a restore token for persistent sessions.
  bool IssuesTokens = true;
  // A portal may answer before its method returns; subscribing late misses it.
  bool RespondBeforeReply = true;
  // Another peer on the bus sends a granting Response just before Start's own.
  bool ImpostorBeforeStart = false;
};

// A call the portal took: its method, caller, and each option with its
// D-Bus signature ("u", "s"...).
struct TPortalCall {
  QString Method;
  QString Sender;
  QVariantMap Options;
  QMap<QString, QString> OptionTypes;
};

// A fake org.freedesktop.portal.Desktop with the RemoteDesktop interface, on
// a bus of the test's own. Start stands for the consent dialog: it grants or
// refuses as configured, issues restore tokens (each good for one later
// session) and lets a session in without a dialog when given the current one.
// ConnectToEIS hands over a socket from AConnectEis. Lives on the thread
// that made it; the getters may be used from any thread.
class TFakePortal : public QDBusVirtualObject {
  Q_OBJECT
 public:
  TFakePortal(const QString& ABusAddress, TFakePortalConfig AConfig,
              std::function<int()> AConnectEis);
  ~TFakePortal() override;

  bool handleMessage(const QDBusMessage& AMessage, const QDBusConnection& AConnection) override;
  QString introspect(const QString& APath) const override;

  void SetConfig(const TFakePortalConfig& AConfig);
  // The desktop ends every open session (Session.Closed).
  void CloseSessions();
  // Someone else on the bus sends Closed for every open session.
  void ImpostorCloseSessions();
  // The user answers the dialog held open (HoldDialog); false when none is.
  bool AnswerDialog(TPortalConsent AConsent);

  std::vector<TPortalCall> Calls() const;
  int Dialogs() const;  // consent dialogs shown
  int OpenSessions() const;
  int ClosedByClient() const;  // Session.Close calls
  bool DialogOpen() const;     // a held dialog waits for its answer
  int ClosedDialogs() const;   // held dialogs the caller closed (Request.Close)
  QString CurrentToken() const;
  void SetCurrentToken(const QString& AToken);
  QString UniqueName() const { return FBus.baseService(); }

 private:
  struct TSession {
    QString Path;
    QString Owner;
    QString RestoreToken;
    uint PersistMode = 0;
    uint Types = 0;  // device types selected
    bool Selected = false;
    bool Started = false;
  };
  struct THeldDialog {
    QString Request;  // the Request's path
    QString Session;
    QString Owner;
  };
  void Handle(const QDBusMessage& AMessage);
  QVariantMap Grant(TSession& ASession);
  void HandlePortal(const QDBusMessage& AMessage);
  void Respond(const QDBusMessage& ACall, const QString& AToken, uint AResponse,
               const QVariantMap& AResults);
  void Refuse(const QDBusMessage& ACall, const QString& AWhy);
  bool Options(const QDBusMessage& ACall, int AIndex, TPortalCall& ARecord);
  QString ObjectPath(const QString& AKind, const QString& ASender, const QString& AToken) const;
  void SendSignal(QDBusConnection& ABus, const QString& APath, const char* AInterface,
                  const char* AName, const QList<QVariant>& AArgs);
  TSession* Session(const QDBusMessage& ACall, const QVariant& APath);

  QDBusConnection FBus;
  QDBusConnection FImpostor;
  std::function<int()> FConnectEis;
  mutable std::mutex FLock;
  TFakePortalConfig FConfig;
  std::vector<TPortalCall> FCalls;
  std::vector<TSession> FSessions;
  QString FCurrentToken;
  int FTokens = 0;
  int FDialogs = 0;
  int FClosedByClient = 0;
  std::optional<THeldDialog> FHeld;
  int FClosedDialogs = 0;
};
