// The whole-file writer on a full disk and at every failure it can meet,
// and the reader on what can stand in a file's place.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "platform/files/TWriteFaults.h"
#include "platform/files/WholeFile.h"

namespace {

const QByteArray OldText = "[Macros]\nselected=3\n; the old file, which must survive\n";

// Writes with plain QFile, not with the writer under test. A failed ASSERT leaves only this
// helper; the calling test goes on.
void Put(const QString& APath, const QByteArray& AText) {
  QFile File(APath);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(File.write(AText), AText.size());
}

QByteArray Get(const QString& APath) {
  QFile File(APath);
  // The marker keeps an unreadable file apart from an empty one in comparisons.
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<unreadable>");
}

// Hidden and System bring in dot files, sockets, pipes and dangling links, so a leftover of any
// such kind shows up when two listings are compared.
QStringList Entries(const QString& AFolder) {
  return QDir(AFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                 QDir::NoDotAndDotDot);
}

// A tmpfs of a few pages mounted by the test, where it may mount (root).
class TTinyDisk {
 public:
  explicit TTinyDisk(const QString& APath) : FPath(APath) {
    QDir().mkpath(APath);
    // Without root the mount is not even tried. Either way a failure only leaves FMounted false,
    // and the caller must check Mounted() before using the folder as a small disk.
    FMounted = geteuid() == 0 &&
               ::mount("tmpfs", QFile::encodeName(APath).constData(), "tmpfs", 0, "size=16k") == 0;
  }
  ~TTinyDisk() {
    // MNT_DETACH takes the mount out of the tree even if a file on it is still open. The disk must
    // go before the QTemporaryDir around it, so it is declared after that one.
    if (FMounted) ::umount2(QFile::encodeName(FPath).constData(), MNT_DETACH);
  }
  bool Mounted() const { return FMounted; }
  // Fills the disk up to AFreeBytes (whole pages).
  void Fill(qint64 AFreeBytes) const {
    QFile Filler(FPath + "/filler");
    // Unbuffered, so that each write meets the disk at once; a buffer would accept pages that no
    // longer fit and the loop would not see the disk fill up.
    ASSERT_TRUE(Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray Page(4096, 'f');
    while (Filler.write(Page) == Page.size()) {
    }
    Filler.close();
    if (AFreeBytes > 0) {
      // Room is made by cutting the filler. With the old file in one 4096-byte page of the 16k,
      // the filler gets three pages, 12288 bytes; AFreeBytes 4096 cuts it to 8192 and leaves one
      // page free.
      ASSERT_TRUE(QFile::resize(FPath + "/filler", Filler.size() - AFreeBytes));
    }
  }

 private:
  QString FPath;
  bool FMounted = false;
};

struct TFailureCase {
  const char* Name;
  qint64 NewBytes;    // size of the new content
  bool RealDisk;      // on the tiny tmpfs, filled; else through the faults seam
  qint64 FreeBytes;   // room left on the real disk
  int FailAtWrite;    // seam: the n-th write call finds the disk full
  bool FailAtFlush;   // seam
  bool FailAtRename;  // seam
};

// A 0 in FailAtWrite means that no write fails. The writer hands over one chunk per call, so three
// chunks make three calls: the second is the middle one and the third the last.
const TFailureCase FailureCases[] = {
    {"FullDiskAtFirstWrite", 300, true, 0, 0, false, false},
    {"FullDiskInTheMiddle", 3 * 4096, true, 4096, 0, false, false},
    {"InjectedFirstWrite", 300, false, 0, 1, false, false},
    {"InjectedMiddleWrite", 3 * WholeFileChunkBytes, false, 0, 2, false, false},
    {"InjectedLastWrite", 3 * WholeFileChunkBytes, false, 0, 3, false, false},
    {"InjectedFlush", 300, false, 0, 0, true, false},
    {"InjectedRename", 300, false, 0, 0, false, true},
};

class TWholeFileFailureTest : public testing::TestWithParam<TFailureCase> {};

// Whatever step fails, the write must report it, the target must still hold the old text and the
// folder must list the same names as before.
TEST_P(TWholeFileFailureTest, KeepsTheOldFileAndLeavesNoTemporary) {
  const TFailureCase& Case = GetParam();
  QTemporaryDir Dir;
  QString Folder = Dir.path();
  std::unique_ptr<TTinyDisk> Disk;
  if (Case.RealDisk) {
    Folder = Dir.filePath("disk");
    Disk = std::make_unique<TTinyDisk>(Folder);
    if (!Disk->Mounted()) GTEST_SKIP() << "no tmpfs mount here (not root?)";
  }
  const QString Target = Folder + "/settings.ini";
  Put(Target, OldText);
  // The old file has to be in place before the disk is filled, and the listing is taken afterwards
  // so that it includes the filler.
  if (Disk) Disk->Fill(Case.FreeBytes);
  const QStringList Before = Entries(Folder);

  // Faults is never passed to the writer; it takes effect by being alive during the call, so it
  // has to be set up before it.
  TWriteFaults Faults;
  Faults.FailAtWrite = Case.FailAtWrite;
  Faults.FailAtFlush = Case.FailAtFlush;
  Faults.FailAtRename = Case.FailAtRename;
  QString Error;
  EXPECT_FALSE(WriteWholeFile(Target, QByteArray(Case.NewBytes, 'n'), Error));

  EXPECT_EQ(Get(Target).toStdString(), OldText.toStdString());
  EXPECT_EQ(Entries(Folder), Before);
  // A failed rename only has to give some message; the other cases are all a full disk and must
  // carry the system's text for ENOSPC.
  if (Case.FailAtRename)
    EXPECT_FALSE(Error.isEmpty());
  else
    EXPECT_EQ(Error, qt_error_string(ENOSPC));
  if (Case.FailAtWrite > 1) {
    // The writer must stop at the failing call: with the second of three failing, the count stays
    // at 2.
    EXPECT_EQ(Faults.Writes, Case.FailAtWrite);
  }
  // The rename comes last, so a failure in writing or flushing must never reach it. A rename that
  // fails is counted as well.
  EXPECT_EQ(Faults.Renames, Case.FailAtRename ? 1 : 0);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, TWholeFileFailureTest, testing::ValuesIn(FailureCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(TWholeFileTest, FullDiskForANewFileLeavesNothing) {
  QTemporaryDir Dir;
  TTinyDisk Disk(Dir.filePath("disk"));
  if (!Disk.Mounted()) GTEST_SKIP() << "no tmpfs mount here (not root?)";
  Disk.Fill(0);
  QString Error;
  EXPECT_FALSE(WriteWholeFile(Dir.filePath("disk/new.kivomac"), QByteArray(300, 'n'), Error));
  // There is no old file to keep here, so the filler alone may remain: neither a partial target
  // nor a temporary.
  EXPECT_EQ(Entries(Dir.filePath("disk")), QStringList{"filler"});
}

TEST(TWholeFileTest, ReplacesWholeKeepingModeAndFollowingALink) {
  QTemporaryDir Dir;
  const QString Real = Dir.filePath("real.ini");
  const QString Link = Dir.filePath("settings.ini");
  Put(Real, OldText);
  ASSERT_EQ(::chmod(QFile::encodeName(Real).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(Real, Link));
  // Opened before the write, this handle stays on the old file's data. It still reads the old text
  // if the new file was renamed into place, and would show the new bytes if the old one had been
  // overwritten.
  QFile OldHandle(Real);
  ASSERT_TRUE(OldHandle.open(QIODevice::ReadOnly));

  // With no fault set, this only counts the calls.
  TWriteFaults Seen;
  QString Error;
  // Three full chunks and 7 bytes over make four writes, the last one short.
  const QByteArray New(3 * WholeFileChunkBytes + 7, 'n');
  ASSERT_TRUE(WriteWholeFile(Link, New, Error)) << Error.toStdString();

  EXPECT_EQ(Get(Real), New);
  // The rename must land on real.ini; done on the link's own path, it would have put a plain file
  // in the link's place.
  EXPECT_TRUE(QFileInfo(Link).isSymLink());
  EXPECT_EQ(OldHandle.readAll().toStdString(), OldText.toStdString()) << "rewritten in place";
  struct stat Info {};
  ASSERT_EQ(::stat(QFile::encodeName(Real).constData(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0640u);
  EXPECT_EQ(Seen.Writes, 4);
  EXPECT_EQ(Seen.Renames, 1);
  EXPECT_EQ(Entries(Dir.path()), (QStringList{"real.ini", "settings.ini"}));
}

// An owner-only file is made so from the start and stays so when it
// replaces another; a usual one keeps today's rules.
TEST(WholeFileAccess, OwnerOnlyFilesAreNeverReadableByOthers) {
  // A new usual file gets 0666 less the mask 022, which is 0644. Owner-only keeps just the owner's
  // bits of the old mode: 0755 becomes 0700, and 0400 stays 0400 without gaining write permission.
  const struct {
    TFileAccess Access;
    int OldMode;  // -1: no file yet
    unsigned Expected;
  } Cases[] = {
      {TFileAccess::faUsual, -1, 0644},       {TFileAccess::faOwnerOnly, -1, 0600},
      {TFileAccess::faOwnerOnly, 0644, 0600}, {TFileAccess::faOwnerOnly, 0755, 0700},
      {TFileAccess::faOwnerOnly, 0400, 0400}, {TFileAccess::faUsual, 0600, 0600},
  };
  // The mask belongs to the whole process, so it is fixed for the expected modes and put back
  // after the loop.
  const mode_t SavedMask = ::umask(022);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << int(Case.Access) << " over " << std::oct << Case.OldMode);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("macro.kivomac");
    if (Case.OldMode >= 0) {
      Put(Path, OldText);
      // The mode is set after the text is written, since a file of mode 0400 could not be opened
      // for writing by an ordinary user.
      ASSERT_EQ(::chmod(QFile::encodeName(Path).constData(), mode_t(Case.OldMode)), 0);
    }
    QString Error;
    ASSERT_TRUE(WriteWholeFile(Path, "secret", Error, Case.Access)) << Error.toStdString();
    struct stat Info {};
    ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, Case.Expected);
    EXPECT_EQ(Entries(Dir.path()), QStringList{"macro.kivomac"});
  }
  ::umask(SavedMask);
}

// A socket bound at APath, or false.
bool BindSocket(const QString& APath, int& AFd) {
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  const QByteArray Name = QFile::encodeName(APath);
  // A name that fills sun_path completely is refused too, which keeps a zero byte at the end. AFd
  // is untouched on this path.
  if (Name.size() >= qsizetype(sizeof Address.sun_path)) return false;
  std::memcpy(Address.sun_path, Name.constData(), std::size_t(Name.size()));
  AFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // Binding creates the socket's entry in the folder. The descriptor is the caller's to close,
  // even when bind fails.
  return AFd >= 0 && ::bind(AFd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0;
}

struct TOddFileCase {
  const char* Name;
  TReadOutcome Expected;
};

// The test builds each object by comparing these names, so a new row needs its own branch there.
// Links are judged by what they lead to, and a dangling one counts as missing.
const TOddFileCase OddFiles[] = {
    {"Regular", TReadOutcome::roRead},        {"LinkToRegular", TReadOutcome::roRead},
    {"Missing", TReadOutcome::roMissing},     {"DanglingLink", TReadOutcome::roMissing},
    {"Folder", TReadOutcome::roDirectory},    {"Fifo", TReadOutcome::roNotAFile},
    {"LinkToFifo", TReadOutcome::roNotAFile}, {"Socket", TReadOutcome::roNotAFile},
    {"Device", TReadOutcome::roNotAFile},
};

class TOddFileTest : public testing::TestWithParam<TOddFileCase> {};

// Neither the read nor the write blocks or replaces what is not a file;
// a hang here is the fault (ctest's time-out catches it).
TEST_P(TOddFileTest, IsReadOrSkippedWithoutBlockingAndNeverReplaced) {
  const TOddFileCase& Case = GetParam();
  QTemporaryDir Dir;
  QString Path = Dir.filePath("settings.ini");
  const QString Name = Case.Name;
  int Socket = -1;
  if (Name == "Regular" || Name == "LinkToRegular") Put(Dir.filePath("real"), OldText);
  if (Name == "Regular") Path = Dir.filePath("real");
  if (Name == "LinkToRegular" || Name == "DanglingLink") {
    // For DanglingLink nothing has created "real", so the link leads nowhere.
    ASSERT_TRUE(QFile::link(Dir.filePath("real"), Path));
  }
  if (Name == "Folder") {
    ASSERT_TRUE(QDir().mkdir(Path));
  }
  if (Name == "Fifo") {
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path).constData(), 0600), 0);
  }
  if (Name == "LinkToFifo") {
    ASSERT_EQ(::mkfifo(QFile::encodeName(Dir.filePath("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Dir.filePath("fifo"), Path));
  }
  if (Name == "Socket") {
    ASSERT_TRUE(BindSocket(Path, Socket));
  }
  if (Name == "Device") Path = "/dev/null";

  // A preset value shows that a read without success leaves the caller's data alone.
  QByteArray Data = "untouched";
  QString Error;
  // Nobody has the other end of the pipe open, so an ordinary blocking open for reading would wait
  // here forever.
  EXPECT_EQ(ReadWholeFile(Path, Data, Error), Case.Expected);
  if (Case.Expected == TReadOutcome::roRead) {
    EXPECT_EQ(Data.toStdString(), OldText.toStdString());
  } else {
    EXPECT_EQ(Data, "untouched");
    EXPECT_FALSE(Error.isEmpty());
  }
  // The missing cases are left out, as there is nothing in place that a write could wrongly
  // replace.
  if (Case.Expected == TReadOutcome::roDirectory || Case.Expected == TReadOutcome::roNotAFile) {
    const QStringList Before = Entries(Dir.path());
    EXPECT_FALSE(WriteWholeFile(Path, "new", Error));
    EXPECT_EQ(Entries(Dir.path()), Before);
    if (Name != "Device") {
      EXPECT_FALSE(QFileInfo(Path).isFile());
    }
  }
  if (Socket >= 0) ::close(Socket);
}

INSTANTIATE_TEST_SUITE_P(Cases, TOddFileTest, testing::ValuesIn(OddFiles),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
