#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/TGeometry.h"
#include "platform/TInputSink.h"
#include "platform/TUserStore.h"
#include "platform/TInputAccess.h"

class TEisSender;
class TRemoteDesktopPortal;
struct TPortalOutcome;

// Mouse and keyboard input on GNOME, KDE and other desktops whose compositor
// speaks EIS: the RemoteDesktop portal asks the user's consent and hands over
// a libei connection, on which moves, buttons, the wheel and keys go out.
// Where the desktop grants the pointer alone, keys are dropped unsent.
//
// For whoever wires the program:
// - Nothing is asked at construction. Before a click session or a playback
//   starts, call Prepare and show "Waiting for the desktop to allow input..."
//   until its callback; start on true, show the reason on false. The first
//   time, the desktop shows its consent dialog; the portal's restore token is
//   kept in the user store (KeyPath, TokenName) so later runs are let in
//   without asking. A token the desktop cannot restore brings its usual
//   dialog: one dialog per Prepare, whatever the answer.
// - CancelPrepare when the user stops during the wait: the dialog is closed
//   if still open; a session already allowed is kept for the next Prepare.
// - OnFailure reports, while ready, a move outside every screen (nothing is
//   sent, nor any press until a move is taken; the sink stays ready) and
//   the loss of the session or connection:
//   stop the session then; held buttons and keys were already released
//   where that was still possible (so were they at Shutdown). The next Prepare asks again.
// - Desktop pixels here are the compositor's own logical coordinates, those
//   of its regions; TEisScreenMetrics reports the same space.
// - RemoteDesktopPortalAvailable (TPortalProbe.h) tells whether to choose
//   this backend; KIVO_HAVE_EIS (kivo_eis_flag) whether it is built at all.
class TEisInputSink : public QObject, public TInputSink, public TInputAccess {
  Q_OBJECT
 public:
  static constexpr const char* KeyPath = "\\Software\\Kivo Auto Clicker";
  static constexpr const char* TokenName = "RemoteDesktopRestoreToken";
  static constexpr int DefaultDeviceTimeoutMs = 10000;

  explicit TEisInputSink(TUserStore& AStore,
                         const QDBusConnection& ABus = QDBusConnection::sessionBus());
  ~TEisInputSink() override;
  TEisInputSink(const TEisInputSink&) = delete;
  TEisInputSink& operator=(const TEisInputSink&) = delete;

  // How long to wait, after the desktop said yes, for its pointer device.
  void SetDeviceTimeout(int AMs) { FDeviceTimeoutMs = AMs; }

  void Prepare(TPrepared ADone) override;
  void CancelPrepare() override;
  bool IsReady() const override;
  // Ends the session; a later Prepare opens a new one.
  void Shutdown();

  void MoveTo(TPoint APoint) override;
  void Press(TMouseButton AButton) override;
  void Release(TMouseButton AButton) override;
  void PressKey(TKeyCode AKey) override;
  void ReleaseKey(TKeyCode AKey) override;
  void Scroll(TScrollAxis AAxis, std::int32_t AAmount) override;

  // The screens the compositor lets us address; empty until ready.
  std::vector<TRect> Regions() const;

 private:
  enum class TState : std::uint8_t { stIdle, stPreparing, stReady };
  void Open(const QString& AToken);
  void Opened(TPortalOutcome& AOutcome, bool ATokenUsed);
  void Finish(bool AOk, const QString& AReason);
  void Lose(TInputFailure AFailure, const QString& AReason);
  void ReleaseHeld();
  void DropSender();
  void StoreToken(const QString& AToken);

  TUserStore& FStore;
  QDBusConnection FBus;
  TRemoteDesktopPortal* FPortal;
  QPointer<TEisSender> FSender;
  TState FState = TState::stIdle;
  std::vector<TPrepared> FWaiting;
  std::uint8_t FHeld = 0;  // bits by TMouseButton
  std::vector<TKeyCode> FHeldKeys;  // in the order pressed
  bool FPositionRefused = false;  // the last move was refused
  int FDeviceTimeoutMs = DefaultDeviceTimeoutMs;
};
