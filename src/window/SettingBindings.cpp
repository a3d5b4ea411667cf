/*
 * Builds the table that links each stored setting to the window, every value travelling as a
 * 32-bit integer. Small factory functions make the rows for the recurring kinds of control, and
 * settings that fit none of them are written out in the table itself. The rows hold pointers to
 * members rather than controls, so the form is passed in with each call and one table serves any
 * form. A row may also carry a rule to run after loading; where there is none, that function is
 * empty and must be tested before it is called.
 */
#include "window/SettingBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <array>

#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TAdditionalPanel.h"
#include "window/TClickOptionsPanel.h"
#include "window/THotkeyField.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TPlaybackSpeedBox.h"
#include "window/TTargetPanel.h"

namespace {

using enum TSettingId;
using TRule = std::function<void(TFrmMain&)>;

// One limit for every box bound through Combo: indexes 0 to 2 are accepted. If a box gains a
// fourth item, its index 3 would load as -1 until this is raised.
constexpr int ComboItemCount = 3;

// A control of one of the window's parts.
template <class T>
T* ControlOf(const TFrmMain& A, T* TClickOptionsPanel::*AControl) {
  // The class in the member pointer's type selects the overload and with it the panel, so the
  // factories below need not be told where a control lives.
  return A.ClickOptionsPanel().*AControl;
}
template <class T>
T* ControlOf(const TFrmMain& A, T* TTargetPanel::*AControl) {
  return A.TargetPanel().*AControl;
}
template <class T>
T* ControlOf(const TFrmMain& A, T* TAdditionalPanel::*AControl) {
  return A.AdditionalPanel().*AControl;
}

// M is deduced as the whole member pointer type, which lets one factory serve the controls of all
// three panels.
template <class M>
TSettingBinding Spin(TSettingId AId, M AControl) {
  // The lambdas capture the member pointer by value and look the control up at each call, so they
  // stay valid after this function returns.
  return {AId, [AControl](const TFrmMain& A) { return ControlOf(A, AControl)->Value(); },
          [AControl](TFrmMain& A, std::int32_t V) { ControlOf(A, AControl)->SetValue(V); },
          nullptr};
}

// Qt signals a toggle only when the state really changes. Loading a value the box already has
// would therefore run no rule, and AAfterLoad is the way to have it run regardless.
template <class M>
TSettingBinding Check(TSettingId AId, M AControl, TRule AAfterLoad = nullptr) {
  // Saved as 0 or 1; on loading, any value other than 0 checks the box.
  return {
      AId,
      [AControl](const TFrmMain& A) { return std::int32_t{ControlOf(A, AControl)->isChecked()}; },
      // A state change runs the box's own rule.
      [AControl](TFrmMain& A, std::int32_t V) { ControlOf(A, AControl)->setChecked(V != 0); },
      std::move(AAfterLoad)};
}

// A stored item index outside the list leaves the box with no item, and
// is saved as -1 next time.
template <class M>
TSettingBinding Combo(TSettingId AId, M AControl, TRule AAfterLoad = nullptr) {
  return {AId,
          [AControl](const TFrmMain& A) {
            return std::int32_t{ControlOf(A, AControl)->currentIndex()};
          },
          [AControl](TFrmMain& A, std::int32_t V) {
            // With three items, 2 is selected as it is, while 3 or -5 becomes -1, which Qt takes
            // as no selection.
            ControlOf(A, AControl)->setCurrentIndex(V >= 0 && V < ComboItemCount ? V : -1);
          },
          std::move(AAfterLoad)};
}

// Hotkey values go to the registration as they are.
TSettingBinding Hotkey(TSettingId AId, THotkeyAction AAction, std::uint32_t THotkeyData::*APart) {
  // The key code and the modifiers of one hotkey are two separate settings, and APart says which
  // of the two this row handles.
  return {AId,
          [AAction, APart](const TFrmMain& A) {
            // The cast keeps the bit pattern: 0xFFFFFFFF is saved as -1, and the cast back in the
            // setter restores it.
            return static_cast<std::int32_t>(A.HotkeyPanel().Hotkey(AAction).*APart);
          },
          [AAction, APart](TFrmMain& A, std::int32_t V) {
            // The current hotkey is read first so that only one part changes. Between loading the
            // code and loading the modifiers, the panel holds a mix of new and old parts.
            THotkeyData Hotkey = A.HotkeyPanel().Hotkey(AAction);
            Hotkey.*APart = static_cast<std::uint32_t>(V);
            A.HotkeyPanel().SetHotkey(AAction, Hotkey);
          },
          nullptr};
}

// A part of the key pressed instead of the mouse button, as the hotkeys
// store theirs.
TSettingBinding ClickKeyPart(TSettingId AId, std::uint32_t THotkeyData::*APart) {
  // Works like Hotkey, but on the field in the click options instead of an action of the hotkey
  // panel.
  return {AId,
          [APart](const TFrmMain& A) {
            return static_cast<std::int32_t>(A.ClickOptionsPanel().edtClickKey->Hotkey().*APart);
          },
          [APart](TFrmMain& A, std::int32_t V) {
            THotkeyField* Field = A.ClickOptionsPanel().edtClickKey;
            // Starts from the field's present value, so loading one part keeps the other.
            THotkeyData Key = Field->Hotkey();
            Key.*APart = static_cast<std::uint32_t>(V);
            Field->SetHotkey(Key);
          },
          nullptr};
}

// A field of the failsafe options, as stored.
template <class T>
TSettingBinding Failsafe(TSettingId AId, T TFailsafeOptions::*AField) {
  // T is deduced from the field, so one factory covers fields of different types as long as each
  // converts to and from a 32-bit integer by static_cast.
  return {AId,
          [AField](const TFrmMain& A) {
            return static_cast<std::int32_t>(A.FailsafeOptions().*AField);
          },
          [AField](TFrmMain& A, std::int32_t V) {
            // Writes straight into the panel's options, one field at a time; the value is cast
            // without a range check.
            A.AdditionalPanel().FailsafeOptions().*AField = static_cast<T>(V);
          },
          nullptr};
}

}  // namespace

