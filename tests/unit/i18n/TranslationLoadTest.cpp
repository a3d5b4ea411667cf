// The translation file loader and the lookup, on files written to a
// temporary folder and read through LoadTranslations.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <utility>
#include <vector>

#include "i18n/Translation.h"
#include "support/FakePlatform.h"

namespace {

class TTranslationLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    CurrentLanguageCode = QStringLiteral("en");
    CurrentLanguageIndex = 0;
    TranslationTable.clear();
  }
  void TearDown() override {
    CurrentLanguageCode = QStringLiteral("en");
    CurrentLanguageIndex = 0;
    TranslationTable.clear();
  }

  QString FilePath() const { return FDir.filePath(QStringLiteral("transl.dt")); }
  void WriteFile(const QByteArray& ABytes) const {
    QFile File(FilePath());
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(File.write(ABytes), ABytes.size());
  }
  void Store(const QString& ACode) {
    FStore.Values[LanguageKeyPath() + "|CurrentLanguage"] = ACode;
  }
  // Writes the file, stores the code (if any) and loads.
  void Load(const QByteArray& ABytes, const std::optional<QString>& AStored) {
    WriteFile(ABytes);
    if (AStored) Store(*AStored);
    LoadTranslations(FStore, FilePath());
  }
  std::vector<qsizetype> ColumnSizes() const {
    std::vector<qsizetype> Sizes;
    for (const QStringList& Column : TranslationTable) Sizes.push_back(Column.size());
    return Sizes;
  }

  QTemporaryDir FDir;
  TFakeUserStore FStore;
};

// The English/German file of the examples: "Start" has a translation,
// "Stop" an empty one.
const QByteArray TwoLanguages = "2\nEnglish\nDeutsch\nen\nde\nStart\nStarten\nStop\n\n";

TEST_F(TTranslationLoad, GermanFromTheStoreTranslatesExactKeysOnly) {
  Load(TwoLanguages, QStringLiteral("de"));
  EXPECT_EQ(CurrentLanguageIndex, 1);
  EXPECT_EQ(CurrentLanguageCode, "de");
  EXPECT_EQ(Translate("Start"), "Starten");
  EXPECT_EQ(Translate("Stop"), "Stop");    // empty translation
  EXPECT_EQ(Translate("start"), "start");  // case matters
  EXPECT_EQ(Translate("Start "), "Start ");
  EXPECT_EQ(Translate("Unknown"), "Unknown");
  // Names and codes are records like any other.
  EXPECT_EQ(Translate("English"), "Deutsch");
  EXPECT_EQ(Translate("en"), "de");
}

TEST_F(TTranslationLoad, StoredCodeChoosesTheColumnIgnoringCase) {
  struct TCase {
    std::optional<QString> Stored;
    std::int32_t Index;
    const char* Code;  // CurrentLanguageCode after the load
  };
  const TCase Cases[] = {
      {QStringLiteral("DE"), 1, "DE"},  // the stored spelling stays
      {QStringLiteral("de"), 1, "de"},
      {QStringLiteral("En"), 0, "En"},
      {QStringLiteral("fr"), 0, "fr"},  // no such language: English, code kept
      {QStringLiteral(""), 0, ""},
      {QStringLiteral("de "), 0, "de "},  // codes are compared whole
  };
  for (const TCase& Case : Cases) {
    SetUp();
    FStore.Values.clear();
    Load(TwoLanguages, Case.Stored);
    EXPECT_EQ(CurrentLanguageIndex, Case.Index) << Case.Code;
    EXPECT_EQ(CurrentLanguageCode, QString::fromUtf8(Case.Code));
  }
}

TEST_F(TTranslationLoad, WithoutStoredValueTheSystemLanguageDecides) {
  Load(TwoLanguages, std::nullopt);
  EXPECT_EQ(CurrentLanguageCode, DefaultLanguageCode());
  EXPECT_EQ(CurrentLanguageIndex, DefaultLanguageCode() == "de" ? 1 : 0);
}

TEST_F(TTranslationLoad, LineEndsAndByteOrderMarkDoNotChangeTheTable) {
  const std::vector<QStringList> Expected = {{"English", "en", "Version: ", "", "Start"},
                                             {"Deutsch", "de", "Version: ", "Leer", "Starten"}};
  const QByteArray Variants[] = {
      "2\nEnglish\nDeutsch\nen\nde\nVersion: \nVersion: \n\nLeer\nStart\nStarten\n",
      "2\r\nEnglish\r\nDeutsch\r\nen\r\nde\r\nVersion: \r\nVersion: "
      "\r\n\r\nLeer\r\nStart\r\nStarten\r\n",
      "2\rEnglish\rDeutsch\ren\rde\rVersion: \rVersion: \r\rLeer\rStart\rStarten\r",
      "2\r\nEnglish\nDeutsch\ren\r\nde\nVersion: \rVersion: \r\n\nLeer\rStart\r\nStarten",
      "\xEF\xBB\xBF"
      "2\r\nEnglish\r\nDeutsch\r\nen\r\nde\r\nVersion: \r\nVersion: \r\n\r\nLeer\r\n"
      "Start\r\nStarten\r\n",
  };
  int Variant = 0;
  for (const QByteArray& Bytes : Variants) {
    SetUp();
    Load(Bytes, QStringLiteral("de"));
    EXPECT_EQ(TranslationTable, Expected) << "variant " << Variant;
    EXPECT_EQ(CurrentLanguageIndex, 1) << "variant " << Variant;
    ++Variant;
  }
}

