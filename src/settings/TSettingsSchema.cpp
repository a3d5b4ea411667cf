#include "settings/TSettingsSchema.h"

#include <algorithm>
#include <array>

#include "platform/keycodes/VirtualKeyCodes.h"

namespace {

using enum TSettingId;
constexpr TSettingKind Int = TSettingKind::skInteger;
constexpr TSettingKind Bool = TSettingKind::skBoolean;
constexpr TSettingKind IntOrDefault = TSettingKind::skIntegerOrDefault;
constexpr std::optional<TSettingRange> Any = std::nullopt;

// The hotkeys' defaults: Ctrl+Shift with S, X and R, in the stored codes.
constexpr std::int32_t CtrlShift = hfControl | hfShift;

// Ranges are what the window's fields accept. The target mode, the combo boxes,
// the hotkeys and the selected macro are taken as stored: their owners decide
// what an odd value means.
constexpr std::array<TSetting, std::size_t(siCount)> Rows = {{
    {siTargetMode, "Target", "mode", Int, 0, Any},
    {siIntervalHours, "Interval", "h", Int, 0, TSettingRange{0, 23}},
    {siIntervalMinutes, "Interval", "m", Int, 0, TSettingRange{0, 59}},
    {siIntervalSeconds, "Interval", "s", Int, 0, TSettingRange{0, 59}},
    {siIntervalMillis, "Interval", "ms", Int, 100, TSettingRange{0, 999}},
    {siJitterEnabled, "Interval", "jitterEnabled", Bool, 0, Any},
    {siJitterMs, "Interval", "jitterMs", Int, 0, TSettingRange{0, 999}},
    {siRepeatUntilStopped, "Repeat", "untilStopped", Bool, 1, Any},
    {siRepeatCount, "Repeat", "count", Int, 100, TSettingRange{1, 65535}},
    {siClickButton, "Click", "button", Int, 0, Any},
    {siClickType, "Click", "type", Int, 0, Any},
    {siHoldMs, "Click", "holdMs", Int, 80, TSettingRange{0, 10000}},
    // Always-on-top before minimize-to-tray, so a file with both set ends with
    // only minimize-to-tray checked.
    {siTopMost, "UI", "topMost", Bool, 0, Any},
    {siStartDelayS, "Delay", "startDelayS", Int, 0, TSettingRange{0, 65535}},
    {siMinimizeOnStart, "UI", "minimizeOnStart", Bool, 0, Any},
    {siHotkeyStartVk, "HotkeyStart", "vk", Int, 0x53, Any},
    {siHotkeyStartMod, "HotkeyStart", "mod", Int, CtrlShift, Any},
    {siHotkeyStopVk, "HotkeyStop", "vk", Int, 0x58, Any},
    {siHotkeyStopMod, "HotkeyStop", "mod", Int, CtrlShift, Any},
    {siHotkeyRecordVk, "HotkeyStartMacros", "vk", Int, 0x52, Any},
    {siHotkeyRecordMod, "HotkeyStartMacros", "mod", Int, CtrlShift, Any},
    {siCoordX, "Coords", "x", Int, 0, TSettingRange{0, 100000}},
    {siCoordY, "Coords", "y", Int, 0, TSettingRange{0, 100000}},
    {siSelectedMacro, "Macros", "selected", Int, -1, Any},
    // Sections added after the first eleven.
    {siPlaybackSpeed, "Playback", "speedPercent", IntOrDefault, 100, TSettingRange{10, 1000}},
    {siSpreadPx, "Spread", "px", Int, 0, TSettingRange{0, 500}},
    {siSpreadMoves, "Spread", "movesToo", Bool, 0, Any},
    // Newer sections; older files lack them and load with these defaults.
    {siFailsafeMouseMoved, "Failsafe", "mouseMoved", Bool, 1, Any},
    {siFailsafeCorner, "Failsafe", "corner", Int, 0, TSettingRange{0, 4}},
    {siFailsafeTimeLimited, "Failsafe", "timeLimit", Bool, 0, Any},
    {siFailsafeTimeLimitS, "Failsafe", "timeLimitS", Int, 3600, TSettingRange{1, 86399}},
    // 0 press to start, 1 toggle, 2 hold to click.
    {siStartHotkeyMode, "Activation", "startMode", Int, 0, TSettingRange{0, 2}},
    // The keyboard: recorded only when asked for (it may carry a password),
    // and a key pressed instead of the mouse button, in the hotkeys' codes.
    // Click/button keeps the mouse button meanwhile.
    {siRecordKeys, "Keyboard", "record", Bool, 0, Any},
    {siClickKeyOn, "Keyboard", "clickKey", Bool, 0, Any},
    {siClickKeyVk, "Keyboard", "vk", Int, 0, Any},
    {siClickKeyMod, "Keyboard", "mod", Int, 0, Any},
}};

constexpr bool IdsAreIndexes() {
  for (std::size_t I = 0; I < Rows.size(); ++I)
    if (std::size_t(Rows[I].Id) != I) return false;
  return true;
}
static_assert(IdsAreIndexes(), "a row's index must be its id");

}  // namespace

std::span<const TSetting> TSettingsSchema::Settings() { return Rows; }

const TSetting& TSettingsSchema::Of(TSettingId AId) { return Rows[std::size_t(AId)]; }

std::int32_t TSettingsSchema::Clamped(const TSetting& ASetting, std::int32_t AValue) {
  if (ASetting.Kind == TSettingKind::skBoolean) return AValue != 0;
  if (ASetting.Kind == TSettingKind::skIntegerOrDefault)
    return AValue >= ASetting.Range->Min && AValue <= ASetting.Range->Max ? AValue
                                                                          : ASetting.Default;
  if (ASetting.Range) return std::clamp(AValue, ASetting.Range->Min, ASetting.Range->Max);
  return AValue;
}
