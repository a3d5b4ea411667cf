#pragma once
#include <cstdint>
#include <optional>
#include <span>

// Every key of settings.ini, once and window-free: where it is stored, what
// it holds, its default and its range, in the order it is written. The
// window's ranges, its start values, loading and saving all read this.

// skIntegerOrDefault: a value outside the range means the default rather
// than its nearest end (a speed of 5000% is no wish for 1000%).
enum class TSettingKind { skInteger, skBoolean, skIntegerOrDefault };

struct TSettingRange {
  std::int32_t Min;
  std::int32_t Max;
};

// One row per key, in the written order.
enum class TSettingId {
  siTargetMode,
  siIntervalHours,
  siIntervalMinutes,
  siIntervalSeconds,
  siIntervalMillis,
  siJitterEnabled,
  siJitterMs,
  siRepeatUntilStopped,
  siRepeatCount,
  siClickButton,
  siClickType,
  siHoldMs,
  siTopMost,
  siStartDelayS,
  siMinimizeOnStart,
  siHotkeyStartVk,
  siHotkeyStartMod,
  siHotkeyStopVk,
  siHotkeyStopMod,
  siHotkeyRecordVk,
  siHotkeyRecordMod,
  siCoordX,
  siCoordY,
  siSelectedMacro,
  siPlaybackSpeed,
  siSpreadPx,
  siSpreadMoves,
  // Sections added after the documented eleven.
  siFailsafeMouseMoved,
  siFailsafeCorner,
  siFailsafeTimeLimited,
  siFailsafeTimeLimitS,
  siStartHotkeyMode,
  siRecordKeys,
  siClickKeyOn,
  siClickKeyVk,
  siClickKeyMod,
  siCount
};

struct TSetting {
  TSettingId Id;
  const char* Section;
  const char* Key;
  TSettingKind Kind;
  // The value when the key is absent, and the window's start value.
  std::int32_t Default;
  // Loaded values are clamped into it; none: taken as stored.
  std::optional<TSettingRange> Range;
};

class TSettingsSchema {
 public:
  // In the written order; a row's index is its id.
  static std::span<const TSetting> Settings();
  static const TSetting& Of(TSettingId AId);
  // A stored value as loading takes it: clamped into the row's range (or
  // the default, for skIntegerOrDefault), and a boolean's any non-zero as 1.
  static std::int32_t Clamped(const TSetting& ASetting, std::int32_t AValue);
};
