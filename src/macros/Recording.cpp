// Macro recording: the countdown, the mouse hook and saving the new macro.
#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>

#include "app/MainForm.h"
#include "i18n/Translation.h"
#include "macros/MacroNames.h"

namespace {

QString CountdownText(const char* AFormat, std::int32_t AValue) {
  return FormatText(Translate(QString::fromUtf8(AFormat)), {QString::number(AValue)});
}

}  // namespace

void TFrmMain::btnCreateMacrosClick() { StartRecordCountdown(); }

void TFrmMain::StartRecordCountdown() {
  if (FRecording || FRunning || FWaitingForRecordStart) return;
  FWaitingForRecordStart = true;
  FCountdownValue = 10;
  EnterCompactUi(CountdownText("Recording starts in %d...", 10));
  if (FCountdownTimer) FCountdownTimer->SetEnabled(true);
}

void TFrmMain::CountdownTimerTimer() {
  if (!FWaitingForRecordStart) return;
  if (FCountdownValue == 0) {
    BeginRecording();
    return;
  }
  // A short blank makes each new number noticeable.
  SetCompactUiText(QString());
  // Showing the caption lets pending events through; a record-start hotkey
  // among them has begun the recording, whose caption must stay.
  if (!FWaitingForRecordStart) return;
  FPlatform.Clock.Sleep(100);
  SetCompactUiText(CountdownText("Recording starts in %d ...", FCountdownValue));
  --FCountdownValue;
}

void TFrmMain::BeginRecording() {
  if (FRecording) return;
  FWaitingForRecordStart = false;
  if (FCountdownTimer) FCountdownTimer->SetEnabled(false);
  FRecordedEvents.clear();
  FHasLastRecordedPoint = false;
  const std::uint32_t Tick = FPlatform.Clock.GetTickCount();
  FRecordingStartTick = Tick;
  FLastRecordTick = Tick;
  InstallMouseHook();
  FRecording = true;
  TPoint Cursor;
  if (FPlatform.Pointer.GetCursorPos(Cursor)) {
    FLastRecordedPoint = Cursor;
    FHasLastRecordedPoint = true;
  }
  EnterCompactUi(FormatText(Translate(QStringLiteral("Recording... Press %s to stop")),
                            {HotkeyToText(FStpHK.Vk, FStpHK.Modifiers)}));
  SetStatus(Translate(QStringLiteral("Recording macro...")));
}

void TFrmMain::InstallMouseHook() {
  RemoveMouseHook();
  FMouseHook = FPlatform.MouseHook.Install(MouseHookProc);
}

void TFrmMain::RemoveMouseHook() {
  if (!FMouseHook) return;
  FPlatform.MouseHook.Remove();
  FMouseHook = false;
}

void MouseHookProc(int ACode, std::uint32_t AMessage, TPoint APoint) {
  if (ACode < 0 || !GMainForm || !GMainForm->FRecording) return;
  TFrmMain& Form = *GMainForm;
  const auto Button = [&](TMacroEventKind AKind, std::int32_t AButton) {
    Form.AddRecordedEvent(mekMove, APoint.X, APoint.Y, -1);
    Form.AddRecordedEvent(AKind, APoint.X, APoint.Y, AButton);
  };
  switch (AMessage) {
    case WM_MOUSEMOVE:
      Form.AddRecordedEvent(mekMove, APoint.X, APoint.Y, -1);
      break;
    case WM_LBUTTONDOWN:
      Button(mekDown, 0);
      break;
    case WM_LBUTTONUP:
      Button(mekUp, 0);
      break;
    case WM_RBUTTONDOWN:
      Button(mekDown, 1);
      break;
    case WM_RBUTTONUP:
      Button(mekUp, 1);
      break;
    case WM_MBUTTONDOWN:
      Button(mekDown, 2);
      break;
    case WM_MBUTTONUP:
      Button(mekUp, 2);
      break;
    default:
      break;  // wheels and X buttons are not recorded
  }
}

void TFrmMain::AddRecordedEvent(TMacroEventKind AKind, std::int32_t AX, std::int32_t AY,
                                std::int32_t AButton) {
  if (!FRecording) return;
  if (AKind == mekMove) {
    const TPoint Point{AX, AY};
    if (FHasLastRecordedPoint && Point == FLastRecordedPoint) return;
    FLastRecordedPoint = Point;
    FHasLastRecordedPoint = true;
  }
  const std::uint32_t Tick = FPlatform.Clock.GetTickCount();
  // Unsigned subtraction keeps the offset right across a wrap of the count.
  FRecordedEvents.push_back({Tick - FRecordingStartTick, AKind, AX, AY, AButton});
  FLastRecordTick = Tick;
}

void TFrmMain::StopRecording(const QString& AReason) {
  RemoveMouseHook();
  FRecording = false;
  const std::uint32_t Duration = FLastRecordTick - FRecordingStartTick;
  LeaveCompactUi();
  if (FRecordedEvents.empty()) {
    SetStatus(Translate(QStringLiteral("Macro recording cancelled or empty.")));
  } else {
    auto Macro = std::make_unique<TRecordedMacro>();
    const QString Stamp = RecordingStamp(QDateTime::currentDateTime());
    Macro->SetName(RecordingName(Stamp, Duration));
    Macro->SetDurationMs(Duration);
    Macro->Events() = FRecordedEvents;

    // Two recordings saved within one second share a stamp; the later one
    // takes the next free "_2", "_3"... so the earlier file is kept.
    const QString Base = GetMacrosFolder() + QLatin1Char('/') + RecordingFileStem(Stamp);
    const auto Taken = [this](const QString& APath) {
      if (QFileInfo::exists(APath)) return true;
      for (const auto& Other : FMacros)
        if (Other->FileName().compare(APath, Qt::CaseInsensitive) == 0) return true;
      return false;
    };
    QString Path = Base + QStringLiteral(".kivomac");
    for (int Suffix = 2; Taken(Path); ++Suffix)
      Path = Base + QLatin1Char('_') + QString::number(Suffix) + QStringLiteral(".kivomac");
    // On failure the error goes to the caller; the events stay until the
    // next recording begins.
    Macro->SaveToFile(Path);

    const QString Name = Macro->Name();
    FMacros.push_back(std::move(Macro));
    RefreshMacroList();
    // The new macro is the last entry; selecting it by position also holds
    // when an earlier macro carries the same name.
    lbMacroses->setCurrentRow(lbMacroses->count() - 1);
    SetStatus(FormatText(Translate(QStringLiteral("Macro saved: %s. %s")), {Name, AReason}));
  }
  FRecordedEvents.clear();
  FHasLastRecordedPoint = false;
}
