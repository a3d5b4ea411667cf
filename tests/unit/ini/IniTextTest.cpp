// Reading and writing INI text: what a write changes and what it leaves.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "platform/files/TWriteFaults.h"
#include "settings/TIniFile.h"
#include "settings/TMemIniFile.h"

namespace {

// Runs tables of small INI texts through the writer, the reader and the integer parser. Each write
// row is used twice: once on bytes alone through WriteToText, with the result read back by
// ReadFromText, and once through a real file that TMemIniFile holds in memory until UpdateFile.
// Both ways must give the same bytes, so a new row covers both. The read rows and the integer rows
// then fix what is found, what counts as absent and which numbers are refused.
struct TWriteCase {
  const char* Name;
  // Before and After are whole texts as bytes, so line ends, a byte order mark and bytes that are
  // not valid UTF-8 are compared exactly.
  QByteArray Before;
  const char* Section;
  const char* Key;
  const char* Value;
  QByteArray After;
};

// A new key goes right after the last key of its section, not at the section's end: z=3 lands
// below x=1, and the blank line and "; about B" stay with [B]. With no key in the section it goes
// directly below the header, even above a commented key. New lines take the line end the text
// already uses. A lone "\r" does not count as one, so "[A]\r" is completed with "\n" and the added
// lines end in "\n".
const TWriteCase WriteCases[] = {
    {"ReplaceInPlace", "[A]\nx=1\ny=2\n", "A", "x", "5", "[A]\nx=5\ny=2\n"},
    {"ReplaceIgnoresCaseAndBlanks", "[ a ]\n  X = 1 \ny=2\n", "A", "x", "5", "[ a ]\nx=5\ny=2\n"},
    {"ReplaceFirstOfDuplicateKeys", "[A]\nx=1\nx=2\n", "A", "x", "5", "[A]\nx=5\nx=2\n"},
    {"ReplaceKeepsCrLf", "[A]\r\nx=1\r\ny=2\r\n", "A", "x", "5", "[A]\r\nx=5\r\ny=2\r\n"},
    {"ReplaceInOtherSectionOnly", "[A]\nx=1\n[B]\nx=2\n", "B", "x", "5", "[A]\nx=1\n[B]\nx=5\n"},
    {"AddAfterLastKeyOfSection", "[A]\nx=1\n\n; about B\n[B]\ny=2\n", "A", "z", "3",
     "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n"},
    {"AddToSectionWithoutKeys", "[A]\n[B]\ny=2\n", "A", "x", "1", "[A]\nx=1\n[B]\ny=2\n"},
    {"AddDoesNotCountCommentedKey", "[A]\n;x=1\n", "A", "x", "2", "[A]\nx=2\n;x=1\n"},
    {"AddToLastLineWithoutLineEnd", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
    {"AddUsesFileLineEnd", "[A]\r\nx=1\r\n[B]\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n[B]\r\n"},
    {"AppendSection", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
    {"AppendSectionAfterLastLineWithoutEnd", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
    {"AppendSectionWithCrLf", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"LoneCrIsNoLineEnd", "[A]\r", "B", "y", "2", "[A]\r\n[B]\ny=2\n"},
    {"AppendToEmptyText", "", "Target", "mode", "0", "[Target]\nmode=0\n"},
    {"AppendWhenSameNameOnlyInComment", "; [B]\n", "B", "y", "2", "; [B]\n[B]\ny=2\n"},
    {"KeepOtherContent",
     "top=0\n; comment\n\n[A]\n\xFF junk\nunknown = keep me \nx=1\n# not a comment\n[Z]\nq=9\n",
     "A", "x", "2",
     "top=0\n; comment\n\n[A]\n\xFF junk\nunknown = keep me \nx=2\n# not a comment\n[Z]\nq=9\n"},
    {"KeepByteOrderMark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "5", "\xEF\xBB\xBF[A]\nx=5\n"},
    {"KeyBeforeFirstSectionIsNoKeyOfIt", "x=1\n[A]\n", "A", "x", "2", "x=1\n[A]\nx=2\n"},
    {"FirstOfDuplicateSections", "[A]\nx=1\n[A]\nx=9\n", "A", "y", "2",
     "[A]\nx=1\ny=2\n[A]\nx=9\n"},
    {"LineBreakInValueBecomesBlank", "[A]\n", "A", "x", "a\r\nb", "[A]\nx=a  b\n"},
    {"TextAfterSectionBracket", "[A] old\nx=1\n", "A", "x", "2", "[A] old\nx=2\n"},
};

class TIniWriteTextTest : public testing::TestWithParam<TWriteCase> {};

TEST_P(TIniWriteTextTest, WritesOneLine) {
  const TWriteCase& Case = GetParam();
  // WriteToText works on bytes alone, so this test needs no file.
  const QByteArray After = TIniFile::WriteToText(Case.Before, Case.Section, Case.Key, Case.Value);
  EXPECT_EQ(After.toStdString(), Case.After.toStdString());
  // The reader reads back what the writer wrote.
  QString Expected = QString(Case.Value).replace('\r', ' ').replace('\n', ' ');
  // Each line break character becomes one blank, so "a\r\nb" is read back with two blanks. In rows
  // with duplicates this also shows that the reader and the writer both pick the first match.
  EXPECT_EQ(TIniFile::ReadFromText(After, Case.Section, Case.Key), std::optional(Expected));
}

// The same edit on a file held in memory and written once gives the same bytes.
TEST_P(TIniWriteTextTest, WritesOneLineOfAFileInMemory) {
  const TWriteCase& Case = GetParam();
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("settings.ini");
  {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Case.Before);
  }
  // Must exist before the flush to count its rename. No fault is set, so the write goes through.
  TWriteFaults Seen;
  // Constructed after the block above has closed the file, so that Before is fully on disk.
  TMemIniFile Ini(Path);
  Ini.WriteString(Case.Section, Case.Key, Case.Value);
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  EXPECT_EQ(File.readAll().toStdString(), Case.Before.toStdString()) << "written before the flush";
  Ini.UpdateFile();
  // A new handle is needed: the flush renames another file over the path, and the handle opened
  // above would still show the old bytes.
  QFile After(Path);
  ASSERT_TRUE(After.open(QIODevice::ReadOnly));
  EXPECT_EQ(After.readAll().toStdString(), Case.After.toStdString());
  EXPECT_EQ(Seen.Renames, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TIniWriteTextTest, testing::ValuesIn(WriteCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

struct TReadCase {
  const char* Name;
  QByteArray Text;
  const char* Section;
  const char* Key;
  // nullopt means that the key was not found. That differs from a key with nothing after "=",
  // which gives an empty string.
  std::optional<QString> Expected;
};

// Blanks are cut around names and values but kept inside a value: "\t x \t=\t 1 2 \t" gives "1 2".
// Only the first "=" splits the line, so "x=a=b" gives "a=b". The search stays in the first
// section of the name: with [A] twice and x only in the second, x is absent.
const TReadCase ReadCases[] = {
    {"Plain", "[A]\nx=1\n", "A", "x", "1"},
    {"CaseOfNames", "[interval]\nMS=5\n", "INTERVAL", "ms", "5"},
    {"BlanksTrimmed", "  [ A ]  \n\t x \t=\t 1 2 \t\n", "A", "x", "1 2"},
    {"CrLf", "[A]\r\nx=1\r\n", "A", "x", "1"},
    {"LastLineWithoutEnd", "[A]\nx=1", "A", "x", "1"},
    {"ByteOrderMark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "1"},
    {"Utf8Value", "[A]\nx=\xC3\xA9t\xC3\xA9\n", "A", "x", QString::fromUtf8("\xC3\xA9t\xC3\xA9")},
    {"EmptyValue", "[A]\nx=\n", "A", "x", ""},
    {"EqualsInValue", "[A]\nx=a=b\n", "A", "x", "a=b"},
    {"NoInlineComment", "[A]\nx=1 ; one\n", "A", "x", "1 ; one"},
    {"FirstDuplicateKey", "[A]\nx=1\nx=2\n", "A", "x", "1"},
    {"FirstDuplicateSection", "[A]\ny=1\n[A]\nx=2\n", "A", "x", std::nullopt},
    {"AbsentKey", "[A]\nx=1\n", "A", "y", std::nullopt},
    {"AbsentSection", "[A]\nx=1\n", "B", "x", std::nullopt},
    {"KeyOfOtherSection", "[A]\n[B]\nx=1\n", "A", "x", std::nullopt},
    {"CommentedKey", "[A]\n;x=1\n", "A", "x", std::nullopt},
    {"KeyBeforeAnySection", "x=1\n[A]\n", "A", "x", std::nullopt},
    {"UnclosedHeaderIsNoSection", "[A\nx=1\n", "A", "x", std::nullopt},
    {"EmptyText", "", "A", "x", std::nullopt},
};

class TIniReadTextTest : public testing::TestWithParam<TReadCase> {};

TEST_P(TIniReadTextTest, FindsValue) {
  const TReadCase& Case = GetParam();
  EXPECT_EQ(TIniFile::ReadFromText(Case.Text, Case.Section, Case.Key), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TIniReadTextTest, testing::ValuesIn(ReadCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

struct TIntegerCase {
  const char* Text;
  // nullopt marks a text the parser must refuse.
  std::optional<std::int32_t> Expected;
};

// Decimal text must fit a signed 32-bit integer, while hexadecimal text is taken as a 32-bit
// pattern: 0xFFFFFFFF gives -1, and 0x100000000 needs 33 bits and is refused. It is the value that
// counts and not the number of digits, so 0x00000000001 gives 1. A sign goes with decimal text
// only, and the whole text must be a number, so "12a" and "1 2" are refused.
const TIntegerCase IntegerCases[] = {
    {"0", 0},
    {"100", 100},
    {"-3", -3},
    {"+7", 7},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"0x1F", 31},
    {"0X1f", 31},
    {"0x0", 0},
    {"0x7FFFFFFF", INT32_MAX},
    {"0xFFFFFFFF", -1},
    {"0x00000000001", 1},
    {"0x", std::nullopt},
    {"0x100000000", std::nullopt},
    {"0x1G", std::nullopt},
    {"0x-1", std::nullopt},
    {"-0x1", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"12a", std::nullopt},
    {"1.5", std::nullopt},
    {"1 2", std::nullopt},
    {"true", std::nullopt},
};

TEST(TParseIniIntegerTest, Cases) {
  for (const TIntegerCase& Case : IntegerCases) {
    // No row expects 12345, so finding it afterwards proves that a refused text leaves the
    // caller's variable untouched.
    std::int32_t Value = 12345;
    const bool Ok = ParseIniInteger(Case.Text, Value);
    EXPECT_EQ(Ok, Case.Expected.has_value()) << Case.Text;
    EXPECT_EQ(Value, Case.Expected.value_or(12345)) << Case.Text;
  }
}

}  // namespace