TEST_F(TTranslationLoad, TrailingLinesThatDoNotFillARecordAreIgnored) {
  // Four languages, one text record, then three lines of an unfinished record.
  Load(
      "4\nEnglish\nDeutsch\nFrancais\nEspanol\nen\nde\nfr\nes\n"
      "Start\nStarten\nDemarrer\nIniciar\n"
      "Stop\nStopp\nArreter\n",
      QStringLiteral("fr"));
  EXPECT_EQ(CurrentLanguageIndex, 2);
  EXPECT_EQ(ColumnSizes(), (std::vector<qsizetype>{3, 3, 3, 3}));
  EXPECT_EQ(Translate("Start"), "Demarrer");
  EXPECT_EQ(Translate("Stop"), "Stop");
}

TEST_F(TTranslationLoad, DuplicateKeyUsesTheEarlierRecord) {
  Load("2\nEnglish\nDeutsch\nen\nde\nStart\nErster\nStart\nZweiter\n", QStringLiteral("de"));
  EXPECT_EQ(Translate("Start"), "Erster");
}

TEST_F(TTranslationLoad, FailedLoadsLeaveEnglishAndKeepTheCode) {
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    std::vector<qsizetype> Columns;  // what the load had filled when it stopped
  };
  const TCase Cases[] = {
      // The third language's code line is missing: names only, then the stop.
      {"four languages, six lines", "4\nEnglish\nDeutsch\nFrancais\nEspanol\nen\nde\n", {1, 1, 1}},
      {"count not a number", "two\nEnglish\nDeutsch\nen\nde\n", {}},
      {"count with a fraction", "2.0\nEnglish\nDeutsch\nen\nde\n", {}},
      {"negative count", "-2\nEnglish\nDeutsch\nen\nde\n", {}},
      {"empty first line", "\nEnglish\nDeutsch\nen\nde\n", {}},
      {"empty file", "", {}},
      {"only a count", "2\n", {0}},
      {"names without codes", "2\nEnglish\nDeutsch\n", {1}},
      // A count far beyond the file stops at the first missing code, without
      // building a table of that size.
      {"huge count", "2147483647\nEnglish\nDeutsch\nen\nde\n", {0}},
      {"count beyond 32 bits", "4294967298\nEnglish\nDeutsch\nen\nde\n", {}},
  };
  for (const TCase& Case : Cases) {
    SetUp();
    CurrentLanguageIndex = 1;  // a failed load must not leave a stale column
    Load(Case.Bytes, QStringLiteral("de"));
    EXPECT_EQ(CurrentLanguageIndex, 0) << Case.Name;
    EXPECT_EQ(CurrentLanguageCode, "de") << Case.Name;
    EXPECT_EQ(ColumnSizes(), Case.Columns) << Case.Name;
    EXPECT_EQ(Translate("English"), "English") << Case.Name;
  }
}

TEST_F(TTranslationLoad, CountZeroGivesNoLanguages) {
  Load("0\nEnglish\nDeutsch\n", QStringLiteral("de"));
  EXPECT_TRUE(TranslationTable.empty());
  EXPECT_EQ(CurrentLanguageIndex, 0);
  EXPECT_EQ(Translate("English"), "English");
}

TEST_F(TTranslationLoad, MissingFileLeavesEnglishWithTheStoredCode) {
  Store(QStringLiteral("de"));
  LoadTranslations(FStore, FDir.filePath(QStringLiteral("absent.dt")));
  EXPECT_EQ(CurrentLanguageIndex, 0);
  EXPECT_EQ(CurrentLanguageCode, "de");
  EXPECT_TRUE(TranslationTable.empty());
  // A folder of that name is no file either.
  ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("folder.dt")));
  LoadTranslations(FStore, FDir.filePath(QStringLiteral("folder.dt")));
  EXPECT_EQ(CurrentLanguageIndex, 0);
}

TEST_F(TTranslationLoad, ReadingTheStoreNeverWritesIt) {
  Load(TwoLanguages, QStringLiteral("de"));
  EXPECT_EQ(FStore.Writes, 0);
}

TEST_F(TTranslationLoad, LookupNeverReadsPastAShortColumn) {
  // As a failed load may leave it: the current column shorter than column 0.
  TranslationTable = {{"English", "en", "Start", "Stop"}, {"Deutsch", "de", "Starten"}};
  CurrentLanguageIndex = 1;
  EXPECT_EQ(Translate("Start"), "Starten");
  EXPECT_EQ(Translate("Stop"), "Stop");
  CurrentLanguageIndex = 5;  // no such column
  EXPECT_EQ(Translate("Start"), "Start");
  CurrentLanguageIndex = -1;
  EXPECT_EQ(Translate("Start"), "Start");
}

TEST_F(TTranslationLoad, SaveWritesTheCurrentCodeUnderTheLanguageKey) {
  CurrentLanguageCode = QStringLiteral("de");
  EXPECT_EQ(SaveCurrentLanguage(FStore), TStoreResult::srOk);
  EXPECT_EQ(FStore.Values.value("\\Software\\Kivo Auto Clicker|CurrentLanguage"), "de");
  FStore.FailWrite = true;
  EXPECT_EQ(SaveCurrentLanguage(FStore), TStoreResult::srWriteFailed);
}

}  // namespace
