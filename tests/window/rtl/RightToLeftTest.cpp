// Arabic turns the window right to left; every other language turns it
// back. Run against the shipped translation file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <vector>

#include "i18n/Translation.h"
#include "widgets/TSpinEdit.h"
#include "widgets/TWebLinkLabel.h"
#include "window/MainForm.h"
#include "window/TPlaybackSpeedBox.h"

#include "support/WindowTest.h"

namespace {

class TRightToLeftTest : public TWindowTest {
 protected:
  // The shipped file, read with ACode as the stored choice.
  static void LoadShipped(const QString& ACode) {
    QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    CurrentLanguageCode = ACode;
    LoadTranslationText(File.readAll());
  }
  QAction* ItemFor(const QString& ACode) const {
    for (QAction* Item : Control<QMenu>("PopupMenuLang").actions()) {
      const auto Column = static_cast<std::size_t>(Item->data().toInt());
      if (TranslationTable[Column][1] == ACode) return Item;
    }
    return nullptr;
  }
  // The window, a control deep inside it and the application agree.
  void ExpectDirection(Qt::LayoutDirection AExpected, const QString& AWhat) const {
    EXPECT_EQ(Form->layoutDirection(), AExpected) << AWhat.toStdString();
    EXPECT_EQ(Control<QPushButton>("btnStart").layoutDirection(), AExpected) << AWhat.toStdString();
    EXPECT_EQ(Control<QLabel>("Label1").layoutDirection(), AExpected) << AWhat.toStdString();
    EXPECT_EQ(QGuiApplication::layoutDirection(), AExpected) << AWhat.toStdString();
  }
};

TEST_F(TRightToLeftTest, EveryPickSetsTheDirectionOfItsLanguage) {
  LoadShipped(QStringLiteral("en"));
  Create();
  ExpectDirection(Qt::LeftToRight, QStringLiteral("at start in English"));
  const QList<QAction*> Items = Control<QMenu>("PopupMenuLang").actions();
  ASSERT_EQ(Items.size(), 16);
  // In file order: German, then Arabic, then a left-to-right language
  // right after it, which has to turn the window back.
  for (QAction* Item : Items) {
    const QString Code = TranslationTable[static_cast<std::size_t>(Item->data().toInt())][1];
    Item->trigger();
    ASSERT_EQ(Control<QPushButton>("btnLang").text(), Code);
    EXPECT_EQ(Control<QPushButton>("btnStart").text(), Translate(QStringLiteral("Start")))
        << Code.toStdString();
    if (Code != QLatin1String("en")) {
      EXPECT_NE(Control<QLabel>("Label1").text(), QStringLiteral("Ready")) << Code.toStdString();
    }
    ExpectDirection(Code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight, Code);
  }
  // And back from Arabic to English.
  ItemFor(QStringLiteral("ar"))->trigger();
  ExpectDirection(Qt::RightToLeft, QStringLiteral("Arabic again"));
  ItemFor(QStringLiteral("en"))->trigger();
  ExpectDirection(Qt::LeftToRight, QStringLiteral("English again"));
  EXPECT_EQ(Control<QPushButton>("btnStart").text(), "Start");
}

TEST_F(TRightToLeftTest, StartingWithArabicStartsRightToLeft) {
  LoadShipped(QStringLiteral("ar"));
  Create();
  ExpectDirection(Qt::RightToLeft, QStringLiteral("stored ar"));
  EXPECT_EQ(Control<QPushButton>("btnStart").text(), QString::fromUtf8("بدء"));
  EXPECT_EQ(Control<QPushButton>("btnLang").text(), "ar");
}

TEST_F(TRightToLeftTest, ArabicCodeWithoutArabicTextsStaysLeftToRight) {
  // The stored code names a language the table does not hold: English shows.
  CurrentLanguageCode = QStringLiteral("ar");
  TranslationTable = {{"English", "en", "Start"}, {"Deutsch", "de", "Starten"}};
  CurrentLanguageIndex = 0;
  Create();
  EXPECT_EQ(Control<QPushButton>("btnLang").text(), "ar");
  EXPECT_EQ(Control<QPushButton>("btnStart").text(), "Start");
  ExpectDirection(Qt::LeftToRight, QStringLiteral("no Arabic column"));
}

// The controls sit at fixed places: right to left puts each one on the other
// side of its container, and left to right puts it back exactly.
TEST_F(TRightToLeftTest, ArabicMirrorsThePlacesOfTheControls) {
  LoadShipped(QStringLiteral("en"));
  Create();
  std::vector<QWidget*> Controls;
  for (const char* Name : {"btnStart", "GroupBox1", "rbMacros", "seMillis", "btnLang", "Label2",
                           "btnPick", "seSpread", "chkSpreadMoves", "cbSpeed", "btnEditMacro",
                           "btnNewMacro"})
    Controls.push_back(&Control<QWidget>(Name));
  std::vector<QRect> LeftToRight;
  for (QWidget* Widget : Controls) LeftToRight.push_back(Widget->geometry());
  ItemFor(QStringLiteral("ar"))->trigger();
  for (std::size_t I = 0; I < Controls.size(); ++I) {
    const int Width = Controls[I]->parentWidget()->width();
    EXPECT_EQ(Controls[I]->x(), Width - LeftToRight[I].x() - LeftToRight[I].width())
        << Controls[I]->objectName().toStdString();
    EXPECT_EQ(Controls[I]->y(), LeftToRight[I].y());
  }
  ItemFor(QStringLiteral("de"))->trigger();
  for (std::size_t I = 0; I < Controls.size(); ++I)
    EXPECT_EQ(Controls[I]->geometry(), LeftToRight[I]) << Controls[I]->objectName().toStdString();
}

TEST_F(TRightToLeftTest, ARefusedStoreKeepsTheDirectionWithTheUntranslatedWindow) {
  LoadShipped(QStringLiteral("en"));
  Create();
  Fake.UserStore.FailWrite = true;
  ItemFor(QStringLiteral("ar"))->trigger();
  // The window is translated again only at the next pick; so is its direction.
  EXPECT_EQ(Control<QPushButton>("btnStart").text(), "Start");
  ExpectDirection(Qt::LeftToRight, QStringLiteral("write refused"));
  Fake.UserStore.FailWrite = false;
  ItemFor(QStringLiteral("ar"))->trigger();
  ExpectDirection(Qt::RightToLeft, QStringLiteral("write accepted"));
}

}  // namespace
