#include "macros/TMacroRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "macros/MacroNames.h"
#include "platform/keycodes/KeyPlaces.h"

namespace {

constexpr std::int32_t CountdownFrom = 10;
constexpr std::uint32_t CountdownStepMs = 1000;
constexpr std::int64_t BlankUs = 100'000;
// The highest key place there is.
constexpr TKeyCode MaxKeyCode = 767;
// No keyboard repeats sooner after the press than this; a release and
// press of one time before it are a program's typing, not a repeat.
constexpr std::uint32_t MinRepeatDelayMs = 100;

// The modifier a key at ACode is, either hand's; 0 for other keys.
TKeyModifiers ModifierOfKeyCode(TKeyCode ACode) {
  switch (KeyFromKeyCode(ACode)) {
    case TKey::keyControlLeft:
    case TKey::keyControlRight:
      return kmControl;
    case TKey::keyShiftLeft:
    case TKey::keyShiftRight:
      return kmShift;
    case TKey::keyAltLeft:
    case TKey::keyAltRight:
      return kmAlt;
    case TKey::keySuperLeft:
    case TKey::keySuperRight:
      return kmMeta;
    default:
      return 0;
  }
}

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
  FHook.SetKeysWanted(FKeysRecorded);
  // A recording that could not begin keeps the events of the last one.
  if (!FHook.Install([this](const TMouseEvent& AEvent) { AddEvent(AEvent); })) return srHookFailed;
  FHookInstalled = true;
  FRecordingKeys = FKeysRecorded;
  FKeysDown.clear();
  FLastRelease = {};
  FReleaseFromBefore = {};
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
  DropStopCombination();
  DropHeldKeys();
}

void TMacroRecorder::DropStopCombination() {
  if (FStopCombination.Key == TKey::keyNone) return;
  const TKeyCode StopCode = FStopPlace != 0 ? FStopPlace : KeyCodeFromKey(FStopCombination.Key);
  if (StopCode == 0) return;
  // The recorded keys played over: which are down, and where each was
  // pressed.
  std::vector<std::pair<TKeyCode, std::size_t>> Down;
  std::vector<std::size_t> Dropped;
  for (std::size_t I = 0; I < FEvents.size(); ++I) {
    const TMacroMouseEvent& Event = FEvents[I];
    if (Event.Kind != mekKeyDown && Event.Kind != mekKeyUp) continue;
    const TKeyCode Code = static_cast<TKeyCode>(Event.Button);
    const auto It = std::find_if(Down.begin(), Down.end(),
                                 [Code](const auto& AKey) { return AKey.first == Code; });
    if (Event.Kind == mekKeyUp) {
      if (It != Down.end()) Down.erase(It);
      continue;
    }
    if (It == Down.end()) Down.push_back({Code, I});
    if (Code != StopCode) continue;
    TKeyModifiers Held = 0;
    for (const auto& [HeldCode, At] : Down) Held |= ModifierOfKeyCode(HeldCode);
    if (Held != FStopCombination.Modifiers) continue;
    // The stop: its key, the modifiers held, and their releases after it.
    std::vector<TKeyCode> Keys;
    for (const auto& [HeldCode, At] : Down)
      if (HeldCode == StopCode || ModifierOfKeyCode(HeldCode) != 0) {
        Keys.push_back(HeldCode);
        Dropped.push_back(At);
      }
    for (std::size_t J = I + 1; J < FEvents.size() && !Keys.empty(); ++J) {
      const auto Key =
          std::find(Keys.begin(), Keys.end(), static_cast<TKeyCode>(FEvents[J].Button));
      if (FEvents[J].Kind != mekKeyUp || Key == Keys.end()) continue;
      Dropped.push_back(J);
      Keys.erase(Key);
    }
    // Those still down have no release left to drop.
    for (const TKeyCode Key : Keys)
      FKeysDown.erase(std::remove_if(FKeysDown.begin(), FKeysDown.end(),
                                     [Key](const THeldKey& AHeld) { return AHeld.Code == Key; }),
                      FKeysDown.end());
    break;
  }
  std::sort(Dropped.rbegin(), Dropped.rend());
  for (const std::size_t At : Dropped) FEvents.erase(FEvents.begin() + std::ptrdiff_t(At));
}

