// The new-version dialog: its texts when shown, its layout, and the Tag
// that tells start-up whether to go on, for every way of closing it.
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "UpdateFixture.h"
#include "update/TfrmNewVersion.h"

namespace {

// Opens the new-version dialog on the result of a real check and examines its texts, its layout
// and its Tag. Show serves the documents, runs the check and only then builds the dialog, because
// the dialog takes its message and the kind of offer from what the check left behind. Tag is 0
// until the dialog is shown; an optional offer then sets it to 1, which lets start-up go on, while
// a mandatory one leaves it at 0. The closing tests try each way out and expect that value to
// stay.
class TDialogTest : public TUpdateTest {
 public:
  // Each call replaces the dialog, so a reference from an earlier call is no longer valid. The
  // check uses EXPECT because ASSERT cannot be used in a function that returns a value.
  TfrmNewVersion& Show(const QByteArray& AVersion, const QByteArray& AChanges = "Faster") {
    ServeDocuments(AVersion, AChanges);
    EXPECT_TRUE(CheckForNewVersion(Services()));
    Dialog = std::make_unique<TfrmNewVersion>(Services());
    EXPECT_EQ(Dialog->Tag(), 0);
    Dialog->show();
    // Lets the events raised by showing run, so that texts and geometry are final before a test
    // reads them.
    QApplication::processEvents();
    return *Dialog;
  }
  std::unique_ptr<TfrmNewVersion> Dialog;
};

TEST_F(TDialogTest, OptionalOfferInEnglish) {
  TfrmNewVersion& Form = Show("24/20", "One\r\n\r\nTwo");
  EXPECT_EQ(Form.Tag(), 1);
  EXPECT_EQ(Form.windowTitle(), " Kivo Auto Clicker");
  EXPECT_EQ(Form.btUpdateNow->text(), "Update Now");
  EXPECT_EQ(Form.btCancel->text(), "Skip");
  EXPECT_EQ(Form.Label1->text(),
            "The new version 2.4 is available\r\n\r\nWhat's new:\r\nOne\r\nTwo\r\n");
  // The bar belongs to the download and stays hidden while the offer is only shown.
  EXPECT_FALSE(Form.ProgressBar1->isVisible());
  EXPECT_EQ(Form.ProgressBar1->minimum(), 0);
  EXPECT_EQ(Form.ProgressBar1->maximum(), 100);
  EXPECT_TRUE(Form.btUpdateNow->isEnabled());
}

TEST_F(TDialogTest, MandatoryOfferInEnglish) {
  TfrmNewVersion& Form = Show("24/24", "");
  EXPECT_EQ(Form.btUpdateNow->text(), "Update Now");
  EXPECT_EQ(Form.btCancel->text(), "Exit");
  EXPECT_EQ(Form.Label1->text(),
            "This version of the software is out of date. You must download the current version "
            "2.4 to continue using the software.\r\n\r\nWhat's new:\r\n");
}

TEST_F(TDialogTest, OffersInGerman) {
  // Must come before Show, as both the message and the button texts are made in the language
  // loaded at that time.
  LoadGerman();
  TfrmNewVersion& Optional = Show("24/20", "Schneller");
  EXPECT_EQ(Optional.btUpdateNow->text(), "Jetzt aktualisieren");
  EXPECT_EQ(Optional.btCancel->text(), QString::fromUtf8("Überspringen"));
  EXPECT_EQ(Optional.Label1->text(),
            QString::fromUtf8("Die neue Version 2.4 ist verfügbar\r\n\r\nNeuigkeiten:\r\n"
                              "Schneller\r\n"));
  EXPECT_EQ(Optional.windowTitle(), " Kivo Auto Clicker");

  // This destroys the first dialog, so Optional must not be used from here on. With 23/24 the text
  // names the latest version, 2.3, and not the minimum.
  TfrmNewVersion& Mandatory = Show("23/24");
  EXPECT_EQ(Mandatory.btCancel->text(), "Beenden");
  EXPECT_TRUE(Mandatory.Label1->text().startsWith(
      "Diese Version ist veraltet. Laden Sie die aktuelle Version 2.3 herunter"));
}

TEST_F(TDialogTest, Layout) {
  TfrmNewVersion& Form = Show("24/20");
  EXPECT_EQ(Form.size(), QSize(411, 172));
  // Equal limits are what keep the user from resizing the window.
  EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
  EXPECT_EQ(Form.VirtualImage1->geometry(), QRect(8, 8, 70, 75));
  ASSERT_NE(Form.VirtualImage1->pixmap().isNull(), true);
  EXPECT_EQ(Form.btUpdateNow->size(), QSize(100, 25));
  EXPECT_EQ(Form.btCancel->size(), QSize(75, 25));
  // "Update Now" bottom right with "Skip" to its right, both in the box.
  EXPECT_LT(Form.btUpdateNow->geometry().right(), Form.btCancel->geometry().left());
  EXPECT_LE(Form.btCancel->geometry().right(), 411);
  EXPECT_LE(Form.btCancel->geometry().bottom(), 172);
  EXPECT_LT(Form.Label1->geometry().bottom(), Form.ProgressBar1->geometry().top());
  EXPECT_LT(Form.ProgressBar1->geometry().bottom(), Form.btUpdateNow->geometry().top());
  EXPECT_TRUE(Form.Label1->wordWrap());
  // First in the tab order: Enter or Space starts the update.
  EXPECT_EQ(Form.btUpdateNow->nextInFocusChain(), Form.btCancel);
  EXPECT_TRUE(Form.btUpdateNow->isDefault());
}

enum class TCloseWay { cwCancelButton, cwCloseBox, cwEscape };

struct TCloseCase {
  const char* Name;
  QByteArray Version;
  TCloseWay Way;
  // The Tag expected after closing: 1 lets start-up go on, 0 ends the program.
  int Tag;
};

class TClosing : public TDialogTest, public ::testing::WithParamInterface<TCloseCase> {};

// Whichever way is taken, closing without an update must not open the web site, show a box or ask
// the server for the installer.
TEST_P(TClosing, TagTellsStartUpWhetherToGoOn) {
  TfrmNewVersion& Form = Show(GetParam().Version);
  switch (GetParam().Way) {
    case TCloseWay::cwCancelButton:
      Form.btCancel->click();
      break;
    case TCloseWay::cwCloseBox:
      Form.close();
      break;
    case TCloseWay::cwEscape: {
      QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // sendEvent delivers at once and does not take ownership, so the event may live on the stack
      // and neither focus nor an event loop is needed.
      QApplication::sendEvent(&Form, &Escape);
      break;
    }
  }
  EXPECT_FALSE(Form.isVisible());
  EXPECT_EQ(Form.Tag(), GetParam().Tag);
  EXPECT_TRUE(Shell.Opened.isEmpty());
  EXPECT_TRUE(Dialogs.Shown.empty());
  EXPECT_EQ(Server.RequestCount(InstallerPath), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TClosing,
    ::testing::Values(TCloseCase{"Skip", "24/20", TCloseWay::cwCancelButton, 1},
                      TCloseCase{"OptionalCloseBox", "24/20", TCloseWay::cwCloseBox, 1},
                      TCloseCase{"OptionalEscape", "24/20", TCloseWay::cwEscape, 1},
                      TCloseCase{"Exit", "24/24", TCloseWay::cwCancelButton, 0},
                      TCloseCase{"MandatoryCloseBox", "24/24", TCloseWay::cwCloseBox, 0},
                      TCloseCase{"MandatoryEscape", "23/24", TCloseWay::cwEscape, 0}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TDialogTest, ShownModallyTheTagIsReadAfterTheLoopEnds) {
  ServeDocuments("24/24", "");
  ASSERT_TRUE(CheckForNewVersion(Services()));
  TfrmNewVersion Form(Services());
  // exec() blocks, so the click is queued beforehand and runs once its loop has started. A direct
  // click would come before the loop and leave exec() waiting.
  QMetaObject::invokeMethod(
      &Form, [&Form] { Form.btCancel->click(); }, Qt::QueuedConnection);
  Form.exec();
  EXPECT_EQ(Form.Tag(), 0);
}

}  // namespace
