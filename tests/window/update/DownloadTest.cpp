// "Update Now": the download against the loopback server, its progress,
// Abort, the failure path (one box, then the web site, then the end), the
// signature check before the launch, and the file at its place.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

#include "UpdateFixture.h"
#include "update/TfrmNewVersion.h"
#include "update/signature/TAuthenticode.h"

namespace {

// Presses "Update Now" and follows the installer from the server into its file, through the
// signature check and on to the launch, or into the failure path. SetUp makes an optional offer
// and shows the dialog, and each test then decides what the server sends. The click returns only
// when the download has ended, so results can be checked right after it; anything that must happen
// in between runs from OnBar. Box, browser, signature check and launch are noted in the shared
// Log, whose order ExpectLaunched and ExpectFailedWith compare as a whole. A test that runs
// several downloads therefore clears it before each one.
const QString FirstLine =
    QStringLiteral("Failed to download update. Please download manually on website.");

class TDownloadTest : public TUpdateTest {
 public:
  void SetUp() override {
    TUpdateTest::SetUp();
    // An optional offer leaves MustExit false, so when ExpectEnded later finds it true, the
    // download has set it.
    ServeDocuments("24/20", "Faster");
    ASSERT_TRUE(CheckForNewVersion(Services()));
    ASSERT_FALSE(MustExit);
    Dialog = std::make_unique<TfrmNewVersion>(Services());
    Dialog->show();
    QApplication::processEvents();
    // Bound to the bar of this dialog only. A test that builds its own dialog records nothing in
    // Bar and gets no OnBar calls unless it connects again.
    QObject::connect(Dialog->ProgressBar1, &QProgressBar::valueChanged, [this](int AValue) {
      Bar.push_back(AValue);
      if (OnBar) OnBar(AValue);
    });
  }

  QString InstallerFile() const { return QDir(Temp.path()).filePath("kivo_update.exe"); }
  QByteArray Saved() const {
    QFile File(InstallerFile());
    // The marker tells a file that could not be opened from one that is empty.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
  }

  // A body of the given pieces, each sent once the bar shows AGate[i]
  // (-1: at once).
  void ServeInstaller(std::vector<QByteArray> APieces, std::vector<int> AGates,
                      THttpTestReply::TFraming AFraming = THttpTestReply::TFraming::tfLength) {
    THttpTestReply Reply;
    Reply.Framing = AFraming;
    for (std::size_t I = 0; I < APieces.size(); ++I) {
      // A piece without an entry in AGates is sent at once, like one with -1.
      const int Gate = I < AGates.size() ? AGates[I] : -1;
      Reply.Pieces.push_back(
          {APieces[I], Gate < 0 ? std::function<bool()>() : std::function<bool()>([this, Gate] {
             // Holding a piece back until the bar stands exactly at Gate keeps pieces from
             // arriving together, which would skip steps. The gate must be a value the bar really
             // reaches: after 500 of 1000 bytes that is 50.
             return Dialog->ProgressBar1->value() == Gate;
           })});
    }
    Server.SetReply(InstallerPath, Reply);
  }
  // Pieces sent once the client has taken everything before them.
  void ServeInSteps(const QByteArray& ABody, std::vector<int> ASizes,
                    THttpTestReply::TFraming AFraming) {
    THttpTestReply Reply;
    Reply.Framing = AFraming;
    int At = 0;
    for (int Size : ASizes) {
      Reply.Pieces.push_back(
          {ABody.mid(At, Size), [this, At] { return QFileInfo(InstallerFile()).size() >= At; }});
      At += Size;
    }
    Server.SetReply(InstallerPath, Reply);
  }