void TMacroRecorder::DropHeldKeys() {
  for (const THeldKey& Held : FKeysDown) {
    const TKeyCode Code = Held.Code;
    // Its press is the last one of that key: a release would have taken it
    // off the list.
    const auto It = std::find_if(FEvents.rbegin(), FEvents.rend(), [Code](const auto& AEvent) {
      return AEvent.Kind == mekKeyDown && AEvent.Button == Code;
    });
    if (It != FEvents.rend()) FEvents.erase(std::next(It).base());
  }
  FKeysDown.clear();
}

std::uint32_t TMacroRecorder::DurationMs() const {
  return FEvents.empty() ? 0 : FEvents.back().DeltaMs;
}

void TMacroRecorder::AddEvent(const TMouseEvent& AEvent) {
  // A backend may still hand over events it had read before the removal.
  if (FState != TRecorderState::rsRecording) return;
  switch (AEvent.Kind) {
    case TMouseEventKind::mkKeyDown:
    case TMouseEventKind::mkKeyUp:
      AddKeyEvent(AEvent);
      return;
    case TMouseEventKind::mkWheel:
      if (AEvent.Amount == 0) return;
      Append(mekMove, AEvent.Point, -1, AEvent.TimeMs);
      Append(AEvent.Axis == TScrollAxis::saVertical ? mekWheel : mekHWheel, AEvent.Point,
             AEvent.Amount, AEvent.TimeMs);
      return;
    case TMouseEventKind::mkMove:
      Append(mekMove, AEvent.Point, -1, AEvent.TimeMs);
      return;
    case TMouseEventKind::mkPress:
    case TMouseEventKind::mkRelease:
      Append(mekMove, AEvent.Point, -1, AEvent.TimeMs);
      Append(AEvent.Kind == TMouseEventKind::mkPress ? mekDown : mekUp, AEvent.Point,
             MacroButtonNumber(AEvent.Button), AEvent.TimeMs);
      return;
  }
}

void TMacroRecorder::AddKeyEvent(const TMouseEvent& AEvent) {
  if (!FRecordingKeys || AEvent.Key == 0 || AEvent.Key > MaxKeyCode) return;
  const auto It = std::find_if(FKeysDown.begin(), FKeysDown.end(),
                               [&](const THeldKey& AHeld) { return AHeld.Code == AEvent.Key; });
  const TReleaseFromBefore FromBefore = FReleaseFromBefore;
  FReleaseFromBefore = {};
  if (AEvent.Kind == TMouseEventKind::mkKeyDown) {
    if (It != FKeysDown.end()) return;  // auto-repeat
    if (FromBefore.Code == AEvent.Key && FromBefore.AtMs == AEvent.TimeMs)
      return;  // the repeat of a key held since before the start
    const bool LastIsItsRelease =
        !FEvents.empty() && FEvents.back().Kind == mekKeyUp && FEvents.back().Button == AEvent.Key;
    if (LastIsItsRelease && FLastRelease.Folds && FLastRelease.Code == AEvent.Key &&
        FLastRelease.AtMs == AEvent.TimeMs) {
      // A repeat as X11 gives it: the release goes back, the key stays down.
      FEvents.pop_back();
      FKeysDown.push_back({AEvent.Key, FLastRelease.SinceMs});
      FLastRelease = {};
      return;
    }
    FKeysDown.push_back({AEvent.Key, AEvent.TimeMs});
    // Keys move nothing: the pointer's place is kept for the reader only.
    Append(mekKeyDown, AEvent.Point, AEvent.Key, AEvent.TimeMs);
    return;
  }
  if (It == FKeysDown.end()) {
    // Pressed before the recording began.
    FReleaseFromBefore = {AEvent.Key, AEvent.TimeMs};
    return;
  }
  const std::uint32_t SinceMs = It->SinceMs;
  FKeysDown.erase(It);
  FLastRelease = {AEvent.Key, AEvent.TimeMs, SinceMs,
                  AEvent.TimeMs - SinceMs >= MinRepeatDelayMs &&
                      static_cast<std::int32_t>(AEvent.TimeMs - SinceMs) >= 0};
  Append(mekKeyUp, AEvent.Point, AEvent.Key, AEvent.TimeMs);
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
