// The settings schema against the stored format: every key of settings.ini
// with its section, kind, default and range, in the order files are written.
// Files written by earlier versions rely on each of these.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/TSettingsSchema.h"

namespace {

// Short names for the kinds keep each row of Stored on one line.
constexpr TSettingKind Int = TSettingKind::skInteger;
constexpr TSettingKind Bool = TSettingKind::skBoolean;
// Differs from Int in what an out-of-range value becomes: an Int goes to the nearest end of its
// range, this kind to its default. With the range 10 to 1000 and default 100, a stored 9 loads as
// 100, not 10.
constexpr TSettingKind IntOrDefault = TSettingKind::skIntegerOrDefault;

// One expected row, written out in literals instead of being derived from the schema, so that a
// change to a key, default or range there fails here. An empty Range means the schema must have
// none either.
struct TRow {
  const char* Section;
  const char* Key;
  TSettingKind Kind;
  std::int32_t Default;
  std::optional<TSettingRange> Range;
};

// Compared with the schema by index, so a new setting needs its row at the same position. A
// section need not be contiguous: the two UI rows have the Delay row between them.
const TRow Stored[] = {
    {"Target", "mode", Int, 0, std::nullopt},
    {"Interval", "h", Int, 0, TSettingRange{0, 23}},
    {"Interval", "m", Int, 0, TSettingRange{0, 59}},
    {"Interval", "s", Int, 0, TSettingRange{0, 59}},
    {"Interval", "ms", Int, 100, TSettingRange{0, 999}},
    {"Interval", "jitterEnabled", Bool, 0, std::nullopt},
    {"Interval", "jitterMs", Int, 0, TSettingRange{0, 999}},
    {"Repeat", "untilStopped", Bool, 1, std::nullopt},
    {"Repeat", "count", Int, 100, TSettingRange{1, 65535}},
    {"Click", "button", Int, 0, std::nullopt},
    {"Click", "type", Int, 0, std::nullopt},
    {"Click", "holdMs", Int, 80, TSettingRange{0, 10000}},
    {"UI", "topMost", Bool, 0, std::nullopt},
    {"Delay", "startDelayS", Int, 0, TSettingRange{0, 65535}},
    {"UI", "minimizeOnStart", Bool, 0, std::nullopt},
    {"HotkeyStart", "vk", Int, 0x53, std::nullopt},
    {"HotkeyStart", "mod", Int, 6, std::nullopt},
    {"HotkeyStop", "vk", Int, 0x58, std::nullopt},
    {"HotkeyStop", "mod", Int, 6, std::nullopt},
    {"HotkeyStartMacros", "vk", Int, 0x52, std::nullopt},
    {"HotkeyStartMacros", "mod", Int, 6, std::nullopt},
    {"Coords", "x", Int, 0, TSettingRange{0, 100000}},
    {"Coords", "y", Int, 0, TSettingRange{0, 100000}},
    {"Macros", "selected", Int, -1, std::nullopt},
    {"Playback", "speedPercent", IntOrDefault, 100, TSettingRange{10, 1000}},
    {"Spread", "px", Int, 0, TSettingRange{0, 500}},
    {"Spread", "movesToo", Bool, 0, std::nullopt},
    {"Failsafe", "mouseMoved", Bool, 1, std::nullopt},
    {"Failsafe", "corner", Int, 0, TSettingRange{0, 4}},
    {"Failsafe", "timeLimit", Bool, 0, std::nullopt},
    {"Failsafe", "timeLimitS", Int, 3600, TSettingRange{1, 86399}},
    {"Activation", "startMode", Int, 0, TSettingRange{0, 2}},
    {"Keyboard", "record", Bool, 0, std::nullopt},
    {"Keyboard", "clickKey", Bool, 0, std::nullopt},
    {"Keyboard", "vk", Int, 0, std::nullopt},
    {"Keyboard", "mod", Int, 0, std::nullopt},
};

TEST(TSettingsSchema, EveryStoredKeyInTheWrittenOrder) {
  const auto Rows = TSettingsSchema::Settings();
  // Fatal, because the loop indexes Stored with the schema's count and a longer schema would read
  // past the array.
  ASSERT_EQ(Rows.size(), std::size(Stored));
  for (std::size_t I = 0; I < Rows.size(); ++I) {
    const TSetting& Row = Rows[I];
    const TRow& Expected = Stored[I];
    SCOPED_TRACE(std::string(Expected.Section) + "/" + Expected.Key);
    EXPECT_STREQ(Row.Section, Expected.Section);
    EXPECT_STREQ(Row.Key, Expected.Key);
    EXPECT_EQ(Row.Kind, Expected.Kind);
    EXPECT_EQ(Row.Default, Expected.Default);
    // Fatal on a mismatch, since the lines below dereference the expected range whenever the
    // schema's row has one.
    ASSERT_EQ(Row.Range.has_value(), Expected.Range.has_value());
    if (Row.Range) {
      EXPECT_EQ(Row.Range->Min, Expected.Range->Min);
      EXPECT_EQ(Row.Range->Max, Expected.Range->Max);
      // A default outside its own range would be changed by clamping, so a setting could not keep
      // it through a load.
      EXPECT_GE(Row.Default, Row.Range->Min);
      EXPECT_LE(Row.Default, Row.Range->Max);
    }
    // Compares addresses, not contents: looking a row up by its id must lead back to the same
    // element. Two rows sharing an id would fail for at least one of them.
    EXPECT_EQ(&TSettingsSchema::Of(Row.Id), &Row);
  }
}

// Runs single values through Clamped, covering ranges with both ends, settings with no range,
// booleans and the speed. Hours of 24 become 23, a boolean stored as 5 becomes 1, and a target
// mode of 7 stays 7 as its row has no range.
TEST(TSettingsSchema, LoadedValuesAreClampedIntoTheirRange) {
  const struct {
    TSettingId Id;
    std::int32_t Stored;
    std::int32_t Loaded;
  } Cases[] = {
      {TSettingId::siIntervalHours, 24, 23},      {TSettingId::siIntervalHours, -1, 0},
      {TSettingId::siIntervalMillis, 999, 999},   {TSettingId::siRepeatCount, 0, 1},
      {TSettingId::siRepeatCount, 70000, 65535},  {TSettingId::siHoldMs, 10001, 10000},
      {TSettingId::siCoordX, 100001, 100000},     {TSettingId::siCoordY, -5, 0},
      // Taken as stored: their owners decide what an odd value means.
      {TSettingId::siTargetMode, 7, 7},           {TSettingId::siClickButton, -3, -3},
      {TSettingId::siSelectedMacro, 12345, 12345}, {TSettingId::siHotkeyStartVk, 0x10053, 0x10053},
      {TSettingId::siJitterEnabled, 5, 1},        {TSettingId::siTopMost, 0, 0},
      // An odd speed plays at the normal one, not at the nearest end.
      {TSettingId::siPlaybackSpeed, 10, 10},      {TSettingId::siPlaybackSpeed, 1000, 1000},
      {TSettingId::siPlaybackSpeed, 9, 100},      {TSettingId::siPlaybackSpeed, 1001, 100},
      {TSettingId::siPlaybackSpeed, -400, 100},   {TSettingId::siPlaybackSpeed, 250, 250},
      {TSettingId::siSpreadPx, 501, 500},         {TSettingId::siSpreadPx, -1, 0},
  };
  for (const auto& Case : Cases) {
    // The row is looked up by id, so these cases do not depend on the order of the schema.
    const TSetting& Row = TSettingsSchema::Of(Case.Id);
    EXPECT_EQ(TSettingsSchema::Clamped(Row, Case.Stored), Case.Loaded)
        << Row.Section << "/" << Row.Key << " stored as " << Case.Stored;
  }
}

}  // namespace
