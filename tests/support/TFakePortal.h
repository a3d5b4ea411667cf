#pragma once
// A stand-in for the desktop's portal on a private bus: it owns
// org.freedesktop.portal.Desktop on a connection of its own and serves
// org.freedesktop.portal.GlobalShortcuts as the real one does (a Request
// path from the caller's unique name and handle_token, the answer as that
// Request's Response signal), with answers a test sets and a record of what
// it was asked. Its own marshalling, so a mistake in the program's cannot
// hide in both.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TFakePortalShortcut {
  QString Id;
  QVariantMap Options;
};
Q_DECLARE_METATYPE(TFakePortalShortcut)
QDBusArgument& operator<<(QDBusArgument& AArgument, const TFakePortalShortcut& AShortcut);
const QDBusArgument& operator>>(const QDBusArgument& AArgument, TFakePortalShortcut& AShortcut);

class TFakePortal : public QObject {
  Q_OBJECT
  // Qt answers property reads by this name only, whatever the registration says.
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
  Q_PROPERTY(uint version READ Version SCRIPTABLE true)

 public:
  // AServeShortcuts false: the name is owned, but nothing answers for
  // global shortcuts (an older portal).
  explicit TFakePortal(const QDBusConnection& AConnection, bool AServeShortcuts = true);
  ~TFakePortal() override;
  bool IsServing() const { return FServing; }
  QString UniqueName() const { return FConnection.baseService(); }
  uint Version() const { return 1; }

  // Answers to give: the Response codes (0 granted, 1 cancelled, 2 ended).
  uint CreateSessionCode = 0;
  uint BindCode = 0;
  // Whether the bind's answer lists the shortcuts (else ListShortcuts does).
  bool BindAnswersShortcuts = true;
  // trigger_description by shortcut id; ids missing here get none.
  QMap<QString, QString> Assigned;

  // What arrived.
  struct TCall {
    QString Method;
    QString Sender;
    QString Signature;  // of the whole call
    QVariantMap Options;
    QStringList OptionTypes;  // "key:signature" of each option, sorted
  };
  QList<TCall> Calls;
  QList<TFakePortalShortcut> Bound;  // the shortcuts of the last bind
  QString SessionPath;               // the session made, once made
  QStringList Errors;                // calls refused, and why

  // The signals a desktop emits, from this portal's connection; an
  // impostor sends ActivatedSignal() on a connection of its own.
  void EmitActivated(const QString& AId, const QString& ASession = QString());
  void EmitDeactivated(const QString& AId);
  void EmitShortcutsChanged(const QMap<QString, QString>& ATriggers);
  QDBusMessage ActivatedSignal(const QString& AId, const QString& ASession = QString()) const;

 public Q_SLOTS:
  Q_SCRIPTABLE QDBusObjectPath CreateSession(const QVariantMap& AOptions,
                                             const QDBusMessage& AMessage);
  Q_SCRIPTABLE QDBusObjectPath BindShortcuts(const QDBusObjectPath& ASession,
                                             const QList<TFakePortalShortcut>& AShortcuts,
                                             const QString& AParentWindow,
                                             const QVariantMap& AOptions,
                                             const QDBusMessage& AMessage);
  Q_SCRIPTABLE QDBusObjectPath ListShortcuts(const QDBusObjectPath& ASession,
                                             const QVariantMap& AOptions,
                                             const QDBusMessage& AMessage);

 private:
  // The Request path for the call, or empty after an error reply.
  QString Accept(const QString& AMethod, const QVariantMap& AOptions, const QDBusMessage& AMessage);
  void Respond(const QString& ARequest, uint ACode, const QVariantMap& AResults);
  QVariant AssignedShortcuts() const;

  QDBusConnection FConnection;
  bool FServing = false;
  bool FRegistered = false;
};
