#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "settings/TSettingsSchema.h"

class TFrmMain;

// How one key of the settings schema reaches the window.
struct TSettingBinding {
  TSettingId Id;
  // The window's current value, as saved.
  std::function<std::int32_t(const TFrmMain& AForm)> Get;
  // Puts a value into the window, as the user would: check boxes and radio
  // buttons run their rules when their state changes.
  std::function<void(TFrmMain& AForm, std::int32_t AValue)> Set;
  // The rule that loading runs right after this key, if any.
  std::function<void(TFrmMain& AForm)> AfterLoad;
};

// One binding per schema row, in the schema's order.
class TSettingBindings {
 public:
  static std::span<const TSettingBinding> Bindings();
};
