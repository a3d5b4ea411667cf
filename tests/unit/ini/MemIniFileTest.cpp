// TMemIniFile: read once, written once, and a failed write changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TIniFolderTest.h"
#include "platform/EKivoError.h"
#include "platform/files/TWriteFaults.h"
#include "settings/TMemIniFile.h"

namespace {

// Follows a TMemIniFile from loading through edits in memory to one flush by UpdateFile, and
// checks the disk before and after. This text is the file's starting content in the tests that
// need one, and what must still be there when a flush fails. TWriteFaults counts the renames or
// makes a chosen step of the write fail.
const QByteArray OldText = "; mine\n[Interval]\nms=100\n[UI]\ntopMost=0\n";

using TMemIniFileTest = TIniFolderTest;

TEST_F(TMemIniFileTest, ManyKeysAreWrittenWithOneRename) {
  Put(OldText);
  TWriteFaults Seen;
  TMemIniFile Ini(Path());
  EXPECT_TRUE(Ini.HasFile());
  EXPECT_EQ(Ini.ReadInteger("Interval", "ms", 0), 100);
  for (int I = 0; I < 24; ++I) Ini.WriteInteger("Keys", QString("k%1").arg(I), I);
  Ini.WriteInteger("Interval", "ms", 250);
  // Reads see the writes; the disk does not until the flush.
  EXPECT_EQ(Ini.ReadInteger("Keys", "k23", -1), 23);
  EXPECT_EQ(Get().toStdString(), OldText.toStdString());
  Ini.UpdateFile();
  EXPECT_EQ(Seen.Renames, 1);
  const QByteArray After = Get();
  // ms is changed where it stands, and the new section [Keys] goes after everything that was
  // there.
  EXPECT_TRUE(After.startsWith("; mine\n[Interval]\nms=250\n[UI]\ntopMost=0\n[Keys]\nk0=0\n"));
  EXPECT_TRUE(After.endsWith("k23=23\n"));
  EXPECT_EQ(Entries(), QStringList{"settings.ini"});
  // Nothing new: no second write.
  Ini.UpdateFile();
  // The count stays at 1 because the first flush left nothing to write.
  EXPECT_EQ(Seen.Renames, 1);
}

struct TFaultCase {
  const char* Name;
  // 1 in the row that fails while writing, 0 in the two rows that must get past the writes to fail
  // later.
  int FailAtWrite;
  bool FailAtFlush;
  bool FailAtRename;
};

const TFaultCase FaultCases[] = {
    {"Write", 1, false, false}, {"Flush", 0, true, false}, {"Rename", 0, false, true}};

// WithParamInterface only adds the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one from the fixture.
class TMemIniFaultTest : public TMemIniFileTest, public testing::WithParamInterface<TFaultCase> {};

TEST_P(TMemIniFaultTest, RefusesWithTheBoxTextAndKeepsTheOldFile) {
  Put(OldText);
  TMemIniFile Ini(Path());
  Ini.WriteInteger("Interval", "ms", 250);
  // Set up after the old file and the edit are in place, so UpdateFile is the step the faults hit.
  TWriteFaults Faults;
  Faults.FailAtWrite = GetParam().FailAtWrite;
  Faults.FailAtFlush = GetParam().FailAtFlush;
  Faults.FailAtRename = GetParam().FailAtRename;
  try {
    Ini.UpdateFile();
    FAIL() << "no error";
  } catch (const EKivoError& AError) {
    EXPECT_EQ(AError.Message(), "Unable to write to " + Path());
  }
  EXPECT_EQ(Get().toStdString(), OldText.toStdString());
  // The temporary file of the failed write must be gone as well.
  EXPECT_EQ(Entries(), QStringList{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TMemIniFaultTest, testing::ValuesIn(FaultCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TMemIniFileTest, AFifoReadsAsNoFileAndIsNeverReplaced) {
  // An ordinary open of a FIFO for reading waits for a writer, and there is none here, so loading
  // must not get stuck on it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
  TMemIniFile Ini(Path());
  EXPECT_FALSE(Ini.HasFile());
  EXPECT_EQ(Ini.ReadInteger("Interval", "ms", 77), 77);
  Ini.WriteInteger("Interval", "ms", 250);
  EXPECT_THROW(Ini.UpdateFile(), EKivoError);
  EXPECT_FALSE(QFileInfo(Path()).isFile());
  // The FIFO is still the folder's only entry, so the refused flush left no temporary file beside
  // it.
  EXPECT_EQ(Entries(), QStringList{"settings.ini"});
}

}  // namespace
