// Macro playback: replays the selected macro inside the click session.
#include <QCheckBox>
#include <QRadioButton>

#include "app/MainForm.h"
#include "app/TSpinEdit.h"
#include "i18n/Translation.h"

namespace {

// A schedule that has fallen this far behind (a handler blocked the loop)
// starts afresh from now rather than firing the missed events in a burst.
constexpr std::int64_t MaxLagUs = 1'000'000;

}  // namespace

void TFrmMain::StartMacroPlayback() {
  // A minimised window (where there is no notification area to hide to) is
  // already out of the way.
  if (chkMinimizeToTrayOnStart->isChecked() && isVisible() && !isMinimized()) {
    FHiddenForMacroPlayback = true;
    // Where there is no notification area, this minimises instead, so the
    // window stays within reach.
    HideToTray();
    FPlatform.Clock.ProcessMessages();
    // Give the window time to go before the first event lands where it was.
    FPlatform.Clock.Sleep(250);
  }
  PlayMacro();
}

void TFrmMain::PlayMacro() {
  TRecordedMacro* Macro = SelectedMacro();
  if (!Macro) {
    StopClicking(Translate(QStringLiteral("No macro selected.")));
    return;
  }
  const bool UntilStopped = rbUntilStopped->isChecked();
  const std::int32_t Runs = seRepeat->Value();
  std::int32_t RunsStarted = 0;
  // A stop and a new start handled in one go leave FRunning set; the session
  // number still tells this playback that its own session is over.
  const std::uint64_t Session = FSessionNumber;
  const auto StopRequested = [this, Session] {
    return !FRunning || FStopPlaybackRequested || FSessionNumber != Session;
  };

  // Buttons this playback pressed and has not released yet.
  bool Held[3] = {false, false, false};
  FPlayingMacro = Macro;
  TClock& Clock = FPlatform.Clock;
  // Each event is due at the previous event's due time plus its wait, so
  // time spent performing events does not add up over a long macro.
  std::int64_t DueUs = Clock.NowUs();

  while (!StopRequested()) {
    ++RunsStarted;
    std::uint32_t PreviousOffset = 0;
    const std::vector<TMacroMouseEvent>& Events = Macro->Events();
    for (std::size_t I = 0; I < Events.size(); ++I) {
      const TMacroMouseEvent Event = Events[I];
      Clock.ProcessMessages();
      if (StopRequested()) break;
      if (Event.DeltaMs > PreviousOffset) {
        const std::int64_t NowUs = Clock.NowUs();
        if (NowUs - DueUs > MaxLagUs) DueUs = NowUs;
        DueUs += std::int64_t(Event.DeltaMs - PreviousOffset) * 1000;
        // The wait handles messages and ends early on a stop; the event
        // that was waiting is then not performed.
        if (Clock.WaitUntil(DueUs, StopRequested)) break;
      }
      PreviousOffset = Event.DeltaMs;
      switch (Event.Kind) {
        case mekMove:
          MoveMouseTo(Event.X, Event.Y);
          break;
        case mekDown:
          MoveMouseTo(Event.X, Event.Y);
          MouseDown(Event.Button);
          if (Event.Button >= 0 && Event.Button <= 2) Held[Event.Button] = true;
          break;
        case mekUp:
          MoveMouseTo(Event.X, Event.Y);
          MouseUp(Event.Button);
          if (Event.Button >= 0 && Event.Button <= 2) Held[Event.Button] = false;
          break;
        default:
          break;
      }
    }
    if (StopRequested()) break;
    ++FClicksDone;
    Clock.ProcessMessages();
    if (!UntilStopped && RunsStarted >= Runs) break;
  }

  // A press without its release would leave the button down for the whole
  // desktop after playback.
  for (std::int32_t Button = 0; Button < 3; ++Button)
    if (Held[Button]) MouseUp(Button);
  FPlayingMacro = nullptr;

  if (StopRequested()) return;
  const QString Text = rbRepeatCount->isChecked()
                           ? QStringLiteral("Completed macro repeat count. Runs done: ")
                           : QStringLiteral("Macro playback stopped. Runs done: ");
  StopClicking(Translate(Text) + QString::number(FClicksDone));
}
