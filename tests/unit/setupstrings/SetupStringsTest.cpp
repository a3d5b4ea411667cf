// The Windows setup's language file, generated from the translation table
// by scripts/windows/setup/nsis-strings.py: every text is the one the
// program itself shows, in every language, in NSIS's quoting, and the setup
// picks its language from the system's as the program does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "i18n/Translation.h"

namespace {

// The macro must expand to a string literal, as it is joined to the path at compile time.
const QString Script = QStringLiteral(KIVO_SOURCE_DIR "/scripts/windows/setup/nsis-strings.py");
const QString NsisLanguageFiles = QStringLiteral("/usr/share/nsis/Contrib/Language files");

// What one run of the script left behind. ExitCode stays -1 when the script could not be run to a
// normal end, so a check for 0 fails in that case too.
struct TGenerated {
  int ExitCode = -1;
  QString Text;
  QString Errors;
};

// Writes ATable to a temporary directory, runs the script with the input and output paths, and
// reads the result back into memory. The directory goes away on return, so nothing in the result
// may refer to its files. Text stays empty if the script wrote no output.
TGenerated Generate(const QByteArray& ATable) {
  QTemporaryDir Dir;
  const QString In = Dir.filePath(QStringLiteral("transl.dt"));
  const QString Out = Dir.filePath(QStringLiteral("languages.nsh"));
  QFile File(In);
  if (!File.open(QIODevice::WriteOnly)) return {};
  File.write(ATable);
  // Flushes the buffered bytes to disk before the script opens the file.
  File.close();
  QProcess Python;
  Python.start(QStringLiteral("python3"), {Script, In, Out});
  TGenerated Result;
  // Also covers a python3 that cannot be started: the wait fails and the result keeps its -1.
  if (!Python.waitForFinished(30000)) return Result;
  // The exit code means something only after a normal exit, so a crash is turned into -1.
  Result.ExitCode = Python.exitStatus() == QProcess::NormalExit ? Python.exitCode() : -1;
  Result.Errors = QString::fromUtf8(Python.readAllStandardError());
  QFile Output(Out);
  if (Output.open(QIODevice::ReadOnly)) Result.Text = QString::fromUtf8(Output.readAll());
  return Result;
}

// Gives an empty array when the file cannot be read.
QByteArray ShippedTable() {
  QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The table's codes in file order.
QStringList Codes(const QByteArray& ATable) {
  const QStringList Lines = QString::fromUtf8(ATable).split(QStringLiteral("\r\n"));
  // A missing or non-numeric first line counts as 0 and gives an empty list.
  const int Count = Lines.value(0).toInt();
  return Lines.mid(1 + Count, Count);
}

// "name language" -> the quoted text, from the LangString lines.
QMap<QString, QString> LangStrings(const QString& AText) {
  // The greedy match runs to the last quote of the line, so escaped quotes within the text stay in
  // the capture. The optional \r is needed because $ matches only before the \n.
  static const QRegularExpression Line(
      QStringLiteral("^LangString (\\w+) \\$\\{LANG_(\\w+)\\} (\".*\")\r?$"),
      QRegularExpression::MultilineOption);
  QMap<QString, QString> Result;
  for (const QRegularExpressionMatch& Match : Line.globalMatch(AText))
    Result.insert(Match.captured(1) + ' ' + Match.captured(2), Match.captured(3));
  return Result;
}

// The NSIS languages in the order inserted.
QStringList Languages(const QString& AText) {
  // Captures the names as spelled in the macro call, such as English, while LangStrings sees the
  // upper-case form. Callers convert before they compare.
  static const QRegularExpression Line(QStringLiteral("^!insertmacro MUI_LANGUAGE \"(\\w+)\""),
                                       QRegularExpression::MultilineOption);
  QStringList Result;
  for (const QRegularExpressionMatch& Match : Line.globalMatch(AText)) Result << Match.captured(1);
  return Result;
}

// primary language id -> NSIS language, from the selection macro.
QMap<int, QString> Selection(const QString& AText) {
  // IntCmp goes on to the next instruction when the values are equal and jumps over it when they
  // are less or greater. The StrCpy right after it therefore runs only for its own id, which is
  // why the pattern ties the two lines together.
  static const QRegularExpression Pair(
      QStringLiteral("IntCmp \\$\\{PRIMARY\\} (0x[0-9a-f]+) 0 \\+2 \\+2\r?\n\\s*StrCpy \\$LANGUAGE "
                     "\\$\\{LANG_(\\w+)\\}"));
  QMap<int, QString> Result;
  // The captured id keeps its 0x prefix, which toInt accepts with base 16.
  for (const QRegularExpressionMatch& Match : Pair.globalMatch(AText))
    Result.insert(Match.captured(1).toInt(nullptr, 16), Match.captured(2));
  return Result;
}

// The text the program shows for AEnglish in language ACode.
QString ProgramText(const QByteArray& ATable, const QString& ACode, const QString& AEnglish) {
  // The translation code works on globals, so this sets the language, loads the table and asks for
  // the text in one go.
  CurrentLanguageCode = ACode;
  LoadTranslationText(ATable);
  const QString Text = Translate(AEnglish);
  // Puts the globals back to English with no table, so that one call leaves nothing for the next.
  CurrentLanguageCode = QStringLiteral("en");
  CurrentLanguageIndex = 0;
  TranslationTable.clear();
  return Text;
}

// The setup's text names and their table keys, as the generator lists them.
const QMap<QString, QString> Keys{
    {"KivoStillRunning",
     "%s is still running and did not close when asked. Close it and choose Retry, or choose "
     "Cancel to stop."},
    {"KivoAskingToClose", "Asking %s to close..."},
    {"KivoInstallModeTitle", "Choose Users"},
    {"KivoInstallModeSubtitle", "Choose for which users you want to install %s."},
    {"KivoInstallModeTop",
     "Choose whether to install %s for all users of this computer or only for yourself."},
    {"KivoInstallModeAllUsers", "Install for anyone using this computer"},
    {"KivoInstallModeCurrentUser", "Install just for me"},
};

// The shipped table's codes and NSIS's names for them.
const QMap<QString, QString> NsisNames{
    {"en", "ENGLISH"}, {"de", "GERMAN"},    {"ar", "ARABIC"},       {"cn", "SIMPCHINESE"},
    {"cs", "CZECH"},   {"el", "GREEK"},     {"es", "SPANISH"},      {"fr", "FRENCH"},
    {"hu", "HUNGARIAN"}, {"it", "ITALIAN"}, {"jp", "JAPANESE"},     {"kr", "KOREAN"},
    {"nl", "DUTCH"},   {"pl", "POLISH"},    {"pt", "PORTUGUESEBR"}, {"tr", "TURKISH"},
};

// Builds the quoted form expected of the script. Dollars are doubled first, because the later
// replacements insert dollars of their own that must stay single. A text of 5$ "%s" becomes "5$$
// $\"$(^Name)$\"".
QString NsisQuoted(QString AText) {
  AText.replace('$', QStringLiteral("$$")).replace('"', QStringLiteral("$\\\"")).replace('`', QStringLiteral("$\\`"));
  return '"' + AText.replace(QStringLiteral("%s"), QStringLiteral("$(^Name)")) + '"';
}

// Takes the expected text from the program's own Translate, not from a second reading of the
// table, so the script and the program have to agree. Seven texts in 16 languages make 112
// strings.
TEST(SetupStrings, EveryTextIsTheProgramsOwnInEveryLanguage) {
  const QByteArray Table = ShippedTable();
  ASSERT_FALSE(Table.isEmpty());
  const TGenerated Result = Generate(Table);
  ASSERT_EQ(Result.ExitCode, 0) << Result.Errors.toStdString();
  const QMap<QString, QString> Strings = LangStrings(Result.Text);
  const QStringList TableCodes = Codes(Table);
  ASSERT_EQ(TableCodes.size(), NsisNames.size());
  EXPECT_EQ(Strings.size(), Keys.size() * TableCodes.size());
  for (const QString& Code : TableCodes) {
    ASSERT_TRUE(NsisNames.contains(Code)) << Code.toStdString();
    for (auto Key = Keys.begin(); Key != Keys.end(); ++Key) {
      const QString Name = Key.key() + ' ' + NsisNames.value(Code);
      const QString Expected = NsisQuoted(ProgramText(Table, Code, Key.value()));
      EXPECT_EQ(Strings.value(Name).toStdString(), Expected.toStdString()) << Name.toStdString();
      // A text equal to the English one counts as missing its translation. English itself is left
      // out, as it would be compared with itself.
      if (Code != QLatin1String("en")) {
        EXPECT_NE(Strings.value(Name), Strings.value(Key.key() + " ENGLISH"))
            << Name.toStdString() << ": not translated";
      }
    }
  }
}

TEST(SetupStrings, OneNsisLanguagePerProgramLanguageThatNsisShips) {
  const TGenerated Result = Generate(ShippedTable());
  ASSERT_EQ(Result.ExitCode, 0) << Result.Errors.toStdString();
  const QStringList Inserted = Languages(Result.Text);
  EXPECT_EQ(Inserted.size(), NsisNames.size());
  // English first: the language of a system none of them matches.
  EXPECT_EQ(Inserted.value(0), QStringLiteral("English"));
  for (const QString& Language : Inserted) {
    EXPECT_TRUE(NsisNames.values().contains(Language.toUpper())) << Language.toStdString();
    // Checked only where NSIS is installed. The name is used as the script spelled it, since file
    // names are case-sensitive on such systems.
    if (QDir(NsisLanguageFiles).exists()) {
      EXPECT_TRUE(QFile::exists(NsisLanguageFiles + '/' + Language + QStringLiteral(".nlf")))
          << Language.toStdString();
    }
  }
}

TEST(SetupStrings, PicksTheLanguageTheProgramPicksForEveryPrimaryLanguage) {
  const TGenerated Result = Generate(ShippedTable());
  ASSERT_EQ(Result.ExitCode, 0) << Result.Errors.toStdString();
  const QMap<int, QString> Chosen = Selection(Result.Text);
  EXPECT_EQ(Chosen.size(), NsisNames.size() - 1);  // English is the fallback
  // Turns the table round to get from an NSIS name to the program's code, which works because no
  // two codes share a name.
  QMap<QString, QString> CodeOf;
  for (auto It = NsisNames.begin(); It != NsisNames.end(); ++It) CodeOf.insert(It.value(), It.key());
  // Every primary id: a match, or English both ways.
  for (int Primary = 0; Primary < 0x100; ++Primary) {
    // A language id with no sublanguage bits set is just its primary id. An id that the macro does
    // not list falls to ENGLISH on the setup's side, and the program must then answer en as well.
    const QString Program = DefaultLanguageCodeForLangId(std::uint16_t(Primary));
    const QString Setup = CodeOf.value(Chosen.value(Primary, QStringLiteral("ENGLISH")));
    EXPECT_EQ(Setup.toStdString(), Program.toStdString()) << "primary " << Primary;
  }
}

// A small table with every text the setup needs, each in 16 languages.
QByteArray Fixture(const QMap<QString, QMap<QString, QString>>& AOverrides, const QString& ADrop = {}) {
  // English first: the first column holds the keys.
  QStringList Codes = NsisNames.keys();
  // The map's keys come sorted, which would put ar first, so en is moved to the front by hand.
  Codes.removeOne(QStringLiteral("en"));
  Codes.prepend(QStringLiteral("en"));
  // Same layout as Codes reads: the count, the names, the codes, then one line per language for
  // each text.
  QStringList Lines{QString::number(Codes.size())};
  for (const QString& Code : Codes) Lines << Code.toUpper();
  Lines << Codes;
  for (const QString& English : Keys.values()) {
    // Leaves out the text's whole record of 16 lines, so the records after it stay aligned.
    if (English == ADrop) continue;
    // A cell without an override gets its code as a prefix, such as "de: Choose Users", so it
    // differs from the English text.
    for (const QString& Code : Codes)
      Lines << (Code == QLatin1String("en")
                    ? English
                    : AOverrides.value(English).value(Code, Code + QStringLiteral(": ") + English));
  }
  return (Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

TEST(SetupStrings, QuotesWhatNsisWouldReadAndFallsBackToEnglish) {
  // Top contains %s and Title does not, so the placeholder case needs Top.
  const QString Top = Keys.value("KivoInstallModeTop");
  const QString Title = Keys.value("KivoInstallModeTitle");
  struct TCase {
    const char* What;
    QString English;
    QString Code;
    QString Translation;
    QString Expected;  // the LangString's quoted text
  };
  const TCase Cases[] = {
      {"dollar", Title, "de", "Preis $INSTDIR", "\"Preis $$INSTDIR\""},
      {"double quote", Title, "fr", "« \"ici\" »", "\"« $\\\"ici$\\\" »\""},
      {"back quote", Title, "it", "a`b", "\"a$\\`b\""},
      {"placeholder", Top, "es", "Instalar %s ahora", "\"Instalar $(^Name) ahora\""},
      {"empty translation", Title, "pl", "", "\"Choose Users\""},
  };
  QMap<QString, QMap<QString, QString>> Overrides;
  // All cases go into one table and the script runs once. Each case needs its own pair of text and
  // language, or a later one would replace an earlier one.
  for (const TCase& Case : Cases) Overrides[Case.English][Case.Code] = Case.Translation;
  const TGenerated Result = Generate(Fixture(Overrides));
  ASSERT_EQ(Result.ExitCode, 0) << Result.Errors.toStdString();
  const QMap<QString, QString> Strings = LangStrings(Result.Text);
  for (const TCase& Case : Cases) {
    // Goes from the English text back to its name, which relies on the texts in Keys being
    // distinct.
    const QString Name = Keys.key(Case.English) + ' ' + NsisNames.value(Case.Code);
    EXPECT_EQ(Strings.value(Name).toStdString(), Case.Expected.toStdString()) << Case.What;
  }
}

// A failing exit code alone could have another cause, so the error output must also name the text
// that was left out.
TEST(SetupStrings, RefusesATableWithoutATextItNeeds) {
  const QString Dropped = Keys.value("KivoAskingToClose");
  const TGenerated Result = Generate(Fixture({}, Dropped));
  EXPECT_NE(Result.ExitCode, 0);
  EXPECT_TRUE(Result.Errors.contains(Dropped)) << Result.Errors.toStdString();
  // Nor a table whose last record is cut short.
  QByteArray Cut = Fixture({});
  // Removes the final line break, then everything after the one before it: a, b, c on three lines
  // become a, b. The last record is left with 15 of its 16 lines.
  Cut.chop(2);
  Cut.truncate(Cut.lastIndexOf("\r\n") + 2);
  EXPECT_NE(Generate(Cut).ExitCode, 0);
}

}  // namespace
