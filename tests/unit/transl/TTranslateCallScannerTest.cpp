// The scanner behind the program-texts check: what it takes for a literal
// call, and what it must not mistake for one.
#include <gtest/gtest.h>

#include "TTranslateCallScanner.h"

namespace {

// One source snippet with a single call; Expected is compared with Text or Argument depending on
// IsLiteral.
struct TScanCase {
  const char* Source;
  bool IsLiteral;
  const char* Expected;  // the text, or the argument as written
};

const TScanCase Cases[] = {
    {R"~(Translate(QStringLiteral("Ready")))~", true, "Ready"},
    {R"~(Translate( QString::fromUtf8 ( "Jitter +/- (ms)" ) ))~", true, "Jitter +/- (ms)"},
    {R"~(Translate(QString::fromLatin1("Version: ")) + V)~", true, "Version: "},
    {R"~(Translate("Plain"))~", true, "Plain"},
    {R"~(Translate(u"Wide"))~", true, "Wide"},
    {"Translate(QStringLiteral(\"One \"\n    \"text, two lines\"))", true, "One text, two lines"},
    {R"~(Translate(QString::fromUtf8("A \u2014 B \"q\" \\ %s")))~", true, "A \u2014 B \"q\" \\ %s"},
    {R"~(Translate(QStringLiteral("Failed to set data for '%s'")).replace(X, Y))~", true,
     "Failed to set data for '%s'"},
    {R"~(Translate(R"x(raw (text))x"))~", true, "raw (text)"},
    {R"~(Translate(Text) + QString::number(N))~", false, "Text"},
    {R"~(Translate(QString::fromUtf8(ATexts[I])))~", false, "QString::fromUtf8(ATexts[I])"},
    {R"~(Translate(QStringLiteral("A") + Suffix))~", false, "QStringLiteral(\"A\") + Suffix"},
    {R"~(Translate(Cond ? QStringLiteral("A") : QStringLiteral("B")))~", false,
     "Cond ? QStringLiteral(\"A\") : QStringLiteral(\"B\")"},
};

TEST(TTranslateCallScanner, TellsLiteralCallsFromOthers) {
  for (const TScanCase& Case : Cases) {
    const auto Calls = FindCalls(QString::fromUtf8(Case.Source), QStringLiteral("Translate"));
    // A fatal check, since Calls[0] is read below.
    ASSERT_EQ(Calls.size(), 1u) << Case.Source;
    EXPECT_EQ(Calls[0].IsLiteral, Case.IsLiteral) << Case.Source;
    const QString Got = Case.IsLiteral ? Calls[0].Text : Calls[0].Argument;
    EXPECT_EQ(Got.toStdString(), std::string(Case.Expected)) << Case.Source;
  }
}

// The snippets are turned away at different steps: the declaration by its const argument, longer
// names by the characters around the match, comments by StripComments, the string by SkipQuoted.
TEST(TTranslateCallScanner, SkipsWhatIsNoCall) {
  const char* const Sources[] = {
      "QString Translate(const QString& AText);",  // the declaration
      "void TFrmMain::TranslateInterface() {}",    // a longer name
      "TranslateComboItems(cbButton, Items);",
      "// Translate(QStringLiteral(\"commented\"))",
      "/* Translate(Text) */",
      "const char* S = \"Translate(Text)\";",  // inside a literal
      "MyTranslate(Text);",
  };
  for (const char* Source : Sources)
    EXPECT_TRUE(FindCalls(QString::fromUtf8(Source), QStringLiteral("Translate")).empty())
        << Source;
}

// The first two arguments end at the comma before 10 and FValue. The third line is a declaration,
// dropped because its argument starts with const, so two texts remain, in source order.
TEST(TTranslateCallScanner, HelperCallsGiveTheirFirstLiteralArgument) {
  const QString Source = QStringLiteral(
      "EnterCompactUi(CountdownText(\"Starts in %d...\", 10));\n"
      "SetCompactUiText(CountdownText(\"Starts in %d ...\", FValue));\n"
      "QString CountdownText(const char* AFormat, int AValue);\n");
  EXPECT_EQ(LiteralArguments(Source, QStringLiteral("CountdownText")),
            (QStringList{"Starts in %d...", "Starts in %d ..."}));
}

// The quote in '"' must not open a string, and the mark in 1'000 must not start a character
// literal: no closing mark follows, so it would swallow the rest and lose the last text.
TEST(TTranslateCallScanner, AllLiteralsJoinsAdjacentPiecesAndSkipsComments) {
  const QString Source = QStringLiteral(
      "const char* const A[] = {\"Left\", \"Ri\" \"ght\"};  // \"Comment\"\n"
      "char Q = '\"'; auto N = 1'000; const char* B = \"Mid\\\"dle\";\n");
  EXPECT_EQ(AllLiterals(Source), (QStringList{"Left", "Right", "Mid\"dle"}));
}

}  // namespace
