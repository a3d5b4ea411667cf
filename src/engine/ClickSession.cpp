// The click session: start delay, click timer with jitter, repeat limit, stop.
#include <algorithm>
#include <cstdint>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/MainForm.h"
#include "app/TSpinEdit.h"
#include "engine/ClickTiming.h"
#include "i18n/Translation.h"

namespace {

// The caption of a running session: how to stop it.
QString RunningText(const TFrmMain& AForm) {
  const THotkeyData& Stop = AForm.StopHotkey();
  return FormatText(Translate(QStringLiteral("Running... Press %s to stop")),
                    {AForm.HotkeyToText(Stop.Vk, Stop.Modifiers)});
}

}  // namespace

void TFrmMain::StartClicking() {
  if (FRunning || FRecording || FWaitingForRecordStart) return;
  if (rbMacros->isChecked() && SelectedMacro() == nullptr) {
    FPlatform.Dialogs.MessageDlg(Translate(QStringLiteral("Please select a macro to play back.")),
                                 TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    return;
  }
  btnStart->setEnabled(false);
  btnStop->setEnabled(true);
  SetStatus(Translate(QStringLiteral("Started")));
  FClicksDone = 0;
  FRunning = true;
  FStopPlaybackRequested = false;
  ++FSessionNumber;
  if (chkMinimizeToTrayOnStart->isChecked())
    HideToTray();
  else
    EnterCompactUi(RunningText(*this));

  const int DelaySeconds = seStartDelaySS->Value();
  if (DelaySeconds >= 1) {
    // A typed value is used before the field clamps it; a huge one must
    // not wrap round to a short (or zero, never firing) delay.
    const std::uint64_t DelayMs = std::uint64_t(DelaySeconds) * 1000u;
    TimerDelay->SetInterval(static_cast<std::uint32_t>(std::min<std::uint64_t>(DelayMs, UINT32_MAX)));
    TimerDelay->SetEnabled(true);
    return;
  }
  if (rbMacros->isChecked())
    StartMacroPlayback();
  else
    ScheduleNextClick();
}

void TFrmMain::StopClicking(const QString& AText) {
  if (!FRunning) return;
  btnStart->setEnabled(true);
  btnStop->setEnabled(false);
  FRunning = false;
  FStopPlaybackRequested = true;
  TimerClick->SetEnabled(false);
  TimerDelay->SetEnabled(false);
  SetStatus(AText);
  if (FRecUiActive && !FRecording && !FWaitingForRecordStart) LeaveCompactUi();
  FHiddenForMacroPlayback = false;
  // A window the tray fallback only minimised counts as hidden too.
  if (!isVisible() || isMinimized()) RestoreFromTray();
}

std::int32_t TFrmMain::GetIntervalMs() const {
  return ComputeIntervalMs(seHours->Value(), seMinutes->Value(), seSeconds->Value(),
                           seMillis->Value());
}

void TFrmMain::ScheduleNextClick() {
  const std::int32_t Base = GetIntervalMs();
  const std::int32_t Jitter = chkJitter->isChecked() ? seJitterMs->Value() : 0;
  const std::int32_t Next = JitteredInterval(Base, Jitter, DrawJitter());
  TimerClick->SetInterval(static_cast<std::uint32_t>(Next));
  TimerClick->SetEnabled(true);
}

void TFrmMain::btnStartClick() { StartClicking(); }

void TFrmMain::btnStopClick() {
  const QString Text = rbMacros->isChecked() ? QStringLiteral("Stopped by button. Runs done: ")
                                             : QStringLiteral("Stopped by button. Clicks done: ");
  StopClicking(Translate(Text) + QString::number(FClicksDone));
}

void TFrmMain::TimerDelayTimer() {
  TimerDelay->SetEnabled(false);
  if (!chkMinimizeToTrayOnStart->isChecked()) EnterCompactUi(RunningText(*this));
  if (rbMacros->isChecked())
    StartMacroPlayback();
  else
    ScheduleNextClick();
}

void TFrmMain::TimerClickTimer() {
  if (!FRunning) return;
  // The limit compares the low 32 bits of the count as a signed number.
  const auto Done = static_cast<std::int32_t>(static_cast<std::uint32_t>(FClicksDone));
  if (rbRepeatCount->isChecked() && Done >= seRepeat->Value()) {
    StopClicking(Translate(QStringLiteral("Completed repeat count. Clicks done: ")) +
                 QString::number(FClicksDone));
    return;
  }
  PerformClick(GetTargetPoint());
  ++FClicksDone;
  ScheduleNextClick();
}
