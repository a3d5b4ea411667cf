// The Debian packages as a user gets them: unpacked into a temporary root,
// their files where the desktop looks for them, and the program inside it
// started under a private Xvfb: it finds its translation file, shows its
// window and ends cleanly on SIGTERM; without the libei backend's package it
// says so, with it it uses it. And apt, as a stock Debian 12 sees its
// archive, can install the program's package.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <thread>

#include "i18n/Translation.h"
#include "support/TProgramUnderTest.h"
#include "support/TXKeyboard.h"
#include "support/TXTopLevels.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"
#include "vendorconfig/TVendorConfig.h"

namespace {

constexpr int StartTimeoutMs = 20000;
const QString MainTitle = QStringLiteral("  Kivo Auto Clicker 2.3");

QString RunTool(const QString& AProgram, const QStringList& AArguments, bool* AOk = nullptr) {
  QProcess Process;
  Process.start(AProgram, AArguments);
  const bool Ok = Process.waitForFinished(60000) && Process.exitStatus() == QProcess::NormalExit &&
                  Process.exitCode() == 0;
  if (AOk) *AOk = Ok;
  return QString::fromUtf8(Process.readAllStandardOutput() + Process.readAllStandardError());
}

// The titles of the viewable top-level windows of a process.
QStringList WindowTitlesOf(const std::string& ADisplay, pid_t APid) {
  QStringList Titles;
  for (const TXTopLevel& Window : TopLevelWindows(ADisplay))
    if (Window.Viewable && Window.Pid == APid) Titles << QString::fromStdString(Window.Title);
  return Titles;
}

// Polls until a window of the process carries a title that AMatch accepts.
bool WaitForTitle(const std::string& ADisplay, pid_t APid,
                  const std::function<bool(const QString&)>& AMatch, QStringList& ASeen) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(10000);
  while (std::chrono::steady_clock::now() < Deadline) {
    ASeen = WindowTitlesOf(ADisplay, APid);
    for (const QString& Title : ASeen)
      if (AMatch(Title)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Whether a control field lists a package, with or without a version.
bool ListsPackage(const QString& AField, const QString& APackage) {
  return AField.contains(QRegularExpression(
      QStringLiteral("(^|[ ,|])%1([ ,(|]|$)").arg(QRegularExpression::escape(APackage))));
}

// The files of a package (not its folders), as paths below its root.
QStringList FilesOf(const QString& ADeb) {
  QStringList Files;
  for (const QString& Line : RunTool("dpkg-deb", {"-c", ADeb}).split('\n', Qt::SkipEmptyParts)) {
    QString Path = Line.section(' ', -1);
    if (Path.startsWith("./")) Path = Path.mid(2);
    if (!Path.isEmpty() && !Path.endsWith('/')) Files << Path;
  }
  return Files;
}

class TPackageE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FRoot.isValid());
    ASSERT_TRUE(QFileInfo(KIVO_DEB_FILE).isFile()) << KIVO_DEB_FILE;
    Unpack(KIVO_DEB_FILE);
  }

  void Unpack(const QString& ADeb) {
    bool Ok = false;
    const QString Output = RunTool("dpkg-deb", {"-x", ADeb, FRoot.path()}, &Ok);
    ASSERT_TRUE(Ok) << Output.toStdString();
  }

  QString Installed(const QString& APath) const { return FRoot.filePath(APath); }

  QTemporaryDir FRoot;
};

