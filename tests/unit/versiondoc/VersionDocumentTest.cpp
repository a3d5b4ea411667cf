// The version document's first line, the change list and the comparison
// with the running version.
#include <gtest/gtest.h>

#include <optional>

#include "update/VersionDocument.h"

namespace {

struct TLinesCase {
  const char* Name;
  QByteArray Bytes;
  QStringList Lines;
};

class TDocumentLines : public ::testing::TestWithParam<TLinesCase> {};

TEST_P(TDocumentLines, SplitsAsWritten) {
  EXPECT_EQ(DocumentLines(GetParam().Bytes), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, TDocumentLines,
    ::testing::Values(TLinesCase{"Empty", "", {}}, TLinesCase{"OnlyBom", "\xEF\xBB\xBF", {}},
                      TLinesCase{"OneLineNoBreak", "24/20", {"24/20"}},
                      TLinesCase{"BomSkipped",
                                 "\xEF\xBB\xBF"
                                 "24/20\r\nx",
                                 {"24/20", "x"}},
                      TLinesCase{"BomOnlyAtStart",
                                 "a\r\n\xEF\xBB\xBF"
                                 "b",
                                 {"a", QString(QChar(0xFEFF)) + "b"}},
                      TLinesCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      TLinesCase{"Lf", "a\nb\n", {"a", "b"}},
                      TLinesCase{"Cr", "a\rb\r", {"a", "b"}},
                      TLinesCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                      TLinesCase{"Mixed", "a\r\n\r\nb\rc\n", {"a", "", "b", "c"}},
                      TLinesCase{"OnlyBreak", "\r\n", {""}},
                      TLinesCase{"Utf8", "\xC3\xA4nderung", {QString::fromUtf8("\u00E4nderung")}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(TChangeListLines, DropsEmptyLinesButKeepsBlankOnesInOrder) {
  EXPECT_EQ(ChangeListLines("\r\nFirst\r\n\r\nSecond\n\n  \nThird\r\n\r\n"),
            (QStringList{"First", "Second", "  ", "Third"}));
  EXPECT_TRUE(ChangeListLines("").isEmpty());
  EXPECT_TRUE(ChangeListLines("\r\n\n\r").isEmpty());
}

TEST(TParseVersionCode, TheWholeTextIsADecimalInteger) {
  const std::pair<const char*, std::optional<int>> Cases[] = {
      {"24", 24},
      {"0", 0},
      {"007", 7},
      {"+24", 24},
      {"-3", -3},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"99999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"2.4", std::nullopt},
      {" 24", std::nullopt},
      {"24 ", std::nullopt},
      {"0x18", std::nullopt},
      {"$18", std::nullopt},
      {"24a", std::nullopt},
      {"1e2", std::nullopt},
      {"--1", std::nullopt},
      {"\xD9\xA2\xD9\xA4", std::nullopt},  // Arabic-Indic digits
  };
  for (const auto& [Text, Expected] : Cases)
    EXPECT_EQ(ParseVersionCode(QString::fromUtf8(Text)), Expected) << Text;
}

TEST(TParseVersionLine, OnlyTheFirstSlashSeparates) {
  const std::optional<TVersionLine> Line = ParseVersionLine("24/20");
  ASSERT_TRUE(Line);
  EXPECT_EQ(Line->LatestText, "24");
  EXPECT_EQ(Line->LatestVersionCode, 24);
  EXPECT_EQ(Line->MinimumVersionCode, 20);

  for (const char* Bad :
       {"24", "", "/", "24/", "/20", "2.4/2.0", "24/20/3", "24//20", "24 /20", "24/20 ", "x/20"})
    EXPECT_FALSE(ParseVersionLine(Bad)) << Bad;
}

TEST(TVersionDisplayText, PointBeforeTheLastCharacterOfTheTextAsWritten) {
  const std::pair<const char*, const char*> Cases[] = {
      {"24", "2.4"}, {"100", "10.0"}, {"7", ".7"}, {"024", "02.4"}, {"", ""}};
  for (const auto& [Text, Expected] : Cases) EXPECT_EQ(VersionDisplayText(Text), Expected) << Text;
}

// The code the check compares and the text the windows show come from one
// version: a newer version's code must read as its text in the dialog.
TEST(TRunningVersion, ItsCodeReadsAsTheVersionText) {
  EXPECT_EQ(VersionDisplayText(QString::number(RunningVersionCode)),
            QString::fromLatin1(VersionText));
}

TEST(TJudgeVersion, StrictComparisonsMinimumFirst) {
  struct TCase {
    int Latest, Minimum;
    TUpdateKind Expected;
  };
  const TCase Cases[] = {
      {24, 20, TUpdateKind::ukOptional},  {24, 24, TUpdateKind::ukMandatory},
      {23, 20, TUpdateKind::ukNone},      {23, 23, TUpdateKind::ukNone},
      {23, 24, TUpdateKind::ukMandatory}, {22, 24, TUpdateKind::ukMandatory},
      {100, 20, TUpdateKind::ukOptional}, {22, 20, TUpdateKind::ukNone},
      {-5, -5, TUpdateKind::ukNone},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(JudgeVersion(TVersionLine{QString::number(Case.Latest), Case.Latest, Case.Minimum}),
              Case.Expected)
        << Case.Latest << "/" << Case.Minimum;
}

}  // namespace
