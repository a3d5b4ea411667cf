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
#include <QObject>
#include <QString>
#include <map>
#include <vector>

#include "platform/TDesktopShortcut.h"
#include "platform/THotkeyStatus.h"
#include "platform/THotkeys.h"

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
  void ReceiveResponse(const QDBusMessage& AMessage);
  void ReceiveActivated(const QDBusMessage& AMessage);
  void ReceiveDeactivated(const QDBusMessage& AMessage);
  void ReceiveShortcutsChanged(const QDBusMessage& AMessage);

 private:
  enum TRequestKind : std::uint8_t { rkNone, rkCreateSession, rkBind, rkList };

  void ScheduleBind();
  void Bind();
  bool FindPortal();
  void CreateSession();
  void BindShortcuts();
  void ListShortcuts();
  // Sends ACall, whose options carry AToken as handle_token, and waits for
  // its Response as AKind.
  void SendRequest(TRequestKind AKind, const QString& AToken, const QDBusMessage& ACall);
  void Expect(TRequestKind AKind, const QString& APath);
  void StopExpecting();
  void TakeSession(const QVariantMap& AResults);
  void TakeTriggers(const QVariant& AShortcuts);
  void SetState(TState AState);
  void Notify();
  const TDesktopShortcut* ShortcutNamed(const QString& AName) const;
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
  QString FSession;         // the session's object path
  TRequestKind FExpected = rkNone;
  unsigned FRequestSerial = 0;  // the request whose call reply still counts
  QString FExpectedPath;
};
