#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class TFrmMain;

enum class TSettingKind { skInteger, skBoolean };

struct TSettingRange {
  std::int32_t Min;
  std::int32_t Max;
};

// One key of settings.ini: where it is stored, what it holds, how it reaches
// the window.
struct TSettingKey {
  const char* Section;
  const char* Key;
  TSettingKind Kind;
  // The value when the key is absent; none means what the window holds now
  // (its start value).
  std::optional<std::int32_t> FixedDefault;
  // Loaded values are clamped into it.
  std::optional<TSettingRange> Range;
  // The window's current value (saved, and the default when none is fixed).
  std::function<std::int32_t(const TFrmMain& AForm)> Get;
  // Puts a loaded value into the window, as the user would: check boxes and
  // radio buttons run their rules when their state changes.
  std::function<void(TFrmMain& AForm, std::int32_t AValue)> Set;
  // The rule that loading runs right after this key, if any.
  std::function<void(TFrmMain& AForm)> AfterLoad;
};

// Every key of settings.ini, once, in the order it is written and read.
class TSettingsTable {
 public:
  static std::span<const TSettingKey> Keys();
};