TEST_F(TPackageE2E, PackageHoldsTheProgramItsDataTheDesktopEntryAndTheIcon) {
  const QFileInfo Program(Installed("usr/bin/kivo-autoclicker"));
  EXPECT_TRUE(Program.isFile() && Program.isExecutable());
  for (const char* Path :
       {"usr/share/kivo-autoclicker/transl.dt", "usr/share/kivo-autoclicker/vendor.ini",
        "usr/share/applications/kivo-autoclicker.desktop",
        "usr/share/icons/hicolor/scalable/apps/kivo-autoclicker.svg"}) {
    EXPECT_TRUE(QFileInfo(Installed(Path)).isFile()) << Path;
  }
  // Nothing lands outside /usr.
  for (const QString& Top : QDir(FRoot.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    EXPECT_EQ(Top, "usr");

  // The desktop entry starts the installed program by name and shows its icon.
  QSettings Desktop(Installed("usr/share/applications/kivo-autoclicker.desktop"),
                    QSettings::IniFormat);
  Desktop.beginGroup("Desktop Entry");
  EXPECT_EQ(Desktop.value("Type").toString(), "Application");
  EXPECT_EQ(Desktop.value("Name").toString(), "Kivo Auto Clicker");
  EXPECT_EQ(Desktop.value("Exec").toString().section(' ', 0, 0), Program.fileName());
  EXPECT_EQ(Desktop.value("Icon").toString() + ".svg", "kivo-autoclicker.svg");

  // The sample vendor.ini holds exactly the built-in defaults, each one valid.
  QFile Vendor(Installed("usr/share/kivo-autoclicker/vendor.ini"));
  ASSERT_TRUE(Vendor.open(QIODevice::ReadOnly));
  const TVendorConfig Other{"https://other.example", "https://other.example", "CN=Other", ""};
  const TVendorConfig Sample = ApplyVendorIni(Vendor.readAll(), Other);
  const TVendorConfig Defaults = DefaultVendorConfig();
  EXPECT_EQ(Sample.WebsiteUrl, Defaults.WebsiteUrl);
  EXPECT_EQ(Sample.UpdateServerUrl, Defaults.UpdateServerUrl);
  EXPECT_EQ(Sample.SignerIdentity, Defaults.SignerIdentity);

  // The run-time dependencies: what the program links and the Qt plugins it loads.
  const QString Depends = RunTool("dpkg-deb", {"-f", KIVO_DEB_FILE, "Depends"});
  for (const char* Package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6svg6",
                              "libx11-6", "libxtst6", "libc6"}) {
    EXPECT_TRUE(ListsPackage(Depends, Package))
        << Package << " missing from: " << Depends.toStdString();
  }
  // libei is the libei backend's package's own (Debian 12 has none).
  for (const char* Package : {"libei1", "libeis1", "liboeffis1"})
    EXPECT_FALSE(ListsPackage(Depends, Package)) << Depends.toStdString();
  EXPECT_FALSE(FilesOf(KIVO_DEB_FILE).join(' ').contains("kivo-eis"));
  EXPECT_EQ(RunTool("dpkg-deb", {"-f", KIVO_DEB_FILE, "Package"}).trimmed(), "kivo-autoclicker");
  EXPECT_EQ(RunTool("dpkg-deb", {"-f", KIVO_DEB_FILE, "Version"}).trimmed(), "2.3");
}

TEST_F(TPackageE2E, InstalledProgramSpeaksTheStoredLanguageAndEndsCleanlyOnSigterm) {
  TXvfb Xvfb;
  ASSERT_TRUE(Xvfb.IsRunning()) << Xvfb.Error();
  TTempAppData AppData;
  // A start delay long enough that the session started below never clicks.
  AppData.Write("settings.ini", "[Delay]\r\nstartDelayS=600\r\n");
  // The language stored by an earlier run.
  {
    QSettings Store(AppData.Base() + "/config/Kivo Auto Clicker/registry.ini",
                    QSettings::IniFormat);
    Store.setValue("Software/Kivo Auto Clicker/CurrentLanguage", "de");
    Store.sync();
    ASSERT_EQ(Store.status(), QSettings::NoError);
  }

  // What the running session's caption must read in German, from the
  // installed translation file itself.
  QFile Translations(Installed("usr/share/kivo-autoclicker/transl.dt"));
  ASSERT_TRUE(Translations.open(QIODevice::ReadOnly));
  CurrentLanguageCode = "de";
  LoadTranslationText(Translations.readAll());
  const QString English = QStringLiteral("Running... Press %s to stop");
  const QString German = Translate(English);
  ASSERT_NE(German, English) << "transl.dt has no German text for the running caption";
  ASSERT_TRUE(German.contains("%s"));

  // A vendor.ini beside the installed program wins over the shipped one, so
  // its version check at start goes to a closed port here.
  QFile Offline(Installed("usr/bin/vendor.ini"));
  ASSERT_TRUE(Offline.open(QIODevice::WriteOnly));
  Offline.write(TProgramUnderTest::OfflineVendorIni);
  Offline.close();

  auto Env = TProgramUnderTest::IsolatedEnvironment(AppData.Base().toStdString());
  Env["DISPLAY"] = Xvfb.Display();
  TProgramUnderTest Program;
  ASSERT_TRUE(Program.Start(Installed("usr/bin/kivo-autoclicker").toStdString(), Env));
  ASSERT_TRUE(Program.WaitForWindow(Xvfb.Display(), StartTimeoutMs))
      << "no window of the installed program appeared; its output:\n"
      << Program.Output();
  QStringList Seen;
  EXPECT_TRUE(WaitForTitle(
      Xvfb.Display(), Program.Pid(), [](const QString& A) { return A == MainTitle; }, Seen))
      << Seen.join(" | ").toStdString();

  // Start a session with the start hotkey: the window becomes the compact
  // status strip whose caption is the translated text.
  TXKeyboard Keyboard(Xvfb.Display());
  ASSERT_TRUE(Keyboard.IsOpen());
  const QString Before = "  " + German.section("%s", 0, 0);
  const QString After = German.section("%s", 1);
  bool Translated = false;
  for (int Attempt = 0; Attempt < 3 && !Translated; ++Attempt) {
    ASSERT_TRUE(Keyboard.Tap("s", {"Control_L", "Shift_L"}));
    Translated = WaitForTitle(
        Xvfb.Display(), Program.Pid(),
        [&](const QString& A) { return A.startsWith(Before) && A.endsWith(After); }, Seen);
  }
  EXPECT_TRUE(Translated) << "expected \"" << Before.toStdString()
                          << "...\", saw: " << Seen.join(" | ").toStdString() << "\n"
                          << Program.Output();

  ASSERT_TRUE(Program.Signal(SIGTERM));
  ASSERT_TRUE(Program.WaitForExit(15000)) << "still running 15 s after SIGTERM";
  EXPECT_TRUE(Program.Exited()) << "ended by signal " << Program.TermSignal() << "\n"
                                << Program.Output();
  EXPECT_EQ(Program.ExitCode(), 0) << Program.Output();
  // The settings were written on the way out, into the temporary data folder.
  EXPECT_TRUE(AppData.Read("settings.ini").contains("startDelayS=600"));
}

// The installed program forced to the libei backend, no display needed: the
// refusal line, in English, and the exit code.
struct TEisRefusal {
  int ExitCode = -1;
  std::string Output;
};

TEisRefusal RunForcedToEis(const QString& AProgram) {
  TTempAppData AppData;
  QSettings Store(AppData.Base() + "/config/Kivo Auto Clicker/registry.ini", QSettings::IniFormat);
  Store.setValue("Software/Kivo Auto Clicker/CurrentLanguage", "en");
  Store.sync();
  TProgramUnderTest Program;
  TEisRefusal Result;
  if (!Program.Start(AProgram.toStdString(),
                     TProgramUnderTest::IsolatedEnvironment(AppData.Base().toStdString()),
                     {"--backend=eis"}))
    return Result;
  if (Program.WaitForExit(StartTimeoutMs) && Program.Exited()) Result.ExitCode = Program.ExitCode();
  Result.Output = Program.Output();
  return Result;
}

TEST_F(TPackageE2E, TheLibeiBackendIsAPackageOfItsOwnThatBringsLibei) {
  const QString EisDeb = QStringLiteral(KIVO_EIS_DEB_FILE);
  if (EisDeb.isEmpty()) GTEST_SKIP() << "this build has no libei backend (no libei-dev)";
  ASSERT_TRUE(QFileInfo(EisDeb).isFile()) << EisDeb.toStdString();
  EXPECT_EQ(RunTool("dpkg-deb", {"-f", EisDeb, "Package"}).trimmed(), "kivo-autoclicker-eis");
  EXPECT_EQ(RunTool("dpkg-deb", {"-f", EisDeb, "Version"}).trimmed(), "2.3");
  const QString Depends = RunTool("dpkg-deb", {"-f", EisDeb, "Depends"});
  EXPECT_TRUE(ListsPackage(Depends, "libei1")) << Depends.toStdString();
  // It shares C++ types with the program: only the very same version goes.
  EXPECT_TRUE(Depends.contains("kivo-autoclicker (= 2.3)")) << Depends.toStdString();
  EXPECT_EQ(FilesOf(EisDeb), QStringList{"usr/lib/kivo-autoclicker/kivo-eis.so"});
  EXPECT_TRUE(
      ListsPackage(RunTool("dpkg-deb", {"-f", KIVO_DEB_FILE, "Suggests"}), "kivo-autoclicker-eis"));
}

// Without the libei backend's package the program says so in one line where
// it is asked for; with it, it goes on to ask the desktop's portal (there is
// no session bus here, which is what it then says).
TEST_F(TPackageE2E, TheInstalledProgramFindsTheLibeiBackendOnlyWhenItsPackageIsThere) {
  const QString Program = Installed("usr/bin/kivo-autoclicker");
  const TEisRefusal Without = RunForcedToEis(Program);
  EXPECT_EQ(Without.ExitCode, 1) << Without.Output;
  EXPECT_NE(Without.Output.find("Kivo Auto Clicker cannot use the EIS backend: the libei backend "
                                "is not installed"),
            std::string::npos)
      << Without.Output;

  const QString EisDeb = QStringLiteral(KIVO_EIS_DEB_FILE);
  if (EisDeb.isEmpty()) GTEST_SKIP() << "this build has no libei backend (no libei-dev)";
  Unpack(EisDeb);
  const TEisRefusal With = RunForcedToEis(Program);
  EXPECT_EQ(With.ExitCode, 1) << With.Output;
  EXPECT_EQ(With.Output.find("not installed"), std::string::npos) << With.Output;
  EXPECT_NE(With.Output.find("cannot use the EIS backend: There is no session bus."),
            std::string::npos)
      << With.Output;
}

// apt's own view of a release's archive, from this machine's package lists
// of it, as a machine with nothing installed would see it: an empty dpkg
// status (this machine has libei from elsewhere), no preferences, a cache
// of its own, no lock.
class TArchiveView {
 public:
  // The lists of the suites named that this machine has; false when it has
  // none of them.
  bool Open(const QStringList& ASuites) {
    if (!FDir.isValid()) return false;
    bool Ok = false;
    const QString Targets =
        RunTool("apt-get",
                {"indextargets", "--format",
                 "$(CODENAME) $(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)"},
                &Ok);
    if (!Ok) return false;
    QStringList Sources;
    for (const QString& Line : Targets.split('\n', Qt::SkipEmptyParts)) {
      const QStringList F = Line.split(' ', Qt::SkipEmptyParts);
      if (F.size() == 5 && ASuites.contains(F[0]) && F[1] == "deb")
        Sources << QStringLiteral("deb %1 %2 %3").arg(F[2], F[3], F[4]);
    }
    Sources.removeDuplicates();
    if (Sources.isEmpty()) return false;
    QDir(FDir.path()).mkpath("cache/archives/partial");
    return Write("sources.list", Sources.join('\n') + '\n') && Write("status", QString());
  }

  // apt-get --simulate install of the packages given: true when apt would
  // install them all; AOutput gets what it said.
  bool Installs(const QStringList& ADebs, QString& AOutput) const {
    const QString D = FDir.path();
    QStringList Arguments;
    for (const QString& Option :
         {"Dir::State::status=" + D + "/status", "Dir::State::extended_states=" + D + "/ext",
          "Dir::Etc::SourceList=" + D + "/sources.list", QStringLiteral("Dir::Etc::SourceParts=-"),
          "Dir::Etc::preferences=" + D + "/none", QStringLiteral("Dir::Etc::PreferencesParts=-"),
          "Dir::Cache=" + D + "/cache", QStringLiteral("Dir::Cache::pkgcache="),
          QStringLiteral("Dir::Cache::srcpkgcache="), QStringLiteral("Debug::NoLocking=1"),
          QStringLiteral("APT::Install-Recommends=false")})
      Arguments << "-o" << Option;
    Arguments << "--simulate"
              << "install";
    for (const QString& Deb : ADebs) Arguments << QFileInfo(Deb).absoluteFilePath();
    bool Ok = false;
    AOutput = RunTool("apt-get", Arguments, &Ok);
    return Ok && AOutput.contains("\nInst kivo-autoclicker ");
  }

 private:
  bool Write(const QString& AName, const QString& AText) {
    QFile File(FDir.filePath(AName));
    return File.open(QIODevice::WriteOnly) && File.write(AText.toUtf8()) == AText.toUtf8().size();
  }
  QTemporaryDir FDir;
};

struct TReleaseCase {
  const char* Name;
  QStringList Suites;  // as their Release files name them
  bool LibeiThere;     // the release packages libei
};

void PrintTo(const TReleaseCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TArchiveTest : public ::testing::TestWithParam<TReleaseCase> {};

// The program's package installs from the release's archive alone; the
// libei backend's package does exactly where the release has libei.
TEST_P(TArchiveTest, TheProgramsPackageInstallsFromTheArchive) {
  const TReleaseCase& Release = GetParam();
  TArchiveView Archive;
  if (!Archive.Open(Release.Suites))
    GTEST_SKIP() << "this machine has no apt lists of " << Release.Name
                 << " (apt-get indextargets names none): nothing to check against";
  QString Output;
  EXPECT_TRUE(Archive.Installs({KIVO_DEB_FILE}, Output))
      << Release.Name << " cannot install " << KIVO_DEB_FILE << ":\n"
      << Output.toStdString();

  const QString EisDeb = QStringLiteral(KIVO_EIS_DEB_FILE);
  if (EisDeb.isEmpty()) return;
  const bool Both = Archive.Installs({KIVO_DEB_FILE, EisDeb}, Output);
  EXPECT_EQ(Both, Release.LibeiThere) << Output.toStdString();
  if (!Release.LibeiThere) {
    EXPECT_TRUE(Output.contains("libei1")) << Output.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Debian, TArchiveTest,
    ::testing::Values(
        TReleaseCase{"Debian12", {"bookworm", "bookworm-updates", "bookworm-security"}, false},
        TReleaseCase{"Debian13", {"trixie", "trixie-updates", "trixie-security"}, true}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
