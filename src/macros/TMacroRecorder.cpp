#include "macros/TMacroRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "macros/MacroNames.h"

namespace {

constexpr std::int32_t CountdownFrom = 10;
constexpr std::uint32_t CountdownStepMs = 1000;
constexpr std::int64_t BlankUs = 100'000;

}  // namespace

TMacroRecorder::TMacroRecorder(TMouseHook& AHook, TPointer& APointer, TClock& AClock,
                               TMacroLibrary& ALibrary)
    : FHook(AHook),
      FPointer(APointer),
      FClock(AClock),
      FLibrary(ALibrary),
      FCountdownTimer(AClock.CreateTimer()),
      FBlankTimer(AClock.CreateTimer()) {
  FCountdownTimer->OnTimeout = [this] { CountdownTick(); };
  FBlankTimer->OnTimeout = [this] {
    if (FState != TRecorderState::rsCountdown) return;
    const std::int32_t Value = FCountdownValue--;
    if (OnCountdown) OnCountdown(TCountdownStep::csNumber, Value);
  };
}

TMacroRecorder::~TMacroRecorder() {
  if (FHookInstalled) FHook.Remove();
}

TMacroRecorder::TStartResult TMacroRecorder::StartCountdown() {
  if (FState != TRecorderState::rsIdle) return srBusy;
  // Better to refuse now than to count down ten seconds for a recording
  // that cannot happen.
  if (!FHook.Install([](const TMouseEvent&) {})) return srHookFailed;
  FHook.Remove();
  FState = TRecorderState::rsCountdown;
  FCountdownValue = CountdownFrom;
  FCountdownTimer->Start(CountdownStepMs);
  if (OnCountdown) OnCountdown(TCountdownStep::csFirst, CountdownFrom);
  return srStarted;
}

void TMacroRecorder::CancelCountdown() {
  if (FState != TRecorderState::rsCountdown) return;
  FCountdownTimer->Stop();
  FBlankTimer->Stop();
  FState = TRecorderState::rsIdle;
}

void TMacroRecorder::CountdownTick() {
  if (FState != TRecorderState::rsCountdown) return;
  if (FCountdownValue == 0) {
    if (BeginRecording() == srHookFailed && OnHookFailed) OnHookFailed();
    return;
  }
  // A short blank makes each new number noticeable.
  FBlankTimer->StartAt(FClock.NowUs() + BlankUs);
  if (OnCountdown) OnCountdown(TCountdownStep::csBlank, FCountdownValue);
}

TMacroRecorder::TStartResult TMacroRecorder::BeginRecording() {
  if (FState == TRecorderState::rsRecording) return srBusy;
  // A number still due from the countdown must not show over the recording.
  FCountdownTimer->Stop();
  FBlankTimer->Stop();
  FState = TRecorderState::rsIdle;

  const std::uint32_t StartTick = FClock.GetTickCount();
  // A recording that could not begin keeps the events of the last one.
  if (!FHook.Install([this](const TMouseEvent& AEvent) { AddEvent(AEvent); })) return srHookFailed;
  FHookInstalled = true;
  FEvents.clear();
  FLastDeltaMs = 0;
  FHasLastPoint = false;
  FStartTick = StartTick;
  FState = TRecorderState::rsRecording;
  // The starting position gets no event; it only keeps a first move to that
  // very point from being recorded.
  TPoint Cursor;
  if (FPointer.GetCursorPos(Cursor)) {
    FLastPoint = Cursor;
    FHasLastPoint = true;
  }
  if (OnRecordingBegun) OnRecordingBegun();
  return srStarted;
}

void TMacroRecorder::EndRecording() {
  if (FState != TRecorderState::rsRecording) return;
  FHook.Remove();
  FHookInstalled = false;
  FState = TRecorderState::rsIdle;
}

std::uint32_t TMacroRecorder::DurationMs() const {
  return FEvents.empty() ? 0 : FEvents.back().DeltaMs;
}

void TMacroRecorder::AddEvent(const TMouseEvent& AEvent) {
  // A backend may still hand over events it had read before the removal.
  if (FState != TRecorderState::rsRecording) return;
  Append(mekMove, AEvent.Point, -1, AEvent.TimeMs);
  if (AEvent.Kind == TMouseEventKind::mkMove) return;
  const TMacroEventKind Kind = AEvent.Kind == TMouseEventKind::mkPress ? mekDown : mekUp;
  Append(Kind, AEvent.Point, MacroButtonNumber(AEvent.Button), AEvent.TimeMs);
}

void TMacroRecorder::Append(TMacroEventKind AKind, TPoint APoint, std::int32_t AButton,
                            std::uint32_t ATimeMs) {
  if (AKind == mekMove) {
    if (FHasLastPoint && APoint == FLastPoint) return;
    FLastPoint = APoint;
    FHasLastPoint = true;
  }
  // The unsigned difference survives a wrap of the tick count; read as
  // signed, it tells an event from just before the start (a batch read
  // late) from one long after it.
  const std::uint32_t Elapsed = ATimeMs - FStartTick;
  std::uint32_t DeltaMs = static_cast<std::int32_t>(Elapsed) < 0 ? 0 : Elapsed;
  // Sources need not deliver in time order; the offsets never go back.
  DeltaMs = std::max(DeltaMs, FLastDeltaMs);
  FLastDeltaMs = DeltaMs;
  FEvents.push_back({DeltaMs, AKind, APoint.X, APoint.Y, AButton});
}

TRecordedMacro& TMacroRecorder::SaveRecording(const QDateTime& AWhen) {
  // The folder may have gone since the library listed it.
  QDir().mkpath(FLibrary.Folder());
  return *SaveRecordingTo(AWhen, RecordingPath(AWhen));
}

QString TMacroRecorder::RecordingPath(const QDateTime& AWhen) const {
  return FLibrary.FreeRecordingPath(RecordingFileStem(RecordingStamp(AWhen)));
}

TRecordedMacro* TMacroRecorder::SaveRecordingTo(const QDateTime& AWhen, const QString& AFileName) {
  if (FState == TRecorderState::rsRecording || FEvents.empty())
    throw std::logic_error("TMacroRecorder::SaveRecording: no finished recording to save");
  auto Macro = std::make_unique<TRecordedMacro>();
  Macro->SetName(RecordingName(RecordingStamp(AWhen), DurationMs()));
  Macro->SetDurationMs(DurationMs());
  Macro->Events() = FEvents;
  // On failure the error goes to the caller and the events stay.
  Macro->SaveToFile(AFileName);
  TRecordedMacro* Added = nullptr;
  if (QFileInfo(AFileName).absoluteDir() == QDir(FLibrary.Folder()))
    Added = &FLibrary.Add(std::move(Macro));
  // Saved once: the same events are not saved a second time.
  FEvents.clear();
  FHasLastPoint = false;
  return Added;
}