  // A successful and a failed download both end the program, so Tag is 0 and MustExit true
  // although the offer was optional.
  void ExpectEnded() {
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->Tag(), 0);
    EXPECT_TRUE(MustExit);
    EXPECT_FALSE(Dialog->IsDownloading());
  }
  void ExpectFailedWith(const QString& AReason) {
    // Comparing the whole log also proves that nothing was verified or launched and that the box
    // came before the web site.
    EXPECT_EQ(Log, (QStringList{"box " + FirstLine + "\r\n\r\n" + AReason, "open " + TestWebsite}));
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Dialogs.Shown[0].Buttons, TMsgDlgButtons::mbOK);
    EXPECT_TRUE(Shell.Launched.isEmpty());
    ExpectEnded();
  }
  void ExpectLaunched() {
    // The check must come before the launch and concern the very same path.
    EXPECT_EQ(Log, (QStringList{"verify " + InstallerFile(), "launch " + InstallerFile()}));
    EXPECT_TRUE(Dialogs.Shown.empty());
    EXPECT_TRUE(Shell.Opened.isEmpty());
    ExpectEnded();
  }

  std::unique_ptr<TfrmNewVersion> Dialog;
  // The values the bar changed to, in order. The 0 it starts with is not among them, as it is no
  // change.
  std::vector<int> Bar;
  // Called in the middle of a transfer, after the value has been added to Bar; this is how a test
  // presses a button while the download runs.
  std::function<void(int)> OnBar;
};

TEST_F(TDownloadTest, ProgressFromTheContentLength) {
  const QByteArray Body = QByteArray(500, 'M') + QByteArray(499, 'Z') + "!";
  // Of 1000 bytes, 500 give 50 and 999 give 99, as the percentage is rounded down; only the last
  // byte brings 100.
  ServeInstaller({Body.left(500), Body.mid(500, 499), Body.right(1)}, {-1, 50, 99});
  bool SeenDownloading = false;
  OnBar = [this, &SeenDownloading](int AValue) {
    if (AValue != 50) return;
    // Kept in a flag because these states hold only during the transfer, while the click below
    // returns after its end.
    SeenDownloading = Dialog->isVisible() && !Dialog->btUpdateNow->isEnabled() &&
                      Dialog->btCancel->text() == "Abort" && Dialog->ProgressBar1->isVisible();
  };
  Dialog->btUpdateNow->click();
  EXPECT_EQ(Bar, (std::vector<int>{50, 99, 100}));
  EXPECT_TRUE(SeenDownloading);
  EXPECT_EQ(Saved(), Body);
  ExpectLaunched();
  ASSERT_EQ(Policies.size(), 1u);
  EXPECT_EQ(Policies[0].SignerIdentity, TestSigner);
  EXPECT_EQ(Server.Requests().back().Headers.value("user-agent"),
            "Mozilla/4.0 (compatible; MyApp)");
  EXPECT_EQ(ClientsMade, 2);  // one for the check, a new one for the download
}

TEST_F(TDownloadTest, ChunkedOrWithoutLengthTheBarStaysAtZero) {
  for (const auto Framing :
       {THttpTestReply::TFraming::tfChunked, THttpTestReply::TFraming::tfClose}) {
    SCOPED_TRACE(int(Framing));
    // ExpectLaunched compares the whole log, so entries of the first round would fail the second.
    Log.clear();
    Bar.clear();
    Shell.Launched.clear();
    Dialog = std::make_unique<TfrmNewVersion>(Services());
    Dialog->show();
    // Connected again, because the connection made in SetUp went away with the replaced dialog.
    QObject::connect(Dialog->ProgressBar1, &QProgressBar::valueChanged,
                     [this](int AValue) { Bar.push_back(AValue); });
    const QByteArray Body(3000, 'c');
    ServeInSteps(Body, {1000, 1000, 1000}, Framing);
    Dialog->btUpdateNow->click();
    // Without a content length there is no total to take a percentage of, so the bar must not move
    // at all.
    EXPECT_TRUE(Bar.empty());
    EXPECT_EQ(Dialog->ProgressBar1->value(), 0);
    EXPECT_EQ(Saved(), Body);
    ExpectLaunched();
  }
}

