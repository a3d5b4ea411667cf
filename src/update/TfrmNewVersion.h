#pragma once
// The new-version dialog: the message of the check, "Update Now" and
// "Skip" (or "Exit" when the update is mandatory); during a download a
// progress bar and "Abort".
#include <QDialog>
#include <cstdint>

#include "update/TUpdateServices.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmNewVersion : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmNewVersion(const TUpdateServices& AServices, QWidget* AParent = nullptr);
  ~TfrmNewVersion() override;

  // 1 while start-up may go on to the main window, 0 when the program must end.
  int Tag() const { return FTag; }
  bool IsDownloading() const { return FDownloading; }

  void btUpdateNowClick();
  void btCancelClick();
  // The download's progress: bytes so far and the content length (not above
  // 0 when unknown). False asks the transfer to stop.
  bool UpdateProgress(std::int64_t AWorkCount, std::int64_t AContentLength);

  QLabel* VirtualImage1 = nullptr;
  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* btUpdateNow = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  // Every way of closing ends here: the buttons, the close box, Escape.
  void done(int AResult) override;

 private:
  void CreateControls();
  void FormShow();
  void FormClose();
  // Steps of the download up to the launch; false with AFailure set.
  bool DownloadAndLaunch(THttpClient* AClient, QString& AFailure);

  TUpdateServices FServices;
  int FTag = 0;
  bool FDownloading = false;
};
