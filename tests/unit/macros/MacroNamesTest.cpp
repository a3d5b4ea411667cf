/*
 * Checks the text made for recordings: a file name cleaned of reserved characters, a time stamp
 * with its file stem, and a display name that ends in the length in seconds. The calls share no
 * state but the default QLocale, which the last test changes and its fixture puts back.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "macros/MacroNames.h"

namespace {

TEST(MacroNames, SafeMacroFileNameTrimsAndReplacesReservedCharacters) {
  const struct {
    // Each reserved character gets its own underscore, nine for nine. Trimming takes control
    // characters too, but only at the ends.
    QString In;
    QString Out;
  } Cases[] = {
      {"a/b:c", "a_b_c"},
      {"\"*/:<>?\\|", "_________"},
      {" \t\n Test 2 \r\x01", "Test 2"},
      {"inner  \t blanks", "inner  \t blanks"},
      {QString::fromUtf8("Ünïcødé ✓ 日本"), QString::fromUtf8("Ünïcødé ✓ 日本")},
      {"   ", ""},
      {"2024-05-01_14.03.07", "2024-05-01_14.03.07"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(SafeMacroFileName(Case.In), Case.Out) << Case.In.toStdString();
}

TEST(MacroNames, StampUsesA24HourClockAndZeroPadding) {
  EXPECT_EQ(RecordingStamp(QDateTime(QDate(2024, 5, 1), QTime(14, 3, 7))), "2024-05-01 14.03.07");
  EXPECT_EQ(RecordingStamp(QDateTime(QDate(987, 12, 31), QTime(0, 0, 0))), "0987-12-31 00.00.00");
  EXPECT_EQ(RecordingFileStem("2024-05-01 14.03.07"), "2024-05-01_14.03.07");
}

class MacroNamesLocale : public ::testing::Test {
 protected:
  QLocale FSaved;
  // The default locale is global to the process, so a change left behind would reach later tests.
  void TearDown() override { QLocale::setDefault(FSaved); }
};

TEST_F(MacroNamesLocale, NameShowsSecondsToOneDecimalWithTheLocaleSeparator) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // A tie rounds up: 2250 ms is exactly 2.25 and gives 2.3, where rounding half to even would give
  // 2.2.
  const struct {
    std::uint32_t Ms;
    const char* Seconds;
  } Cases[] = {{2380, "2.4"}, {0, "0.0"},    {49, "0.0"},           {50, "0.1"},
               {2350, "2.4"}, {2250, "2.3"}, {12345678, "12345.7"}, {4294967295u, "4294967.3"}};
  for (const auto& Case : Cases)
    EXPECT_EQ(RecordingName("S", Case.Ms), QString("S (%1s)").arg(Case.Seconds)) << Case.Ms;

  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(RecordingName("2024-05-01 14.03.07", 2380), "2024-05-01 14.03.07 (2,4s)");
  // No grouping of thousands, as the plain number format has none.
  EXPECT_EQ(RecordingName("S", 12345678), "S (12345,7s)");
}

}  // namespace
