// Every text the program passes to Translate is a key of the shipped file,
// so a new text without translations fails here rather than showing up in
// English for every other language.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TTranslateCallScanner.h"
#include "i18n/Translation.h"

namespace {

// Calls of Translate whose argument is not a literal, and what reaches them:
// the literal first arguments of a helper in the same file, or texts listed
// here (each of which must still stand in that file).
struct TIndirectCall {
  const char* File;      // below the source folder
  const char* Argument;  // as written, blanks collapsed
  const char* Helper;    // nullptr: only the texts below
  std::vector<const char*> Texts;
};

const TIndirectCall IndirectCalls[] = {
    // Window captions through a local lambda; the combo items from two tables.
    {"src/window/MainFormLanguage.cpp", "QString::fromUtf8(AText)", "T", {}},
    {"src/window/TClickOptionsPanel.cpp",
     "QString::fromUtf8(ATexts[I])",
     nullptr,
     {"Left", "Right", "Middle", "Single", "Double", "Hold"}},
    // The macro editor's captions through a local lambda.
    {"src/window/TfrmMacroEditor.cpp", "QString::fromUtf8(AText)", "T", {}},
    // The countdown's two texts through a local lambda.
    {"src/window/MainForm.cpp", "QString::fromUtf8(AFormat)", "Text", {}},
    {"src/window/TAboutBox.cpp",
     "QString::fromLatin1(Line)",
     nullptr,
     {"Kivo Auto Clicker is free to use.", "It is provided as is, without warranty of any kind.",
      "Automated input can trigger actions you did not intend,",
      "so use it with care and at your own risk."}},
    {"src/window/MainFormSession.cpp",
     "Text",
     nullptr,
     {"Stopped by button. Runs done: ", "Stopped by button. Clicks done: "}},
    {"src/window/MainForm.cpp",
     "Text",
     nullptr,
     {"Completed macro repeat count. Runs done: ", "Macro playback stopped. Runs done: "}},
    // The reasons the libei backend gives most often, where the user sees them.
    {"src/window/MainFormInputAccess.cpp",
     "AReason",
     nullptr,
     {"Input was not allowed on this desktop.", "The desktop ended the request to allow input.",
      "The desktop offers no portal for remote input."}},
    {"src/window/TFailsafeDialog.cpp",
     "QString::fromUtf8(Item)",
     nullptr,
     {"Off", "Top left", "Top right", "Bottom left", "Bottom right"}},
};

// Where Translate itself is declared and defined.
const QSet<QString> OwnFiles{QStringLiteral("src/i18n/Translation.h"),
                             QStringLiteral("src/i18n/Translation.cpp")};

QString ReadText(const QString& APath) {
  QFile File(APath);
  if (!File.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(File.readAll());
}

std::string Quoted(const QString& AText) { return '"' + AText.toStdString() + '"'; }

// The texts the program translates, each with the files it comes from.
class TProgramTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const QDir Root(QStringLiteral(KIVO_SOURCE_DIR));
    QDirIterator It(Root.filePath(QStringLiteral("src")), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Path = It.next();
      const QString File = Root.relativeFilePath(Path);
      if (OwnFiles.contains(File)) continue;
      const QString Source = ReadText(Path);
      for (const TTranslateCall& Call : FindCalls(Source, QStringLiteral("Translate"))) {
        if (Call.IsLiteral)
          Add(Call.Text, File);
        else
          FIndirect.insert({File, Call.Argument});
      }
      FSources[File] = Source;
    }
    std::set<std::pair<QString, QString>> Listed;
    for (const TIndirectCall& Call : IndirectCalls) {
      const QString File = QString::fromLatin1(Call.File);
      Listed.insert({File, QString::fromLatin1(Call.Argument)});
      const QString Source = FSources[File];
      if (Call.Helper)
        for (const QString& Text : LiteralArguments(Source, QString::fromLatin1(Call.Helper)))
          Add(Text, File);
      for (const char* Text : Call.Texts) Add(QString::fromUtf8(Text), File);
    }
    for (const auto& Site : FIndirect)
      if (!Listed.count(Site)) FUnlisted.push_back(Site);
    for (const auto& Site : Listed)
      if (!FIndirect.count(Site)) FStale.push_back(Site);
  }
  static void Add(const QString& AText, const QString& AFile) { FTexts[AText].insert(AFile); }

  static inline std::map<QString, std::set<QString>> FTexts;
  static inline std::map<QString, QString> FSources;
  static inline std::set<std::pair<QString, QString>> FIndirect;
  static inline std::vector<std::pair<QString, QString>> FUnlisted;
  static inline std::vector<std::pair<QString, QString>> FStale;
};

TEST_F(TProgramTexts, EveryTranslateCallHasKnownTexts) {
  for (const auto& [File, Argument] : FUnlisted)
    ADD_FAILURE() << File.toStdString() << ": Translate(" << Argument.toStdString()
                  << ") receives texts this test cannot see; add them to IndirectCalls";
  for (const auto& [File, Argument] : FStale)
    ADD_FAILURE() << File.toStdString() << ": no longer calls Translate(" << Argument.toStdString()
                  << "); update IndirectCalls";
}

TEST_F(TProgramTexts, ListedTextsStillStandInTheirFiles) {
  for (const TIndirectCall& Call : IndirectCalls) {
    const QStringList Literals = AllLiterals(FSources[QString::fromLatin1(Call.File)]);
    for (const char* Text : Call.Texts)
      EXPECT_TRUE(Literals.contains(QString::fromUtf8(Text)))
          << Call.File << " no longer holds " << Quoted(QString::fromUtf8(Text));
  }
}

TEST_F(TProgramTexts, FindsTheTextsOfEveryKindOfCall) {
  // A scan that silently finds nothing would pass everything below.
  const char* const Known[] = {
      "Hotkeys \u2014 Start: %s  |  Stop: %s",  // an escape in the literal
      "Start",                                  // through the caption lambda
      "Recording starts in %d ...",             // through the countdown helper
      "Completed repeat count. Clicks done: ",  // a count appended after the call
      "Failed to set data for '%s'",
  };
  for (const char* Text : Known) EXPECT_TRUE(FTexts.count(QString::fromUtf8(Text))) << Text;
  EXPECT_GT(FTexts.size(), 60u);
}

TEST_F(TProgramTexts, EveryTextIsAKeyOfTheShippedFile) {
  QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  CurrentLanguageCode = QStringLiteral("en");
  ASSERT_NO_THROW(LoadTranslationText(File.readAll()));
  ASSERT_FALSE(TranslationTable.empty());
  const QStringList Records = TranslationTable[0];
  TranslationTable.clear();
  const QSet<QString> Keys(Records.begin() + 2, Records.end());
  for (const auto& [Text, Files] : FTexts) {
    QStringList Where;
    for (const QString& F : Files) Where << F;
    EXPECT_TRUE(Keys.contains(Text)) << Quoted(Text) << " from " << Where.join(", ").toStdString()
                                     << " has no record in data/transl.dt (add it to data/transl/*.tsv and run"
                                     << " scripts/gen-transl.py)";
  }
}

}  // namespace
