#include "app/SettingsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <array>

#include "app/MainForm.h"
#include "app/TSpinEdit.h"

namespace {

using TRule = std::function<void(TFrmMain&)>;

constexpr std::nullopt_t Field = std::nullopt;  // the default is the window's value
constexpr std::nullopt_t Any = std::nullopt;    // no range
constexpr int ComboItemCount = 3;

TSettingKey Spin(const char* ASection, const char* AKey, TSpinEdit* TFrmMain::*AControl,
                 std::int32_t AMin, std::int32_t AMax) {
  return {ASection,
          AKey,
          TSettingKind::skInteger,
          Field,
          TSettingRange{AMin, AMax},
          [AControl](const TFrmMain& A) { return (A.*AControl)->Value(); },
          [AControl](TFrmMain& A, std::int32_t V) { (A.*AControl)->SetValue(V); },
          nullptr};
}

TSettingKey Check(const char* ASection, const char* AKey, QCheckBox* TFrmMain::*AControl,
                  std::optional<std::int32_t> ADefault, TRule AAfterLoad = nullptr) {
  return {ASection, AKey, TSettingKind::skBoolean, ADefault, Any,
          [AControl](const TFrmMain& A) { return std::int32_t{(A.*AControl)->isChecked()}; },
          // A state change runs the box's own rule.
          [AControl](TFrmMain& A, std::int32_t V) { (A.*AControl)->setChecked(V != 0); },
          std::move(AAfterLoad)};
}

// A stored item index outside the list leaves the box with no item, and
// is saved as -1 next time.
TSettingKey Combo(const char* ASection, const char* AKey, QComboBox* TFrmMain::*AControl,
                  TRule AAfterLoad = nullptr) {
  return {ASection,
          AKey,
          TSettingKind::skInteger,
          Field,
          Any,
          [AControl](const TFrmMain& A) { return std::int32_t{(A.*AControl)->currentIndex()}; },
          [AControl](TFrmMain& A, std::int32_t V) {
            (A.*AControl)->setCurrentIndex(V >= 0 && V < ComboItemCount ? V : -1);
          },
          std::move(AAfterLoad)};
}

// Hotkey values go to the registration as they are.
TSettingKey Hotkey(const char* ASection, const char* AKey, THotkeyData TFrmMain::*AField,
                   std::uint32_t THotkeyData::*APart) {
  return {
      ASection,
      AKey,
      TSettingKind::skInteger,
      Field,
      Any,
      [AField, APart](const TFrmMain& A) { return static_cast<std::int32_t>((A.*AField).*APart); },
      [AField, APart](TFrmMain& A, std::int32_t V) {
        (A.*AField).*APart = static_cast<std::uint32_t>(V);
      },
      nullptr};
}

}  // namespace

std::span<const TSettingKey> TSettingsTable::Keys() {
  using F = TFrmMain;
  static const std::array<TSettingKey, 24> Table = {
      TSettingKey{"Target", "mode", TSettingKind::skInteger, 0, Any,
                  [](const F& A) { return A.GetTargetMode(); },
                  [](F& A, std::int32_t V) {
                    // Any other value leaves the target as it is.
                    if (V == 0) A.rbCurrentCursorPosition->setChecked(true);
                    if (V == 1) A.rbCoordinates->setChecked(true);
                    if (V == 2) A.rbMacros->setChecked(true);
                  },
                  nullptr},
      Spin("Interval", "h", &F::seHours, 0, 23),
      Spin("Interval", "m", &F::seMinutes, 0, 59),
      Spin("Interval", "s", &F::seSeconds, 0, 59),
      Spin("Interval", "ms", &F::seMillis, 0, 999),
      Check("Interval", "jitterEnabled", &F::chkJitter, Field, &F::chkJitterClick),
      Spin("Interval", "jitterMs", &F::seJitterMs, 0, 999),
      TSettingKey{"Repeat", "untilStopped", TSettingKind::skBoolean, 1, Any,
                  [](const F& A) { return std::int32_t{A.rbUntilStopped->isChecked()}; },
                  [](F& A, std::int32_t V) {
                    // An exclusive radio button is unchecked by checking the
                    // other one, which runs its rule: the same end state.
                    if (V != 0)
                      A.rbUntilStopped->setChecked(true);
                    else
                      A.rbRepeatCount->setChecked(true);
                  },
                  nullptr},
      Spin("Repeat", "count", &F::seRepeat, 1, 65535),
      Combo("Click", "button", &F::cbButton),
      Combo("Click", "type", &F::cbClickType, &F::cbClickTypeChange),
      Spin("Click", "holdMs", &F::seHoldMs, 0, 10000),
      // Always-on-top first, so a file with both set ends with only
      // minimize-to-tray checked.
      Check("UI", "topMost", &F::chkTopMost, Field),
      Spin("Delay", "startDelayS", &F::seStartDelaySS, 0, 65535),
      Check("UI", "minimizeOnStart", &F::chkMinimizeToTrayOnStart, 0),
      Hotkey("HotkeyStart", "vk", &F::FStartHK, &THotkeyData::Vk),
      Hotkey("HotkeyStart", "mod", &F::FStartHK, &THotkeyData::Modifiers),
      Hotkey("HotkeyStop", "vk", &F::FStpHK, &THotkeyData::Vk),
      Hotkey("HotkeyStop", "mod", &F::FStpHK, &THotkeyData::Modifiers),
      Hotkey("HotkeyStartMacros", "vk", &F::FStartMacrosHK, &THotkeyData::Vk),
      Hotkey("HotkeyStartMacros", "mod", &F::FStartMacrosHK, &THotkeyData::Modifiers),
      Spin("Coords", "x", &F::edtCoordX, 0, 100000),
      Spin("Coords", "y", &F::edtCoordY, 0, 100000),
      // Saved from the list box; loaded for the macro library to apply.
      TSettingKey{"Macros", "selected", TSettingKind::skInteger, -1, Any,
                  [](const F& A) { return std::int32_t{A.lbMacroses->currentRow()}; },
                  [](F& A, std::int32_t V) { A.FPendingSelectedMacroIndex = V; }, nullptr},
  };
  return Table;
}
