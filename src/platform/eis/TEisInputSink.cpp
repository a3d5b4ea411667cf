#include "platform/eis/TEisInputSink.h"

#include <QTimer>
#include <algorithm>

#include "platform/eis/TEisSender.h"
#include "platform/eis/TRemoteDesktopPortal.h"

namespace {
std::uint8_t Bit(TMouseButton AButton) { return std::uint8_t(1u << unsigned(AButton)); }
}  // namespace

TEisInputSink::TEisInputSink(TUserStore& AStore, const QDBusConnection& ABus)
    : FStore(AStore), FBus(ABus), FPortal(new TRemoteDesktopPortal(ABus, this)) {
  FPortal->OnClosed = [this] {
    const QString Reason = QStringLiteral("The desktop ended the remote desktop session.");
    if (FState == TState::stReady) {
      Lose(TInputFailure::ifSessionClosed, Reason);
    } else if (FState == TState::stPreparing) {
      // Closed while the compositor's devices were still on their way.
      DropSender();
      Finish(false, Reason);
    }
  };
}

TEisInputSink::~TEisInputSink() {
  FWaiting.clear();
  ReleaseHeld();
  // The sender and the portal session go with their parent, this.
}

void TEisInputSink::Prepare(TPrepared ADone) {
  if (IsReady()) {
    QTimer::singleShot(0, this, [ADone = std::move(ADone)] { ADone(true, QString()); });
    return;
  }
  FWaiting.push_back(std::move(ADone));
  if (FState == TState::stPreparing) return;
  if (FState == TState::stReady) {
    // Ready but its devices are paused: start over rather than wait blind.
    DropSender();
    FPortal->Close();
  }
  FState = TState::stPreparing;
  QString Token;
  if (!FStore.ReadString(KeyPath, TokenName, Token)) Token.clear();
  Open(Token);
}

void TEisInputSink::Open(const QString& AToken) {
  FPortal->Open(AToken, [this, TokenUsed = !AToken.isEmpty()](TPortalOutcome AOutcome) {
    Opened(AOutcome, TokenUsed);
  });
}

void TEisInputSink::Opened(TPortalOutcome& AOutcome, bool ATokenUsed) {
  if (!AOutcome.Ok) {
    // One dialog per Prepare, never a second one at once: the desktop shows
    // its usual dialog for a token it cannot restore, so a Cancel there is
    // the user's answer, and the token stays for the next Prepare. A token
    // the desktop turned down itself (no dialog, or no pointer) is dropped,
    // so that the next Prepare asks without it.
    if (ATokenUsed && AOutcome.AtStart && !AOutcome.ByUser) StoreToken(QString());
    Finish(false, AOutcome.Reason);
    return;
  }
  // A token lets one session in: the one Start gave takes its place, and
  // none back means none is left.
  if (ATokenUsed || !AOutcome.RestoreToken.isEmpty()) StoreToken(AOutcome.RestoreToken);
  auto* Sender = new TEisSender();
  Sender->setParent(this);
  FSender = Sender;
  Sender->OnLost = [this, Sender](const QString& AReason) {
    if (Sender == FSender) Lose(TInputFailure::ifConnectionLost, AReason);
  };
  Sender->Connect(AOutcome.Eis.fileDescriptor(), FDeviceTimeoutMs,
                  [this, Sender](bool AOk, const QString& AReason) {
                    if (Sender != FSender) return;
                    if (!AOk) {
                      DropSender();
                      FPortal->Close();
                    }
                    Finish(AOk, AReason);
                  });
}

void TEisInputSink::CancelPrepare() {
  FWaiting.clear();
  if (FState != TState::stPreparing) return;
  // Once the desktop has said yes the session is worth keeping: it becomes
  // ready and the next Prepare uses it without a dialog.
  if (FSender || FPortal->IsStarted()) return;
  // Before that, closing the portal's pending request takes its dialog away.
  FPortal->Close();
  FState = TState::stIdle;
}

void TEisInputSink::Finish(bool AOk, const QString& AReason) {
  FState = AOk ? TState::stReady : TState::stIdle;
  FPositionRefused = false;
  std::vector<TPrepared> Waiting = std::move(FWaiting);
  FWaiting.clear();
  for (auto& Done : Waiting) Done(AOk, AReason);
}

void TEisInputSink::Lose(TInputFailure AFailure, const QString& AReason) {
  if (FState != TState::stReady) return;
  ReleaseHeld();
  DropSender();
  FPortal->Close();
  FState = TState::stIdle;
  if (OnFailure) OnFailure(AFailure, AReason);
}

void TEisInputSink::ReleaseHeld() {
  if (FSender && FSender->IsReady())
    for (TMouseButton B : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle})
      if (FHeld & Bit(B)) FSender->Button(B, false);
  FHeld = 0;
  // The last pressed first, as fingers would let go.
  if (FSender && FSender->IsReady())
    for (auto It = FHeldKeys.rbegin(); It != FHeldKeys.rend(); ++It) FSender->Key(*It, false);
  FHeldKeys.clear();
}

void TEisInputSink::DropSender() {
  if (!FSender) return;
  // It may be inside one of its own callbacks right now.
  FSender->OnLost = nullptr;
  FSender->deleteLater();
  FSender = nullptr;
}

void TEisInputSink::StoreToken(const QString& AToken) {
  // A token that cannot be kept only means asking again next time.
  FStore.WriteString(KeyPath, TokenName, AToken);
}

void TEisInputSink::Shutdown() {
  FWaiting.clear();
  ReleaseHeld();
  DropSender();
  FPortal->Close();
  FState = TState::stIdle;
}

bool TEisInputSink::IsReady() const {
  return FState == TState::stReady && FSender && FSender->IsReady();
}

void TEisInputSink::MoveTo(TPoint APoint) {
  if (!IsReady()) return;
  FPositionRefused = !FSender->MoveTo(APoint);
  if (FPositionRefused && OnFailure)
    OnFailure(TInputFailure::ifPositionRefused,
              QStringLiteral("The position %1, %2 lies on no screen this desktop shares; the "
                             "pointer was not moved.")
                  .arg(APoint.X)
                  .arg(APoint.Y));
}

void TEisInputSink::Press(TMouseButton AButton) {
  // After a refused move the pointer is still elsewhere: a press would land
  // there.
  if (FPositionRefused) return;
  if (IsReady() && FSender->Button(AButton, true)) FHeld |= Bit(AButton);
}

void TEisInputSink::Release(TMouseButton AButton) {
  if (FPositionRefused && !(FHeld & Bit(AButton))) return;  // its press was not sent
  if (IsReady() && FSender->Button(AButton, false)) FHeld &= std::uint8_t(~Bit(AButton));
}

std::vector<TRect> TEisInputSink::Regions() const {
  return IsReady() ? FSender->Regions() : std::vector<TRect>{};
}

void TEisInputSink::PressKey(TKeyCode AKey) {
  if (!IsReady() || !FSender->Key(AKey, true)) return;
  if (std::find(FHeldKeys.begin(), FHeldKeys.end(), AKey) == FHeldKeys.end())
    FHeldKeys.push_back(AKey);
}

void TEisInputSink::ReleaseKey(TKeyCode AKey) {
  if (IsReady() && FSender->Key(AKey, false)) std::erase(FHeldKeys, AKey);
}

void TEisInputSink::Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
  // As a press: after a refused move it would turn whatever lies under the
  // pointer.
  if (FPositionRefused) return;
  if (IsReady()) FSender->Scroll(AAxis, AAmount);
}
