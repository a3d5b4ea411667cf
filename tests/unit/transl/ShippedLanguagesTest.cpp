// The sixteen languages of the shipped translation file: names, codes and
// every translation checked against its English key.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <string>

#include "i18n/Translation.h"

namespace {

struct TLanguage {
  const char* Code;
  const char* Name;  // in its own script
};

const TLanguage Languages[] = {
    {"en", "English"},    {"de", "Deutsch"},  {"ar", "العربية"},   {"cn", "简体中文"},
    {"cs", "Čeština"},    {"el", "Ελληνικά"}, {"es", "Español"},   {"fr", "Français"},
    {"hu", "Magyar"},     {"it", "Italiano"}, {"jp", "日本語"},    {"kr", "한국어"},
    {"nl", "Nederlands"}, {"pl", "Polski"},   {"pt", "Português"}, {"tr", "Türkçe"},
};

void PrintTo(const TLanguage& ALanguage, std::ostream* AOut) { *AOut << ALanguage.Code; }

QByteArray ShippedBytes() {
  QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
  if (!File.open(QIODevice::ReadOnly)) return {};
  return File.readAll();
}

// Loads the shipped file with ACode as the current language.
void LoadShipped(const QString& ACode) {
  CurrentLanguageCode = ACode;
  LoadTranslationText(ShippedBytes());
}

void ResetTranslation() {
  CurrentLanguageCode = QStringLiteral("en");
  CurrentLanguageIndex = 0;
  TranslationTable.clear();
}

// Format markers in the order they appear: %s, %d, %0.1f, %%...
QStringList Placeholders(const QString& AText) {
  static const QRegularExpression Marker(QStringLiteral("%[-+ #0]*\\d*(?:\\.\\d+)?[a-zA-Z%]"));
  QStringList Found;
  for (const QRegularExpressionMatch& Match : Marker.globalMatch(AText)) Found << Match.captured();
  return Found;
}

std::string Quoted(const QString& AText) { return '"' + AText.toStdString() + '"'; }

class TShippedLanguages : public ::testing::Test {
 protected:
  void TearDown() override { ResetTranslation(); }
};

TEST_F(TShippedLanguages, FileIsUtf8WithCrLfAndWholeRecords) {
  const QByteArray Bytes = ShippedBytes();
  ASSERT_FALSE(Bytes.isEmpty());
  EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_FALSE(QString::fromUtf8(Bytes).contains(QChar::ReplacementCharacter));
  EXPECT_EQ(Bytes.count("\r\n"), Bytes.count('\n'));
  EXPECT_EQ(Bytes.count("\r\n"), Bytes.count('\r'));
  EXPECT_TRUE(Bytes.endsWith("\r\n"));
  const qsizetype Lines = Bytes.count("\r\n");
  EXPECT_EQ((Lines - 1) % std::size(Languages), 0) << "lines that fill no record are ignored";
}

TEST_F(TShippedLanguages, HoldsEveryLanguageWithItsOwnNameAndCode) {
  ASSERT_NO_THROW(LoadShipped(QStringLiteral("en")));
  ASSERT_EQ(TranslationTable.size(), std::size(Languages));
  for (std::size_t I = 0; I < std::size(Languages); ++I) {
    ASSERT_GE(TranslationTable[I].size(), 2) << Languages[I].Code;
    EXPECT_EQ(TranslationTable[I][0], QString::fromUtf8(Languages[I].Name)) << Languages[I].Code;
    EXPECT_EQ(TranslationTable[I][1], QString::fromLatin1(Languages[I].Code));
    // Every column as long as the English one: no text falls off the end.
    EXPECT_EQ(TranslationTable[I].size(), TranslationTable[0].size()) << Languages[I].Code;
  }
}

TEST_F(TShippedLanguages, EveryCodeTheSystemLanguageCanChooseIsShipped) {
  ASSERT_NO_THROW(LoadShipped(QStringLiteral("en")));
  QSet<QString> Codes;
  for (const QStringList& Column : TranslationTable) Codes.insert(Column.value(1));
  for (int Primary = 0; Primary < 256; ++Primary) {
    const QString Code = DefaultLanguageCodeForLangId(static_cast<std::uint16_t>(Primary));
    EXPECT_TRUE(Codes.contains(Code))
        << "primary language " << Primary << " chooses " << Quoted(Code);
  }
}

TEST_F(TShippedLanguages, KeysAreUniqueAndNeverANameOrCode) {
  ASSERT_NO_THROW(LoadShipped(QStringLiteral("en")));
  const QStringList& English = TranslationTable[0];
  QSet<QString> Seen;
  for (qsizetype Record = 2; Record < English.size(); ++Record) {
    // The lookup searches the name and code records too, and the first match wins.
    EXPECT_FALSE(Seen.contains(English[Record]) || English[Record] == English[0] ||
                 English[Record] == English[1])
        << "a record that would never be used: " << Quoted(English[Record]);
    Seen.insert(English[Record]);
  }
}

// One run per language, so a failure names the language.
class TShippedTranslation : public ::testing::TestWithParam<TLanguage> {
 protected:
  void SetUp() override { ASSERT_NO_THROW(LoadShipped(QString::fromLatin1(GetParam().Code))); }
  void TearDown() override { ResetTranslation(); }
};

TEST_P(TShippedTranslation, EveryTextIsTranslatedWithTheSamePlaceholders) {
  ASSERT_GT(CurrentLanguageIndex, 0) << "the file has no column for this code";
  const QStringList& English = TranslationTable[0];
  const QStringList& Column = TranslationTable[static_cast<std::size_t>(CurrentLanguageIndex)];
  ASSERT_EQ(Column.size(), English.size());
  for (qsizetype Record = 2; Record < English.size(); ++Record) {
    const QString& Key = English[Record];
    const QString& Text = Column[Record];
    EXPECT_FALSE(Text.trimmed().isEmpty()) << Quoted(Key);
    EXPECT_EQ(Placeholders(Text), Placeholders(Key)) << Quoted(Key) << " -> " << Quoted(Text);
    // A count is appended after these; without the blank it would stick to the word.
    EXPECT_EQ(Text.endsWith(u' '), Key.endsWith(u' ')) << Quoted(Key) << " -> " << Quoted(Text);
    EXPECT_EQ(Text.startsWith(u' '), Key.startsWith(u' ')) << Quoted(Key) << " -> " << Quoted(Text);
    // The lookup returns what the file holds for the key.
    EXPECT_EQ(Translate(Key), Text);
  }
}

TEST_P(TShippedTranslation, AbortIsToldApartFromSkipAndExit) {
  // The update dialog knows a download is running only by the button's text.
  const QString Abort = Translate(QStringLiteral("Abort"));
  EXPECT_NE(Abort, Translate(QStringLiteral("Skip")));
  EXPECT_NE(Abort, Translate(QStringLiteral("Exit")));
}

INSTANTIATE_TEST_SUITE_P(AllButEnglish, TShippedTranslation,
                         ::testing::ValuesIn(std::begin(Languages) + 1, std::end(Languages)),
                         [](const ::testing::TestParamInfo<TLanguage>& AInfo) {
                           return std::string(AInfo.param.Code);
                         });

}  // namespace
