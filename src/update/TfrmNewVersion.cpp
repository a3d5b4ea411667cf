#include "update/TfrmNewVersion.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "i18n/Translation.h"
#include "kivo/Version.h"
#include "update/NewVersionCheck.h"
#include "widgets/FixedDialogFrame.h"
#include "widgets/ImageResources.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this helper stands outside the unnamed one
// below.
static void InitUpdateResources() { Q_INIT_RESOURCE(kivo); }

namespace {

constexpr int ClientWidth = 411;
constexpr int ClientHeight = 172;
constexpr int IconWidth = 70;
constexpr int IconHeight = 75;

// The update picture scaled into the icon's box; the style's reload icon
// when the picture is missing.
QPixmap UpdatePicture(QWidget& AOwner) {
  const qreal Ratio = AOwner.devicePixelRatioF();
  const QPixmap Picture =
      FittedPicture(QStringLiteral(":/icons/update-icon"), QSize(IconWidth, IconHeight), Ratio);
  if (!Picture.isNull()) return Picture;
  // A square of IconWidth, 70 by 70, which the label centres in its box of 70 by 75.
  return AOwner.style()
      ->standardIcon(QStyle::SP_BrowserReload)
      .pixmap(QSize(IconWidth, IconWidth), Ratio);
}

}  // namespace

// AServices is copied, but its Shell and Dialogs are references, so those two objects must outlive
// the dialog. The resources are registered before CreateControls, which loads the picture from
// them.
TfrmNewVersion::TfrmNewVersion(const TUpdateServices& AServices, QWidget* AParent)
    : QDialog(AParent), FServices(AServices) {
  InitUpdateResources();
  CreateControls();
}

TfrmNewVersion::~TfrmNewVersion() = default;

void TfrmNewVersion::CreateControls() {
  setObjectName(QStringLiteral("frmNewVersion"));
  setWindowTitle(QStringLiteral("New Version"));
  MakeFixedDialogFrame(this, Qt::Dialog, ClientWidth, ClientHeight);

  VirtualImage1 = new QLabel(this);
  VirtualImage1->setObjectName(QStringLiteral("VirtualImage1"));
  VirtualImage1->setGeometry(8, 8, IconWidth, IconHeight);
  VirtualImage1->setAlignment(Qt::AlignCenter);
  VirtualImage1->setPixmap(UpdatePicture(*this));

  // Fixed box: a message too long for it is cut off.
  Label1 = new QLabel(QStringLiteral("Label1"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(86, 8, ClientWidth - 86 - 8, 96);
  Label1->setWordWrap(true);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(8, 112, ClientWidth - 16, 17);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setVisible(false);

  btUpdateNow = new QPushButton(QStringLiteral("Update Now"), this);
  btUpdateNow->setObjectName(QStringLiteral("btUpdateNow"));
  // Both buttons are placed from the right edge: Cancel at 411 - 8 - 75 = 328, this one a gap of 8
  // and its width of 100 further left at 220, both at height 172 - 8 - 25 = 139.
  btUpdateNow->setGeometry(ClientWidth - 8 - 75 - 8 - 100, ClientHeight - 8 - 25, 100, 25);
  btCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(ClientWidth - 8 - 75, ClientHeight - 8 - 25, 75, 25);
  setTabOrder(btUpdateNow, btCancel);
  btUpdateNow->setDefault(true);
  btUpdateNow->setFocus();

  connect(btUpdateNow, &QPushButton::clicked, this, [this] { btUpdateNowClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
}

void TfrmNewVersion::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // A window restored from minimised gets a spontaneous show too; only a
  // real show sets the texts, or a running download's "Abort" turns back.
  if (!AEvent->spontaneous()) FormShow();
}

void TfrmNewVersion::FormShow() {
  FTag = 1;
  setWindowTitle(QStringLiteral(" ") + QString::fromLatin1(ApplicationTitle));
  btUpdateNow->setText(Translate(QStringLiteral("Update Now")));
  btCancel->setText(MustExit ? Translate(QStringLiteral("Exit"))
                             : Translate(QStringLiteral("Skip")));
  Label1->setText(NewVersionMessage);
  if (const QScreen* Screen = screen()) {
    QRect Frame = frameGeometry();
    Frame.moveCenter(Screen->availableGeometry().center());
    move(Frame.topLeft());
  }
}

// The caption tells the two roles apart. While it reads "Abort" a click only raises the flag that
// UpdateProgress looks at on its next call; with "Skip" or "Exit" it closes the dialog through
// done.
void TfrmNewVersion::btCancelClick() {
  if (btCancel->text() == Translate(QStringLiteral("Abort"))) {
    DownloadCancelled = true;
    return;
  }
  reject();
}

void TfrmNewVersion::done(int AResult) {
  // A download in progress is not interrupted by a close: the dialog closes
  // when the download has ended, whatever its outcome.
  if (FDownloading) return;
  // Before QDialog::done, so that Tag is already settled when the dialog reports that it has
  // finished.
  FormClose();
  QDialog::done(AResult);
}

void TfrmNewVersion::FormClose() {
  // MustExit is also set by btUpdateNowClick, so a started download ends here with 0 as well;
  // skipping an optional update leaves the 1 from FormShow.
  if (MustExit) FTag = 0;
}