TEST_F(TDownloadTest, AbortDuringTheTransfer) {
  // The third piece waits for 75, which the bar does not reach after the abort, so it is not sent.
  ServeInstaller({QByteArray(500, 'a'), QByteArray(250, 'b'), QByteArray(250, 'c')}, {-1, 50, 75});
  OnBar = [this](int AValue) {
    if (AValue != 50) return;
    Dialog->btCancel->click();
    // Only asked for: the dialog stays until the transfer notices.
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_TRUE(DownloadCancelled);
  };
  Dialog->btUpdateNow->click();
  ExpectFailedWith("Download is cancelled. Please download manually.");
  // A partly written file must not even get as far as the signature check.
  EXPECT_TRUE(Verified.isEmpty());
  // The next piece is stored, then its progress step stops the transfer;
  // the partly written file stays.
  EXPECT_EQ(Saved(), QByteArray(500, 'a') + QByteArray(250, 'b'));
  // 750 bytes would be 75, but the abort is noticed before the bar is moved.
  EXPECT_EQ(Bar, std::vector<int>{50});
}

// An abort is noticed at the next progress step. After 100 there is none, so the download counts
// as complete and is launched although DownloadCancelled is set.
TEST_F(TDownloadTest, AbortAfterTheLastProgressHasNoEffect) {
  ServeInstaller({QByteArray(500, 'a'), QByteArray(500, 'b')}, {-1, 50});
  OnBar = [this](int AValue) {
    if (AValue == 100) Dialog->btCancel->click();
  };
  Dialog->btUpdateNow->click();
  EXPECT_TRUE(DownloadCancelled);
  ExpectLaunched();
}

TEST_F(TDownloadTest, RestoredFromMinimisedDuringTheTransferAbortStillWorks) {
  ServeInstaller({QByteArray(500, 'a'), QByteArray(250, 'b'), QByteArray(250, 'c')}, {-1, 50, 75});
  OnBar = [this](int AValue) {
    if (AValue != 50) return;
    // Restoring the window shows it again without a new offer.
    Dialog->setWindowState(Qt::WindowMinimized);
    Dialog->setWindowState(Qt::WindowNoState);
    // Had showing the window set up the offer anew, the button would read "Skip" here.
    EXPECT_EQ(Dialog->btCancel->text(), "Abort");
    Dialog->btCancel->click();
  };
  Dialog->btUpdateNow->click();
  ExpectFailedWith("Download is cancelled. Please download manually.");
}

TEST_F(TDownloadTest, CloseBoxAndEscapeDuringTheTransferWaitForItsEnd) {
  ServeInstaller({QByteArray(500, 'a'), QByteArray(500, 'b')}, {-1, 50});
  OnBar = [this](int AValue) {
    if (AValue != 50) return;
    // Unlike Abort, neither the close box nor Escape asks for the transfer to stop: the dialog
    // stays, and the download goes on to the launch.
    Dialog->close();
    QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Dialog.get(), &Escape);
    EXPECT_TRUE(Dialog->isVisible());
  };
  Dialog->btUpdateNow->click();
  ExpectLaunched();
}

TEST_F(TDownloadTest, NoConnection) {
  ServerUrl = QStringLiteral("http://127.0.0.1:%1").arg(THttpTestServer::ClosedPort());
  // A new dialog is needed, since the one from SetUp was given the services with the old address.
  Dialog = std::make_unique<TfrmNewVersion>(Services());
  Dialog->show();
  Dialog->btUpdateNow->click();
  ExpectFailedWith("Connection refused");
}

