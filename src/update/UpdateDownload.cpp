// "Update Now": the installer is downloaded with progress and Abort, its
// signature checked, and only then launched; every outcome ends the program.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "i18n/Translation.h"
#include "update/NewVersionCheck.h"
#include "update/TInstallerFile.h"
#include "update/TfrmNewVersion.h"

// Runs the whole download inside the click: DownloadAndLaunch returns only when it has succeeded
// or failed, and events are handled meanwhile through processEvents. A second call during that
// time returns at once.
void TfrmNewVersion::btUpdateNowClick() {
  if (FDownloading) return;
  // Makes FormClose set the tag to 0 when the dialog closes, even if the update was optional.
  MustExit = true;
  FDownloading = true;
  QString Failure;
  bool Succeeded = false;
  {
    // The client lives only for this download and is gone before any box.
    std::unique_ptr<THttpClient> Client;
    // Without a factory Client stays null, which DownloadAndLaunch reports as a failure.
    if (FServices.CreateHttpClient) Client = FServices.CreateHttpClient();
    // Cleared before the events below are handled, so an Abort clicked there is kept and stops the
    // transfer at its first progress call.
    DownloadCancelled = false;
    btCancel->setText(Translate(QStringLiteral("Abort")));
    btUpdateNow->setEnabled(false);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    ProgressBar1->repaint();
    QCoreApplication::processEvents();
    Succeeded = DownloadAndLaunch(Client.get(), Failure);
  }
  if (!Succeeded) {
    FServices.Dialogs.MessageDlg(
        Translate(
            QStringLiteral("Failed to download update. Please download manually on website.")) +
            QStringLiteral("\r\n\r\n") + Failure,
        TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    FServices.Shell.OpenUrl(FServices.Vendor.WebsiteUrl);
  }
  // Must come before reject, because done ignores a close while FDownloading is set.
  FDownloading = false;
  reject();
}

// Each step returns false at the first failure with its reason in AFailure, so LaunchFile is
// reached only by a file that was written, closed and verified.
bool TfrmNewVersion::DownloadAndLaunch(THttpClient* AClient, QString& AFailure) {
  QString Folder = FServices.TempFolder;
  if (Folder.isEmpty()) Folder = UserTempFolder(AFailure);
  if (Folder.isEmpty()) return false;
  const QString Path = QDir(Folder).filePath(QString::fromLatin1(InstallerFileName));

  TInstallerFile File;
  if (!File.Create(Path, AFailure)) return false;
  if (!AClient) {
    AFailure = QStringLiteral("No HTTP client is available.");
    return false;
  }
  THttpRequest Request;
  Request.Url = FServices.Vendor.UpdateServerUrl + InstallerDownloadPath;
  Request.UserAgent = QString::fromLatin1(UpdateUserAgent);
  Request.MaxRedirects = 0;
  // Not in the original design, which waits for ever: without it a server
  // that stops sending would hold the dialog with a dead Abort button.
  Request.ReadTimeoutMs = FServices.ReadTimeoutMs;
  // Kept apart from AFailure: the write callback can only return false to the client, and the
  // reason is picked up from here afterwards.
  QString WriteError;
  const THttpResult Result = AClient->Download(
      Request, [&](const QByteArray& AData) { return File.Write(AData, WriteError); },
      [this](std::int64_t AReceived, std::int64_t ATotal) {
        return UpdateProgress(AReceived, ATotal);
      });
  QString CloseError;
  // Closed before the result is judged, since the file must be flushed and released before the
  // verifier and the launch open it; on Windows it is held without sharing until then.
  const bool Closed = File.Close(CloseError);
  if (!Result.Ok) {
    // The most specific reason wins: the user's Abort, then a failed write, then the client's own
    // error.
    if (Result.Cancelled)
      AFailure = Translate(QStringLiteral("Download is cancelled. Please download manually."));
    else if (!WriteError.isEmpty())
      AFailure = WriteError;
    else
      AFailure = Result.Error;
    return false;
  }
  if (!Closed) {
    AFailure = CloseError;
    return false;
  }

  if (!QFileInfo(Path).isFile()) {
    AFailure = Translate(QStringLiteral("Cannot find downloaded file."));
    return false;
  }
  TSignatureResult Signature;
  if (FServices.Verify) {
    TSignaturePolicy Policy;
    Policy.SignerIdentity = FServices.Vendor.SignerIdentity;
    Policy.RootCertificatePath = FServices.Vendor.RootCertificatePath;
    Signature = FServices.Verify(Path, Policy);
  } else {
    // Signature keeps its default state here, and the refusal below relies on that state not
    // counting as ok.
    Signature.Detail = QStringLiteral("No signature check is available.");
  }
  if (!Signature.IsOk()) {
    AFailure = Translate(QStringLiteral(
                   "The downloaded file is not signed by the vendor and was not started.")) +
               QStringLiteral("\r\n") + Signature.Detail;
    return false;
  }
  // The installer runs on its own; the program does not wait for it.
  FServices.Shell.LaunchFile(Path);
  return true;
}

bool TfrmNewVersion::UpdateProgress(std::int64_t AWorkCount, std::int64_t AContentLength) {
  // Returning false is what carries the Abort click to the transfer.
  if (DownloadCancelled) return false;
  if (AContentLength > 0) {
    // Whole percent, rounded down: 3,000,000 of 12,000,000 bytes gives 25. The clamp keeps the bar
    // within 0 to 100 if more bytes arrive than were announced.
    const std::int64_t Percent = AWorkCount * 100 / AContentLength;
    ProgressBar1->setValue(static_cast<int>(std::clamp<std::int64_t>(Percent, 0, 100)));
    ProgressBar1->repaint();
    QCoreApplication::processEvents();
  }
  return true;
}
