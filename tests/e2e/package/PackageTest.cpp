// The Debian package as a user gets it: unpacked into a temporary root, its
// files where the desktop looks for them, and the program inside it started
// under a private Xvfb: it finds its translation file, shows its window and
// ends cleanly on SIGTERM.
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

class TPackageE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FRoot.isValid());
    ASSERT_TRUE(QFileInfo(KIVO_DEB_FILE).isFile()) << KIVO_DEB_FILE;
    bool Ok = false;
    const QString Output = RunTool("dpkg-deb", {"-x", KIVO_DEB_FILE, FRoot.path()}, &Ok);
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
    EXPECT_TRUE(Depends.contains(QRegularExpression(
        QStringLiteral("(^|[ ,])%1([ ,(]|$)").arg(QRegularExpression::escape(Package)))))
        << Package << " missing from: " << Depends.toStdString();
  }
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

}  // namespace