TEST_F(TDownloadTest, ErrorStatusAndRedirectFail) {
  const std::pair<THttpTestReply, QString> Cases[] = {
      {THttpTestReply::Text("gone", 404), "The server answered 404 Not Found."},
      {THttpTestReply::Redirect("/elsewhere.exe"), "The server answered 302 Found."}};
  for (const auto& [Reply, Reason] : Cases) {
    Log.clear();
    Dialogs.Shown.clear();
    Dialog = std::make_unique<TfrmNewVersion>(Services());
    Dialog->show();
    Server.SetReply(InstallerPath, Reply);
    // The target exists, so following the redirect would succeed; the request count of 0 shows
    // that the download, unlike the version check, does not follow it.
    Server.SetReply("/elsewhere.exe", THttpTestReply::Text("MZ"));
    Dialog->btUpdateNow->click();
    ExpectFailedWith(Reason);
    EXPECT_EQ(Server.RequestCount("/elsewhere.exe"), 0);
    // The file is there but empty: the body of an error reply, such as "gone", must not end up in
    // it.
    EXPECT_EQ(Saved(), "");
  }
}

TEST_F(TDownloadTest, StalledServerEndsAtTheReadTimeOut) {
  THttpTestReply Reply = THttpTestReply::Text(QByteArray(100, 'x'));
  // 100 of the announced 1000 bytes arrive and then nothing more, so only the read time-out can
  // end the transfer.
  Reply.DeclaredLength = 1000;
  Reply.End = THttpTestReply::TEnd::teStall;
  Server.SetReply(InstallerPath, Reply);
  Dialog->btUpdateNow->click();
  ExpectFailedWith("Read timed out.");
}

TEST_F(TDownloadTest, FailedSignatureIsNotLaunched) {
  SignatureResult = {TSignatureStatus::ssWrongSigner, "The signer is CN=Somebody Else."};
  Server.SetReply(InstallerPath, THttpTestReply::Text("MZ not really"));
  Dialog->btUpdateNow->click();
  ASSERT_EQ(Log.size(), 3);
  EXPECT_EQ(Log[0], "verify " + InstallerFile());
  // ExpectFailedWith expects a log of box and web site only, so the entry of the signature check,
  // tested above, is taken out first.
  Log.removeFirst();
  ExpectFailedWith(
      "The downloaded file is not signed by the vendor and was not started.\r\n"
      "The signer is CN=Somebody Else.");
}

TEST_F(TDownloadTest, TheRealSignatureCheckRefusesAnUnsignedImage) {
  TUpdateServices Real = Services();
  // The real check replaces the fixture's recording one, so the log gets no "verify" entry. Its
  // detailed reason is not compared either, only the start of the text.
  Real.Verify = VerifyAuthenticode;
  Dialog = std::make_unique<TfrmNewVersion>(Real);
  Dialog->show();
  // A DOS header that leads nowhere: not a signed PE image.
  QByteArray Image(512, '\0');
  Image[0] = 'M';
  Image[1] = 'Z';
  Server.SetReply(InstallerPath, THttpTestReply::Text(Image));
  Dialog->btUpdateNow->click();
  EXPECT_TRUE(Shell.Launched.isEmpty());
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_TRUE(Dialogs.Shown[0].Text.startsWith(
      FirstLine + "\r\n\r\nThe downloaded file is not signed by the vendor and was not started."));
  EXPECT_EQ(Shell.Opened, QStringList{TestWebsite});
  ExpectEnded();
}

TEST_F(TDownloadTest, WithoutASignatureCheckNothingIsLaunched) {
  TUpdateServices Unchecked = Services();
  // With no check to call, the download must be refused and not launched unchecked.
  Unchecked.Verify = nullptr;
  Dialog = std::make_unique<TfrmNewVersion>(Unchecked);
  Dialog->show();
  Server.SetReply(InstallerPath, THttpTestReply::Text("MZ"));
  Dialog->btUpdateNow->click();
  ExpectFailedWith(
      "The downloaded file is not signed by the vendor and was not started.\r\n"
      "No signature check is available.");
}

