/*
 * Checks the macro file format and the saving and loading of files in it. Most tests stay in
 * memory: a macro is built, SaveToBytes must give the exact text, and LoadFromBytes must give the
 * macro back, or fixed defaults where the text is damaged. The fixture at the end goes through
 * real files in a temporary folder, where a save or load that fails throws EKivoError.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "macros/RecordedMacro.h"
#include "platform/EKivoError.h"

namespace {

// Builds the expected bytes: the UTF-8 byte-order mark unless ABom is false, then each line with
// its CR LF, the last one included.
QByteArray Crlf(std::initializer_list<const char*> ALines, bool ABom = true) {
  QByteArray Out = ABom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  for (const char* Line : ALines) Out += QByteArray(Line) + "\r\n";
  return Out;
}

// The shared sample has a duration equal to its last offset, 2380, and its moves carry button -1.
// The tests that compare bytes or change line ends depend on these exact values.
TRecordedMacro SpecimenMacro() {
  TRecordedMacro Macro;
  Macro.SetName(QStringLiteral("2024-05-01 14.03.07 (2.4s)"));
  Macro.SetDurationMs(2380);
  Macro.Events() = {{120, mekMove, 640, 400, -1},
                    {2290, mekMove, 652, 410, -1},
                    {2310, mekDown, 652, 410, 0},
                    {2380, mekUp, 652, 410, 0}};
  return Macro;
}

TEST(RecordedMacroFormat, WritesTheSixLineExampleByteForByte) {
  const QByteArray Expected =
      Crlf({"Name=2024-05-01 14.03.07 (2.4s)", "DurationMs=2380", "E=120|0|640|400|-1",
            "E=2290|0|652|410|-1", "E=2310|1|652|410|0", "E=2380|2|652|410|0"});
  EXPECT_EQ(SpecimenMacro().SaveToBytes(), Expected);
}

TEST(RecordedMacroFormat, OmitsTheNameLineForAnEmptyName) {
  TRecordedMacro Macro;
  EXPECT_EQ(Macro.SaveToBytes(), Crlf({"DurationMs=0"}));
  auto Back = TRecordedMacro::LoadFromBytes(Macro.SaveToBytes());
  EXPECT_TRUE(Back->Name().isEmpty());
  EXPECT_TRUE(Back->Events().empty());
}

TEST(RecordedMacroFormat, WritesLargeOffsetsAsSigned32BitAndExtremeValues) {
  TRecordedMacro Macro;
  Macro.SetDurationMs(4294967295u);
  // Offsets are unsigned in memory but written as signed 32-bit numbers, so 4294967295 goes out as
  // -1 and 2147483648 as -2147483648. The duration above is written unsigned. The smallest
  // coordinate is spelled as a subtraction because the literal 2147483648 does not fit a 32-bit
  // int.
  Macro.Events() = {{4294967295u, mekMove, -2147483647 - 1, 2147483647, -1},
                    {2147483648u, static_cast<TMacroEventKind>(200), -5, 0, 7}};
  EXPECT_EQ(Macro.SaveToBytes(), Crlf({"DurationMs=4294967295", "E=-1|0|-2147483648|2147483647|-1",
                                       "E=-2147483648|200|-5|0|7"}));
}

TEST(RecordedMacroFormat, RoundTripKeepsNameEventsAndDuration) {
  struct TCase {
    QString Name;
    std::uint32_t Duration;
    std::uint32_t ExpectedDuration;
  } Cases[] = {
      {QStringLiteral("a=b"), 2380, 2380},
      {QStringLiteral("  leading and trailing blanks  "), 0, 0},
      {QStringLiteral("Ünïcødé ✓ 日本"), 2147483647u, 2147483647u},
      // A byte-order mark that starts the name belongs to the name.
      {QString(QChar(0xFEFF)) + QChar(0xFEFF), 1, 1},
      // Written in full, but the reader takes a signed 32-bit value.
      {QStringLiteral("long"), 2147483648u, 0},
      {QStringLiteral("longest"), 4294967295u, 0},
  };
  for (const auto& Case : Cases) {
    TRecordedMacro Macro = SpecimenMacro();
    Macro.SetName(Case.Name);
    Macro.SetDurationMs(Case.Duration);
    // Unlike the duration, an offset above 2147483647 survives the trip: 4294967295 is written as
    // -1 and read back to the same unsigned value. Kind 255 and button 99 have no meaning here and
    // must still come back as they were.
    Macro.Events().push_back({4294967295u, static_cast<TMacroEventKind>(255), -3, -4, 99});
    auto Back = TRecordedMacro::LoadFromBytes(Macro.SaveToBytes());
    EXPECT_EQ(Back->Name(), Case.Name);
    EXPECT_EQ(Back->DurationMs(), Case.ExpectedDuration) << Case.Name.toStdString();
    EXPECT_EQ(Back->Events(), Macro.Events());
  }
}

TEST(RecordedMacroFormat, ALineBreakInTheNameCannotAddLines) {
  TRecordedMacro Macro;
  Macro.SetName(QStringLiteral("x\r\nE=1|1|5|5|0\nDurationMs=9"));
  // Each break character turns into one blank, so CR LF leaves two blanks and the lone LF leaves
  // one. The text that looks like an event and a duration stays inside the name, and the real
  // duration of 0 is what gets read.
  EXPECT_EQ(Macro.SaveToBytes(), Crlf({"Name=x  E=1|1|5|5|0 DurationMs=9", "DurationMs=0"}));
  auto Back = TRecordedMacro::LoadFromBytes(Macro.SaveToBytes());
  EXPECT_TRUE(Back->Events().empty());
  EXPECT_EQ(Back->DurationMs(), 0u);
}

TEST(RecordedMacroFormat, ReadsFilesWithoutBomAndWithOtherLineEnds) {
  const QByteArray Written = SpecimenMacro().SaveToBytes();
  // The byte-order mark is three bytes long, and the two bytes chopped off below are the last CR
  // LF. The reader must therefore take a last line that has no end.
  QByteArray NoBom = Written.mid(3);
  QByteArray LfOnly = Written;
  LfOnly.replace("\r\n", "\n");
  QByteArray CrOnly = Written;
  CrOnly.replace("\r\n", "\r");
  QByteArray NoLastEnd = Written.chopped(2);
  for (const QByteArray& Variant : {NoBom, LfOnly, CrOnly, NoLastEnd}) {
    auto Back = TRecordedMacro::LoadFromBytes(Variant);
    EXPECT_EQ(Back->Name(), SpecimenMacro().Name());
    EXPECT_EQ(Back->DurationMs(), 2380u);
    EXPECT_EQ(Back->Events(), SpecimenMacro().Events()) << Variant.toStdString();
  }
}

// One damaged or unusual file body per case, read as the only content.
struct TLineCase {
  const char* Text;
  const char* Name;
  std::uint32_t Duration;
  std::vector<TMacroMouseEvent> Events;
};

TEST(RecordedMacroFormat, DamagedLinesTakeDefaultsOrAreSkipped) {
  // Name and DurationMs match in any letter case and the first such line with an equals sign wins,
  // while E must be upper case. An event with fewer than five pieces is dropped. With five it is
  // kept, and a piece that is no signed 32-bit decimal number becomes 0, or -1 for the button. The
  // kind is cut to one byte, so 257 reads as 1, mekDown, and -1 as 255. A leading plus is
  // accepted, a leading blank or 0x is not.
  const TLineCase Cases[] = {
      {"name=X\r\n", "X", 0, {}},
      {"NAME=a=b\r\nName=second\r\n", "a=b", 0, {}},
      {"Name= spaced \r\n", " spaced ", 0, {}},
      {"Name\r\nName=real\r\n", "real", 0, {}},
      {" Name=not a key\r\n", "", 0, {}},
      {"e=1|0|5|5|-1\r\n", "", 0, {}},
      {"E=\r\nE=1|0|5|5\r\nE=a|b\r\n", "", 0, {}},
      {"E=1|0|5|5|\r\n", "", 0, {{1, mekMove, 5, 5, -1}}},
      {"E=1|0|5|5|0|7|8\r\n", "", 0, {{1, mekMove, 5, 5, 0}}},
      {"E=||||\r\n", "", 0, {{0, mekMove, 0, 0, -1}}},
      {"E=10|x|5|5|0\r\n", "", 0, {{10, mekMove, 5, 5, 0}}},
      {"E=10|257|5|5|0\r\n", "", 0, {{10, mekDown, 5, 5, 0}}},
      {"E=10|-1|5|5|0\r\n", "", 0, {{10, static_cast<TMacroEventKind>(255), 5, 5, 0}}},
      {"E=-1|0|0|0|-1\r\n", "", 0, {{4294967295u, mekMove, 0, 0, -1}}},
      {"E=2147483648|0|2147483648|-2147483649|1x\r\n", "", 0, {{0, mekMove, 0, 0, -1}}},
      {"E=-2147483648|2|-2147483648|2147483647|2\r\n",
       "",
       0,
       {{2147483648u, mekUp, -2147483647 - 1, 2147483647, 2}}},
      {"E= 5|0|0|0|0\r\nE=0x10|0|0|0|0\r\n", "", 0, {{0, mekMove, 0, 0, 0}, {0, mekMove, 0, 0, 0}}},
      {"E=+5|0|-|0|0\r\n", "", 0, {{5, mekMove, 0, 0, 0}}},
      {"DurationMs=abc\r\n", "", 0, {}},
      {"DurationMs=4294967295\r\n", "", 0, {}},
      {"DurationMs=-1\r\n", "", 4294967295u, {}},
      {"durationms=77\r\nDurationMs=88\r\n", "", 77, {}},
      {"DurationMs=\r\n", "", 0, {}},
      // Keys and events in any order; blank lines and other keys ignored.
      {"E=3|0|1|1|-1\r\n\r\nOther=1\r\nDurationMs=5\r\nE=1|1|2|2|0\r\nName=late\r\n",
       "late",
       5,
       {{3, mekMove, 1, 1, -1}, {1, mekDown, 2, 2, 0}}},
      // A lone CR and a lone LF end lines too; an empty line between CR and LF
      // pairs is not an event.
      {"E=1|0|0|0|0\rE=2|0|0|0|0\n\nE=3|0|0|0|0",
       "",
       0,
       {{1, mekMove, 0, 0, 0}, {2, mekMove, 0, 0, 0}, {3, mekMove, 0, 0, 0}}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    // The byte-order mark must make no difference to the result, so each body is read without it
    // and with it.
    for (bool Bom : {false, true}) {
      QByteArray Bytes = Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
      Bytes += Case.Text;
      auto Macro = TRecordedMacro::LoadFromBytes(Bytes);
      EXPECT_EQ(Macro->Name(), QString::fromUtf8(Case.Name));
      EXPECT_EQ(Macro->DurationMs(), Case.Duration);
      EXPECT_EQ(Macro->Events(), Case.Events);
    }
  }
}

TEST(RecordedMacroFormat, InvalidUtf8AndBinaryNoiseDoNotFail) {
  // The length is given because the content holds a zero byte, where a QByteArray built from the
  // pointer alone would end, before the event line.
  QByteArray Bytes("Name=\xFF\xFE bad\r\n\x00\x01\x02\r\nE=1|0|2|3|4\r\n", 32);
  auto Macro = TRecordedMacro::LoadFromBytes(Bytes);
  EXPECT_FALSE(Macro->Name().isEmpty());
  ASSERT_EQ(Macro->Events().size(), 1u);
  EXPECT_EQ(Macro->Events()[0].Button, 4);
}

class RecordedMacroFile : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one gets its own folder, which
  // QTemporaryDir removes when it is destroyed.
  QTemporaryDir FDir;
  QString Path(const QString& AName) const { return FDir.path() + "/" + AName; }
};

TEST_F(RecordedMacroFile, SaveThenLoadSetsFileNames) {
  TRecordedMacro Macro = SpecimenMacro();
  const QString File = Path("m.kivomac");
  Macro.SaveToFile(File);
  EXPECT_EQ(Macro.FileName(), File);
  auto Back = TRecordedMacro::LoadFromFile(File);
  EXPECT_EQ(Back->FileName(), File);
  EXPECT_EQ(Back->Name(), Macro.Name());
  EXPECT_EQ(Back->Events(), Macro.Events());
  // Saving again replaces the whole content and leaves no temporary file.
  Macro.Events().clear();
  Macro.SaveToFile(File);
  EXPECT_TRUE(TRecordedMacro::LoadFromFile(File)->Events().empty());
  // Hidden files are listed as well, so a temporary file left over under a name that starts with a
  // dot would show up here.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"m.kivomac"});
}

TEST_F(RecordedMacroFile, FailedSaveThrowsAndKeepsFileNameAndOldContent) {
  TRecordedMacro Macro = SpecimenMacro();
  const QString Good = Path("good.kivomac");
  Macro.SaveToFile(Good);
  // Taken before the name changes, so the comparison at the end shows that the file on disk still
  // holds the old macro and not the one in memory.
  const QByteArray Before = Macro.SaveToBytes();
  Macro.SetName(QStringLiteral("changed"));
  // A folder that does not exist, and a target that is a folder.
  ASSERT_TRUE(QDir(FDir.path()).mkdir("folder.kivomac"));
  for (const QString& Bad : {Path("missing/x.kivomac"), Path("folder.kivomac")}) {
    // The error is caught by hand because its message is checked too: it has to contain the path
    // that could not be written.
    try {
      Macro.SaveToFile(Bad);
      ADD_FAILURE() << "no error for " << Bad.toStdString();
    } catch (const EKivoError& Error) {
      EXPECT_TRUE(Error.Message().contains(Bad));
    }
    // The file name moves on only after a save that worked, so it still points to the last good
    // file.
    EXPECT_EQ(Macro.FileName(), Good);
  }
  QFile File(Good);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  EXPECT_EQ(File.readAll(), Before);
}

TEST_F(RecordedMacroFile, LoadingAnUnreadableFileThrows) {
  ASSERT_TRUE(QDir(FDir.path()).mkdir("dir.kivomac"));
  // A path with no file and a path that is a folder both throw, so a caller does not get an empty
  // macro in place of an error.
  EXPECT_THROW(TRecordedMacro::LoadFromFile(Path("absent.kivomac")), EKivoError);
  EXPECT_THROW(TRecordedMacro::LoadFromFile(Path("dir.kivomac")), EKivoError);
}

}  // namespace
