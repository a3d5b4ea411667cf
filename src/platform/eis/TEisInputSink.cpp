#include "platform/eis/TEisInputSink.h"

#include <QMetaObject>
#include <QTimer>
#include <algorithm>

#include "platform/eis/TEisRegions.h"
#include "platform/eis/TEisRunner.h"
#include "platform/eis/TEisSender.h"
#include "platform/eis/TRemoteDesktopPortal.h"

namespace {
std::uint8_t Bit(TMouseButton AButton) { return std::uint8_t(1u << unsigned(AButton)); }
}  // namespace

TEisInputSink::TEisInputSink(TUserStore& AStore, const QDBusConnection& ABus)
    : FStore(AStore),
      FBus(ABus),
      FPortal(new TRemoteDesktopPortal(ABus, this)),
      FRunner(std::make_unique<TEisRunner>()) {
  FRunner->SetInput(*this);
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
  DropSender();
  // Its thread runs the release and the sender's end before it stops.
  FRunner.reset();
  // The portal session goes with its parent, this.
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
  FSenderOpen = true;
  const unsigned Generation = ++FGeneration;
  // Answers from the runner's thread come back here, dropped once the
  // sender they are about has been let go.
  auto Here = [this, Generation](std::function<void()> AWork) {
    QMetaObject::invokeMethod(
        this,
        [this, Generation, AWork = std::move(AWork)] {
          if (Generation == FGeneration) AWork();
        },
        Qt::QueuedConnection);
  };
  FRunner->Post([this, Generation, Here, Eis = AOutcome.Eis, Timeout = FDeviceTimeoutMs] {
    if (Generation != FGeneration) return;
    delete FSender;
    FSender = new TEisSender();
    TEisSender* Sender = FSender;
    Sender->OnChanged = [this, Sender, Generation] {
      if (Sender == FSender && Generation == FGeneration) SenderChanged(*Sender);
    };
    Sender->OnLost = [this, Here](const QString& AReason) {
      FSenderReady = false;
      FSenderKeys = false;
      Here([this, AReason] { Lose(TInputFailure::ifConnectionLost, AReason); });
    };
    Sender->Connect(Eis.fileDescriptor(), Timeout, [this, Here](bool AOk, const QString& AReason) {
      Here([this, AOk, AReason] {
        if (!AOk) {
          DropSender();
          FPortal->Close();
        }
        Finish(AOk, AReason);
      });
    });
  });
}

void TEisInputSink::SenderChanged(TEisSender& ASender) {
  {
    const std::lock_guard Lock(FRegionsLock);
    FRegions = ASender.Regions();
  }
  FSenderReady = ASender.IsReady();
  FSenderKeys = ASender.HasKeyboard();
}

void TEisInputSink::CancelPrepare() {
  FWaiting.clear();
  if (FState != TState::stPreparing) return;
  // Once the desktop has said yes the session is worth keeping: it becomes
  // ready and the next Prepare uses it without a dialog.
  if (FSenderOpen || FPortal->IsStarted()) return;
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
  FRunner->Post([this] { ReleaseHeldNow(); });
}

void TEisInputSink::ReleaseHeldNow() {
  if (FSender && FSender->IsReady()) {
    for (TMouseButton B : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle})
      if (FHeld & Bit(B)) FSender->Button(B, false);
    // The last pressed first, as fingers would let go.
    for (auto It = FHeldKeys.rbegin(); It != FHeldKeys.rend(); ++It) FSender->Key(*It, false);
  }
  FHeld = 0;
  FHeldKeys.clear();
}

void TEisInputSink::DropSender() {
  ++FGeneration;
  FSenderOpen = false;
  FSenderReady = false;
  FSenderKeys = false;
  {
    const std::lock_guard Lock(FRegionsLock);
    FRegions.clear();
  }
  // A job of its own on the runner's thread, never inside the sender's own
  // callbacks: they only queue.
  FRunner->Post([this] {
    delete FSender;
    FSender = nullptr;
    FHeld = 0;
    FHeldKeys.clear();
    // What the sender said last is of no use now; a new one comes after.
    FSenderReady = false;
    FSenderKeys = false;
  });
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

bool TEisInputSink::IsReady() const { return FState == TState::stReady && FSenderReady; }

void TEisInputSink::Send(std::function<void(TEisSender& ASender)> ASend) {
  if (FRunner->OnThread()) {
    if (FSender) ASend(*FSender);
    return;
  }
  FRunner->Post([this, ASend = std::move(ASend)] {
    if (FSender) ASend(*FSender);
  });
}

void TEisInputSink::MoveTo(TPoint APoint) {
  if (!IsReady()) return;
  FPositionRefused = !EisRegionAt(Regions(), APoint);
  if (!FPositionRefused) {
    Send([APoint](TEisSender& ASender) { ASender.MoveTo(APoint); });
    return;
  }
  const QString Reason =
      QStringLiteral("The position %1, %2 lies on no screen this desktop shares; the pointer "
                     "was not moved.")
          .arg(APoint.X)
          .arg(APoint.Y);
  if (!FRunner->OnThread()) {
    if (OnFailure) OnFailure(TInputFailure::ifPositionRefused, Reason);
    return;
  }
  QMetaObject::invokeMethod(
      this,
      [this, Reason] {
        if (OnFailure) OnFailure(TInputFailure::ifPositionRefused, Reason);
      },
      Qt::QueuedConnection);
}

void TEisInputSink::Press(TMouseButton AButton) {
  // After a refused move the pointer is still elsewhere: a press would land
  // there.
  if (FPositionRefused || !IsReady()) return;
  Send([this, AButton](TEisSender& ASender) {
    if (ASender.Button(AButton, true)) FHeld |= Bit(AButton);
  });
}

void TEisInputSink::Release(TMouseButton AButton) {
  if (!IsReady()) return;
  Send([this, AButton, Refused = bool(FPositionRefused)](TEisSender& ASender) {
    if (Refused && !(FHeld & Bit(AButton))) return;  // its press was not sent
    if (ASender.Button(AButton, false)) FHeld &= std::uint8_t(~Bit(AButton));
  });
}

void TEisInputSink::PressKey(TKeyCode AKey) {
  if (!IsReady()) return;
  Send([this, AKey](TEisSender& ASender) {
    if (!ASender.Key(AKey, true)) return;
    if (std::find(FHeldKeys.begin(), FHeldKeys.end(), AKey) == FHeldKeys.end())
      FHeldKeys.push_back(AKey);
  });
}

void TEisInputSink::ReleaseKey(TKeyCode AKey) {
  if (!IsReady()) return;
  Send([this, AKey](TEisSender& ASender) {
    if (ASender.Key(AKey, false)) std::erase(FHeldKeys, AKey);
  });
}

void TEisInputSink::Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
  // As a press: after a refused move it would turn whatever lies under the
  // pointer.
  if (FPositionRefused || !IsReady()) return;
  Send([AAxis, AAmount](TEisSender& ASender) { ASender.Scroll(AAxis, AAmount); });
}

std::vector<TRect> TEisInputSink::Regions() const {
  if (!IsReady()) return {};
  const std::lock_guard Lock(FRegionsLock);
  return FRegions;
}