TEST_F(TDownloadTest, ExistingFileIsEmptiedAndOverwritten) {
  {
    // The block closes the file, so that its content is on disk before the download starts.
    QFile Old(InstallerFile());
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    // Far longer than the 13 new bytes: if the file were not emptied, a tail of the old content
    // would remain.
    Old.write(QByteArray(5000, 'o'));
  }
  Server.SetReply(InstallerPath, THttpTestReply::Text("new installer"));
  Dialog->btUpdateNow->click();
  EXPECT_EQ(Saved(), "new installer");
  ExpectLaunched();
}

// Opening the name in the ordinary way would follow either kind of link and empty the victim. The
// download must put a new file in its place, so the victim keeps its content and the name is a
// plain file afterwards.
TEST_F(TDownloadTest, LinksAtTheNameAreNotWrittenThrough) {
  QTemporaryDir Elsewhere;
  const QString Victim = QDir(Elsewhere.path()).filePath("victim");
  {
    QFile File(Victim);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("precious");
  }
  for (const bool Hard : {false, true}) {
    SCOPED_TRACE(Hard ? "hard link" : "symbolic link");
    Log.clear();
    // link and symlink fail if the name exists, and the first round leaves its download there.
    QFile::remove(InstallerFile());
    const QByteArray From = QFile::encodeName(Victim), To = QFile::encodeName(InstallerFile());
    ASSERT_EQ(Hard ? link(From, To) : symlink(From, To), 0);
    Dialog = std::make_unique<TfrmNewVersion>(Services());
    Dialog->show();
    Server.SetReply(InstallerPath, THttpTestReply::Text("downloaded"));
    Dialog->btUpdateNow->click();
    QFile File(Victim);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), "precious");
    EXPECT_FALSE(QFileInfo(InstallerFile()).isSymLink());
    EXPECT_EQ(Saved(), "downloaded");
    struct stat Info {};
    ASSERT_EQ(stat(To.constData(), &Info), 0);
    // Only the owner may read and write the new file; nobody may execute it.
    EXPECT_EQ(Info.st_mode & 0777, 0600u);
    ExpectLaunched();
  }
}

TEST_F(TDownloadTest, WithoutAFolderGivenTheRuntimeFolderIsUsed) {
  const QByteArray Old = qgetenv("XDG_RUNTIME_DIR");
  // qgetenv gives an empty value for an unset variable as well, so whether it was set is asked
  // separately.
  const bool HadOld = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  QTemporaryDir Runtime;  // made with mode 0700
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
  TUpdateServices Default = Services();
  // With the folder empty, the download has to choose one itself and must take the runtime folder
  // set above.
  Default.TempFolder.clear();
  Dialog = std::make_unique<TfrmNewVersion>(Default);
  Dialog->show();
  Server.SetReply(InstallerPath, THttpTestReply::Text("MZ"));
  Dialog->btUpdateNow->click();
  const QString Expected = QDir(Runtime.path()).filePath("kivo_update.exe");
  EXPECT_EQ(Shell.Launched, QStringList{Expected});
  // The environment belongs to the whole process. Left as it is, later tests would be pointed to a
  // folder that is removed with Runtime.
  if (HadOld)
    qputenv("XDG_RUNTIME_DIR", Old);
  else
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(TDownloadTest, FailureTextsInGerman) {
  // The dialog was already shown in English by SetUp, so this also proves that texts set from the
  // click onwards use the language loaded by then.
  LoadGerman();
  ServeInstaller({QByteArray(500, 'a'), QByteArray(500, 'b')}, {-1, 50});
  OnBar = [this](int AValue) {
    if (AValue != 50) return;
    EXPECT_EQ(Dialog->btCancel->text(), "Abbrechen");
    Dialog->btCancel->click();
  };
  Dialog->btUpdateNow->click();
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0].Text,
            "Das Update konnte nicht geladen werden. Bitte laden Sie es auf der Webseite "
            "herunter.\r\n\r\nDer Download wurde abgebrochen. Bitte laden Sie manuell herunter.");
  EXPECT_EQ(Shell.Opened, QStringList{TestWebsite});
}

}  // namespace