// The table is built on the first call and kept for the rest of the program, so later calls return
// a view of the same rows.
std::span<const TSettingBinding> TSettingBindings::Bindings() {
  using F = TFrmMain;
  using C = TClickOptionsPanel;
  using T = TTargetPanel;
  using D = TAdditionalPanel;
  // The array has siCount places. A surplus row fails to compile, but a forgotten one leaves an
  // entry with empty functions at the end, and a misplaced one goes unnoticed here. A new setting
  // therefore needs its row at the same position as in the schema.
  static const std::array<TSettingBinding, std::size_t(siCount)> Table = {
      TSettingBinding{siTargetMode, [](const F& A) { return A.GetTargetMode(); },
                      [](F& A, std::int32_t V) {
                        // Any other value leaves the target as it is.
                        if (V == 0) A.FTarget.rbCurrentCursorPosition->setChecked(true);
                        if (V == 1) A.FTarget.rbCoordinates->setChecked(true);
                        if (V == 2) A.FTarget.rbMacros->setChecked(true);
                      },
                      nullptr},
      Spin(siIntervalHours, &C::seHours),
      Spin(siIntervalMinutes, &C::seMinutes),
      Spin(siIntervalSeconds, &C::seSeconds),
      Spin(siIntervalMillis, &C::seMillis),
      Check(siJitterEnabled, &C::chkJitter, &F::chkJitterClick),
      Spin(siJitterMs, &C::seJitterMs),
      TSettingBinding{siRepeatUntilStopped,
                      [](const F& A) {
                        // The choice between two radio buttons is stored as one number: 1 for
                        // until stopped, 0 for a repeat count.
                        return std::int32_t{A.ClickOptionsPanel().rbUntilStopped->isChecked()};
                      },
                      [](F& A, std::int32_t V) {
                        // An exclusive radio button is unchecked by checking the
                        // other one, which runs its rule: the same end state.
                        if (V != 0)
                          A.ClickOptionsPanel().rbUntilStopped->setChecked(true);
                        else
                          A.ClickOptionsPanel().rbRepeatCount->setChecked(true);
                      },
                      nullptr},
      Spin(siRepeatCount, &C::seRepeat),
      Combo(siClickButton, &C::cbButton),
      Combo(siClickType, &C::cbClickType, &F::cbClickTypeChange),
      Spin(siHoldMs, &C::seHoldMs),
      Check(siTopMost, &D::chkTopMost),
      Spin(siStartDelayS, &C::seStartDelaySS),
      Check(siMinimizeOnStart, &D::chkMinimizeToTrayOnStart),
      Hotkey(siHotkeyStartVk, haStart, &THotkeyData::Vk),
      Hotkey(siHotkeyStartMod, haStart, &THotkeyData::Modifiers),
      Hotkey(siHotkeyStopVk, haStop, &THotkeyData::Vk),
      Hotkey(siHotkeyStopMod, haStop, &THotkeyData::Modifiers),
      Hotkey(siHotkeyRecordVk, haRecord, &THotkeyData::Vk),
      Hotkey(siHotkeyRecordMod, haRecord, &THotkeyData::Modifiers),
      Spin(siCoordX, &T::edtCoordX),
      Spin(siCoordY, &T::edtCoordY),
      // Saved from the list box; loaded for the macro library to apply.
      TSettingBinding{siSelectedMacro,
                      [](const F& A) { return std::int32_t{A.FLibraryPanel->SelectedRow()}; },
                      [](F& A, std::int32_t V) { A.FLibraryPanel->SetPendingRow(V); }, nullptr},
      TSettingBinding{siPlaybackSpeed, [](const F& A) { return A.FTarget.cbSpeed->Percent(); },
                      [](F& A, std::int32_t V) { A.FTarget.cbSpeed->SetPercent(V); }, nullptr},
      Spin(siSpreadPx, &T::seSpread),
      Check(siSpreadMoves, &T::chkSpreadMoves),
      Failsafe(siFailsafeMouseMoved, &TFailsafeOptions::StopOnMove),
      Failsafe(siFailsafeCorner, &TFailsafeOptions::Corner),
      Failsafe(siFailsafeTimeLimited, &TFailsafeOptions::TimeLimited),
      Failsafe(siFailsafeTimeLimitS, &TFailsafeOptions::TimeLimitS),
      TSettingBinding{
          siStartHotkeyMode, [](const F& A) { return std::int32_t{A.HotkeyPanel().StartMode()}; },
          [](F& A, std::int32_t V) { A.HotkeyPanel().SetStartMode(static_cast<THotkeyMode>(V)); },
          nullptr},
      Check(siRecordKeys, &T::chkRecordKeys),
      Check(siClickKeyOn, &C::chkClickKey, &F::chkClickKeyClick),
      ClickKeyPart(siClickKeyVk, &THotkeyData::Vk),
      ClickKeyPart(siClickKeyMod, &THotkeyData::Modifiers),
  };
  // The span does not own the rows; it stays valid because the array is static.
  return Table;
}
