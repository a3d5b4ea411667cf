// The translation file that ships with the program.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "i18n/Translation.h"

namespace {

// Loads the shipped transl.dt from the source tree with German selected and checks both its raw
// bytes and the table made from it. TranslationTable holds one column per language, and the same
// index in two columns is the same text. The language code is set before the load, which picks the
// column by it; TearDown resets these globals because other tests in the process share them.
class TShippedTranslation : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    FBytes = File.readAll();
    CurrentLanguageCode = QStringLiteral("de");
    ASSERT_NO_THROW(LoadTranslationText(FBytes));
  }
  void TearDown() override {
    CurrentLanguageCode = QStringLiteral("en");
    CurrentLanguageIndex = 0;
    TranslationTable.clear();
  }
  QByteArray FBytes;
};

// Format markers in the order they appear: %s, %d, %0.1f, %%...
QStringList Placeholders(const QString& AText) {
  // A blank counts as a flag, so "50% of" yields the marker "% o".
  static const QRegularExpression Marker(QStringLiteral("%[-+ #0]*\\d*(?:\\.\\d+)?[a-zA-Z%]"));
  QStringList Found;
  for (const QRegularExpressionMatch& Match : Marker.globalMatch(AText)) Found << Match.captured();
  return Found;
}

TEST_F(TShippedTranslation, HoldsEnglishAndGerman) {
  ASSERT_GE(TranslationTable.size(), 2u);
  EXPECT_EQ(TranslationTable[0].mid(0, 2), (QStringList{"English", "en"}));
  EXPECT_EQ(TranslationTable[1].mid(0, 2), (QStringList{"Deutsch", "de"}));
  EXPECT_EQ(TranslationTable[0].size(), TranslationTable[1].size());
  EXPECT_EQ(CurrentLanguageIndex, 1);
}

TEST_F(TShippedTranslation, IsCleanUtf8WithCrLfAndNoLeftoverLines) {
  const QString Text = QString::fromUtf8(FBytes);
  EXPECT_FALSE(Text.contains(QChar::ReplacementCharacter));
  // Equal counts of pairs, line feeds and carriage returns mean that neither character occurs
  // alone.
  EXPECT_EQ(FBytes.count("\r\n"), FBytes.count('\n'));
  EXPECT_EQ(FBytes.count("\r\n"), FBytes.count('\r'));
  EXPECT_TRUE(FBytes.endsWith("\r\n"));
  // Every line belongs to a record: nothing is silently ignored.
  const qsizetype Lines = FBytes.count("\r\n");
  // One line holds the language count; the rest must divide evenly, so with two languages an even
  // number follows it.
  EXPECT_EQ((Lines - 1) % static_cast<qsizetype>(TranslationTable.size()), 0);
}

TEST_F(TShippedTranslation, EveryTextIsTranslatedWithTheSamePlaceholders) {
  const QStringList& English = TranslationTable[0];
  const QStringList& German = TranslationTable[1];
  QSet<QString> Seen;
  // Records 0 and 1 are the language's name and code, not texts.
  for (qsizetype Record = 2; Record < English.size(); ++Record) {
    const QString& Key = English[Record];
    EXPECT_FALSE(Seen.contains(Key))
        << "a second record would never be used: " << Key.toStdString();
    Seen.insert(Key);
    EXPECT_FALSE(German[Record].isEmpty()) << Key.toStdString();
    // The order counts as well, since arguments are filled in by position.
    EXPECT_EQ(Placeholders(German[Record]), Placeholders(Key)) << Key.toStdString();
  }
}

TEST_F(TShippedTranslation, CoversTheTextsBuiltAtRunTime) {
  // A few that are easy to get subtly wrong: dashes, double spaces, blanks.
  const char* const Keys[] = {
      "Hotkeys \u2014 Start: %s  |  Stop: %s",
      "Recording starts in %d...",
      "Recording starts in %d ...",
      "Running... Press %s to stop",
      "Macro saved: %s. %s",
      "Stopped by hotkey. Clicks done: ",
      "Ready",
  };
  for (const char* Key : Keys) {
    const QString Text = QString::fromUtf8(Key);
    EXPECT_TRUE(TranslationTable[0].contains(Text)) << Key;
    // Translate returns the text itself when it finds no translation, so an equal result means a
    // missing one.
    EXPECT_NE(Translate(Text), Text) << Key;
  }
}

}  // namespace
