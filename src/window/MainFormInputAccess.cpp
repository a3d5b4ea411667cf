// Input that the desktop must allow first (the remote desktop portal): the
// start waits for its consent, and a lost or refused input ends the session
// with a line that says why.
#include <QPointer>
#include <QPushButton>

#include "i18n/Translation.h"
#include "platform/TInputAccess.h"
#include "window/MainForm.h"

namespace {

QString LostInputText(TInputFailure AFailure) {
  switch (AFailure) {
    case TInputFailure::ifPositionRefused:
      return Translate(
          QStringLiteral("Stopped: the target lies on no screen the desktop shares."));
    case TInputFailure::ifConnectionLost:
      return Translate(QStringLiteral("Stopped: the connection to the desktop's input was lost."));
    case TInputFailure::ifSessionClosed:
    case TInputFailure::ifRefused:
    case TInputFailure::ifUnavailable:
      break;
  }
  return Translate(QStringLiteral("Stopped: the desktop ended the input session."));
}

// The backend's reasons that users meet most, which the translation table
// knows; the rarer ones (with a portal's error in them) stay as they came.
constexpr const char* TranslatedReasons[] = {
    "Input was not allowed on this desktop.",
    "The desktop ended the request to allow input.",
    "The desktop offers no portal for remote input.",
};

QString ReasonText(const QString& AReason) {
  for (const char* Known : TranslatedReasons)
    if (AReason == QLatin1String(Known)) return Translate(AReason);
  return AReason;
}

}  // namespace

TInputAccess* TFrmMain::InputAccess() const {
  return FPlatform.Access;
}

void TFrmMain::ConnectInputAccess() {
  TInputAccess* Access = InputAccess();
  if (!Access) return;
  Access->OnFailure = [this](TInputFailure AFailure, const QString&) {
    // A refused move arrives inside the session's tick: the stop waits for
    // the tick to end (the sink sends no press after a refused move).
    QMetaObject::invokeMethod(
        this,
        [this, AFailure] { RunGuarded([this, AFailure] { StopClicking(LostInputText(AFailure)); }); },
        Qt::QueuedConnection);
  };
}

void TFrmMain::DisconnectInputAccess() {
  if (TInputAccess* Access = InputAccess()) Access->OnFailure = nullptr;
}

bool TFrmMain::AwaitInputAccess() {
  TInputAccess* Access = InputAccess();
  if (!Access || Access->IsReady()) return false;
  if (FWaitingForInput) return true;
  FWaitingForInput = true;
  const std::uint32_t Wait = ++FInputWaitId;
  // Stop is there to change one's mind while the desktop asks.
  FSessionButtons->ShowRunning(true);
  SetStatus(Translate(QStringLiteral("Waiting for the desktop to allow input...")));
  Access->Prepare([Window = QPointer<TFrmMain>(this), Wait](bool AOk, const QString& AReason) {
    // A cancelled wait's answer may still come from a sink that cannot
    // withdraw it.
    if (!Window || Window->FDestroyed || !Window->FWaitingForInput || Window->FInputWaitId != Wait)
      return;
    Window->RunGuarded([&Window, AOk, &AReason] {
      Window->EndInputWait();
      if (AOk)
        Window->StartClicking();
      else
        Window->SetStatus(FormatText(Translate(QStringLiteral("Input not allowed: %s")),
                                     {ReasonText(AReason)}));
    });
  });
  return true;
}

void TFrmMain::EndInputWait() {
  FWaitingForInput = false;
  FSessionButtons->ShowRunning(false);
}

bool TFrmMain::CancelInputWait() {
  if (!FWaitingForInput) return false;
  EndInputWait();
  if (TInputAccess* Access = InputAccess()) Access->CancelPrepare();
  SetStatus(Translate(QStringLiteral("Start cancelled.")));
  return true;
}
