// The built program with a FIFO or a socket where it reads a file: it starts
// as if the file were missing, and never blocks on it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <fstream>
#include <string>

#include "support/TProgramUnderTest.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

namespace {

// Generous: the fault is a start that never comes, not a slow one.
constexpr int StartTimeoutMs = 20000;

enum class TOddKind { okFifo, okSocket };

struct TOddCase {
  const char* Name;
  TOddKind Kind;
  const char* File;  // "settings", "vendor", "macro", "translations"
};

const TOddCase OddCases[] = {
    {"FifoAsSettings", TOddKind::okFifo, "settings"},
    {"SocketAsSettings", TOddKind::okSocket, "settings"},
    {"FifoAsVendorIni", TOddKind::okFifo, "vendor"},
    {"SocketAsVendorIni", TOddKind::okSocket, "vendor"},
    {"FifoAsMacro", TOddKind::okFifo, "macro"},
    {"SocketAsMacro", TOddKind::okSocket, "macro"},
    {"FifoAsTranslations", TOddKind::okFifo, "translations"},
};

class TOddFilesE2E : public testing::TestWithParam<TOddCase> {
 protected:
  void TearDown() override {
    if (FSocket >= 0) ::close(FSocket);
  }
  // A FIFO or a bound socket at APath, in place of whatever was there.
  void MakeOdd(const QString& APath) {
    QFile::remove(APath);
    QDir().mkpath(QFileInfo(APath).path());
    const QByteArray Name = QFile::encodeName(APath);
    if (GetParam().Kind == TOddKind::okFifo) {
      ASSERT_EQ(::mkfifo(Name.constData(), 0600), 0) << std::strerror(errno);
      return;
    }
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(Name.size()), sizeof Address.sun_path) << Name.constData();
    std::memcpy(Address.sun_path, Name.constData(), std::size_t(Name.size()));
    FSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(FSocket, 0);
    ASSERT_EQ(::bind(FSocket, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0)
        << std::strerror(errno);
  }
  TXvfb FXvfb;
  TTempAppData FAppData;
  int FSocket = -1;
};

TEST_P(TOddFilesE2E, StartsWithoutBlockingAndLeavesTheOddFileAlone) {
  ASSERT_TRUE(FXvfb.IsRunning()) << FXvfb.Error();
  const std::string Bin = FAppData.Base().toStdString() + "/bin";
  const std::string Executable = TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, Bin);
  ASSERT_FALSE(Executable.empty());
  const QString Beside = QString::fromStdString(Bin);
  const QString File = GetParam().File;
  QString Odd;
  if (File == "settings") {
    Odd = FAppData.SettingsFile();
  } else if (File == "vendor") {
    // Passed over like a missing file: the next place's vendor.ini (kept
    // offline) is the one read.
    Odd = Beside + "/vendor.ini";
    const QString Next = QDir::cleanPath(Beside + "/" KIVO_DATA_DIR_FROM_BIN "/vendor.ini");
    QDir().mkpath(QFileInfo(Next).path());
    ASSERT_TRUE(QFile::copy(Odd, Next));
  } else if (File == "macro") {
    FAppData.Write("Macros/kept.kivomac", "Name=kept\r\n");
    Odd = FAppData.MacrosFolder() + "/odd.kivomac";
  } else {
    Odd = Beside + "/transl.dt";
  }
  MakeOdd(Odd);
  if (testing::Test::HasFatalFailure()) return;

  auto Env = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
  Env["DISPLAY"] = FXvfb.Display();
  TProgramUnderTest Program;
  ASSERT_TRUE(Program.Start(Executable, Env));
  ASSERT_TRUE(Program.WaitForWindow(FXvfb.Display(), StartTimeoutMs))
      << "no window; the program's output:\n"
      << Program.Output();

  if (File == "settings") {
    // Its save at the end is refused with a box; the odd file stays.
    Program.Signal(SIGKILL);
    ASSERT_TRUE(Program.WaitForExit(StartTimeoutMs));
  } else {
    // A request to end closes it the usual way, settings written whole.
    ASSERT_TRUE(Program.Signal(SIGTERM));
    ASSERT_TRUE(Program.WaitForExit(StartTimeoutMs)) << Program.Output();
    EXPECT_TRUE(Program.Exited()) << Program.Output();
    EXPECT_EQ(Program.ExitCode(), 0) << Program.Output();
    EXPECT_TRUE(QFileInfo(FAppData.SettingsFile()).isFile());
    EXPECT_TRUE(FAppData.Read("settings.ini").contains("[Target]"));
  }
  struct stat Info {};
  ASSERT_EQ(::lstat(QFile::encodeName(Odd).constData(), &Info), 0);
  EXPECT_EQ(GetParam().Kind == TOddKind::okFifo ? S_ISFIFO(Info.st_mode) : S_ISSOCK(Info.st_mode),
            true);
  EXPECT_EQ(QDir(FAppData.DataFolder()).entryList({"*.kivotmp-*"}, QDir::Files | QDir::Hidden),
            QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, TOddFilesE2E, testing::ValuesIn(OddCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
