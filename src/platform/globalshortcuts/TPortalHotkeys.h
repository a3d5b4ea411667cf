#pragma once
// Hotkeys as shortcuts of the desktop, through the GlobalShortcuts portal
// (KDE Plasma 5.27+, GNOME 48+): one session, the program's hotkeys bound
// in it by name with the stored combinations as preferred triggers, and the
// desktop's Activated signal as the press. Registration is asynchronous:
// Register accepts a hotkey of the table and the bind goes out from the
// event loop, all registrations of one pass in one BindShortcuts. What the
// desktop made of it is told through THotkeyStatus. Signals count only from
// the portal's unique name that this object talks to.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <map>
#include <vector>

#include "platform/TDesktopShortcut.h"
#include "platform/THotkeyStatus.h"
#include "platform/THotkeys.h"

class TPortalOptions;
class TPortalRequest;

class TPortalHotkeys : public QObject, public THotkeys, public THotkeyStatus {
  Q_OBJECT

 public:
  // AShortcuts: the hotkeys this backend can bind, by id.
  TPortalHotkeys(const QDBusConnection& AConnection, std::vector<TDesktopShortcut> AShortcuts);
  ~TPortalHotkeys() override;  // closes the session

  bool Register(int AId, const TKeyCombination& ACombination) override;
  bool Unregister(int AId) override;

  TState HotkeyState() const override { return FState; }
  QString AssignedTrigger(int AId) const override;
  // Deactivated follows each Activated.
  bool ReportsReleases() const override { return true; }

 private Q_SLOTS:
  void ReceiveActivated(const QDBusMessage& AMessage);
  void ReceiveDeactivated(const QDBusMessage& AMessage);
  void ReceiveShortcutsChanged(const QDBusMessage& AMessage);

 private:
  enum TRequestKind : std::uint8_t { rkNone, rkCreateSession, rkBind, rkList };

  void ScheduleBind();
  void Bind();
  bool FindPortal();
  // Connects (AOn) or disconnects the portal's shortcut signals; true when
  // all connected.
  bool ConnectSignals(bool AOn);
  void CreateSession();
  void BindShortcuts();
  void ListShortcuts();
  // Calls AMethod as a request, whose Response comes to Answered as AKind.
  void SendRequest(TRequestKind AKind, const char* AMethod, const QList<QVariant>& AArgs,
                   const TPortalOptions& AOptions);
  void Answered(TRequestKind AKind, uint ACode, const QVariantMap& AResults);
  void TakeTriggers(const QVariant& AShortcuts);
  void SetState(TState AState);
  void Notify();
  const TDesktopShortcut* ShortcutNamed(const QString& AName) const;
  // The registered shortcut an Activated or Deactivated of the portal for
  // this session names; null for any other message.
  const TDesktopShortcut* RegisteredShortcutIn(const QDBusMessage& AMessage) const;
  bool FromPortal(const QDBusMessage& AMessage) const;

  QDBusConnection FConnection;
  std::vector<TDesktopShortcut> FShortcuts;
  std::map<int, TKeyCombination> FRegistered;
  std::map<int, QString> FTriggers;  // id -> trigger_description
  TState FState = hsPending;
  bool FBindScheduled = false;
  bool FBindAgain = false;  // a registration changed while a request was out
  QString FPortalOwner;     // the portal's unique name
  bool FSignalsConnected = false;
  QString FSession;                 // the session's object path
  TRequestKind FExpected = rkNone;  // the request out, if any
  QPointer<TPortalRequest> FRequest;
};
