#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/TGeometry.h"
#include "platform/TInputSink.h"
#include "platform/TUserStore.h"
#include "platform/TInputAccess.h"

class TEisRunner;
class TEisSender;
class TRemoteDesktopPortal;
struct TPortalOutcome;

// Mouse and keyboard input on GNOME, KDE and other desktops whose compositor
// speaks EIS: the RemoteDesktop portal asks the user's consent and hands over
// a libei connection, on which moves, buttons, the wheel and keys go out.
// Where the desktop grants the pointer alone, keys are dropped unsent
// (SendsKeys says so).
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
//   the loss of the session or connection: stop the session then; held
//   buttons and keys were already released where that was still possible
//   (as they are at Shutdown). The next Prepare asks again.
// - Desktop pixels here are the compositor's own logical coordinates, those
//   of its regions; TEisScreenMetrics reports the same space.
// - RemoteDesktopPortalAvailable (RemoteDesktopProbe.h) tells whether to choose
//   this backend; the build's KIVO_HAVE_EIS whether it is built at all.
// - The consent and the portal stay on the thread that made the sink; the
//   libei connection lives on Runner()'s thread, where sessions tick. The
//   input calls may come from either thread: from the runner's they are
//   sent on the spot, from any other they are queued to it, in order.
//   OnFailure and the Prepare callbacks run on the sink's own thread (a
//   move refused on the runner's thread is reported there a turn later).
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
  // Ready with a keyboard device: false where the desktop granted the
  // pointer alone, or its keyboard never came.
  bool SendsKeys() const override { return FSenderKeys; }

  // The screens the compositor lets us address; empty until ready.
  std::vector<TRect> Regions() const;

  // Where sessions tick: the thread of the libei connection.
  TEisRunner& Runner() { return *FRunner; }

 private:
  enum class TState : std::uint8_t { stIdle, stPreparing, stReady };
  void Open(const QString& AToken);
  void Opened(TPortalOutcome& AOutcome, bool ATokenUsed);
  void Finish(bool AOk, const QString& AReason);
  void Lose(TInputFailure AFailure, const QString& AReason);
  void ReleaseHeld();
  void DropSender();
  void StoreToken(const QString& AToken);
  // Runs ASend with the sender on the runner's thread: now when called
  // there, else queued. Nothing when the sender is gone by then.
  void Send(std::function<void(TEisSender& ASender)> ASend);
  // On the runner's thread.
  void SenderChanged(TEisSender& ASender);
  void ReleaseHeldNow();

  TUserStore& FStore;
  QDBusConnection FBus;
  TRemoteDesktopPortal* FPortal;
  // Before the runner: its thread ends, running what was queued, while the
  // rest of the sink is still there.
  std::unique_ptr<TEisRunner> FRunner;
  // The sink's thread's state.
  bool FSenderOpen = false;  // one is made, or on its way
  std::vector<TPrepared> FWaiting;
  // Written on the sink's thread, read from both.
  std::atomic<TState> FState{TState::stIdle};
  std::atomic<bool> FSenderReady{false};
  std::atomic<bool> FSenderKeys{false};       // ready, and with a keyboard
  std::atomic<bool> FPositionRefused{false};  // the last move was refused
  std::atomic<unsigned> FGeneration{0};       // of the sender; a new one ignores the old
  mutable std::mutex FRegionsLock;
  std::vector<TRect> FRegions;
  // The runner's thread's state.
  TEisSender* FSender = nullptr;
  std::uint8_t FHeld = 0;           // bits by TMouseButton
  std::vector<TKeyCode> FHeldKeys;  // in the order pressed
  int FDeviceTimeoutMs = DefaultDeviceTimeoutMs;
};
