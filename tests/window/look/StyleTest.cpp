// The look: the style sheet from the resources applied over Fusion, its
// failure reported in its own box, and the window as it then renders. With
// KIVO_SCREENSHOT=<file.png> the rendered window is also saved there
// (scripts/screenshot.sh).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "support/WindowTest.h"
#include "widgets/TStyleManager.h"
#include "widgets/TWebLinkLabel.h"
#include "window/MainForm.h"

namespace {

const QString StyleName = QStringLiteral("Midnight Express Green");

class TStyleTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    FSavedSheet = qApp->styleSheet();
    TStyleManager::OnError = [this](const QString& AText) { Errors << AText; };
  }
  void TearDown() override {
    TWindowTest::TearDown();
    TStyleManager::OnError = nullptr;
    qApp->setStyleSheet(FSavedSheet);
  }

  // The window as the user first sees it, rendered offscreen.
  QImage Render() {
    Create().show();
    QCoreApplication::processEvents();
    return Form->grab().toImage();
  }

  static bool IsDark(QColor AColor) { return AColor.lightness() < 60; }
  static bool IsLinkGreen(QColor AColor) {
    // Antialiased glyph edges blend into the background; their cores are
    // the link colour itself.
    return AColor.green() > 150 && AColor.red() < 140 && AColor.blue() < 100;
  }

  QStringList Errors;

 private:
  QString FSavedSheet;
};

TEST_F(TStyleTest, TheProgramsStyleIsInItsResources) {
  EXPECT_TRUE(TStyleManager::StyleNames().contains(StyleName));
  EXPECT_TRUE(TStyleManager::IsStyleAvailable(StyleName));
  EXPECT_TRUE(TStyleManager::IsStyleAvailable(" midnight express green "));
  EXPECT_FALSE(TStyleManager::IsStyleAvailable(""));
  EXPECT_FALSE(TStyleManager::IsStyleAvailable("../icons/play"));
}

TEST_F(TStyleTest, TheStyleSheetComesFromTheResources) {
  ASSERT_TRUE(TStyleManager::TrySetStyle(StyleName));
  EXPECT_TRUE(Errors.isEmpty());
  EXPECT_EQ(TStyleManager::ActiveStyleName(), StyleName);
  QFile Sheet(":/style/midnight-express-green.qss");
  ASSERT_TRUE(Sheet.open(QIODevice::ReadOnly | QIODevice::Text));
  EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(Sheet.readAll()));
}

TEST_F(TStyleTest, AMissingStyleIsReportedAndChangesNothing) {
  qApp->setStyleSheet(QString());
  struct TCase {
    const char* Name;
    bool ShowError;
  };
  for (const TCase& Case :
       {TCase{"Carbon Night Blue", true}, TCase{"", true}, TCase{"Carbon Night Blue", false}}) {
    SCOPED_TRACE(Case.Name);
    Errors.clear();
    EXPECT_FALSE(TStyleManager::TrySetStyle(Case.Name, Case.ShowError));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    if (Case.ShowError) {
      ASSERT_EQ(Errors.size(), 1);
      EXPECT_EQ(Errors[0], QStringLiteral("Style '%1' not found.").arg(Case.Name));
    } else {
      EXPECT_TRUE(Errors.isEmpty());
    }
  }
  // The window still comes up, with the default look.
  const QImage Image = Render();
  EXPECT_FALSE(IsDark(Image.pixelColor(Image.width() / 2, 4)));
}

TEST_F(TStyleTest, TheWindowIsDarkAndTheLinkKeepsItsGreen) {
  ASSERT_TRUE(TStyleManager::TrySetStyle(StyleName));
  const QImage Image = Render();
  ASSERT_FALSE(Image.isNull());

  // Background between the controls, and the status bar.
  EXPECT_TRUE(IsDark(Image.pixelColor(280, 4)));
  EXPECT_TRUE(IsDark(Image.pixelColor(Image.width() / 2, Image.height() - 2)));
  // A group title is drawn in the accent colour.
  const QRect Title(Control<QGroupBox>("grpInterval").geometry().topLeft() + QPoint(10, 0),
                    QSize(80, 14));
  int Green = 0;
  for (int Y = Title.top(); Y <= Title.bottom(); ++Y)
    for (int X = Title.left(); X <= Title.right(); ++X)
      if (IsLinkGreen(Image.pixelColor(X, Y))) ++Green;
  EXPECT_GT(Green, 10);

  // The web link's text is RGB(107, 212, 51) under the style, hovered or not.
  TWebLinkLabel& Link = Control<TWebLinkLabel>("Label2");
  EXPECT_EQ(Link.palette().color(QPalette::WindowText), QColor(107, 212, 51));
  for (bool Hovered : {false, true}) {
    SCOPED_TRACE(Hovered);
    if (Hovered) Form->Label2MouseEnter();
    const QImage LinkImage = Link.grab().toImage();
    int Exact = 0;
    for (int Y = 0; Y < LinkImage.height(); ++Y)
      for (int X = 0; X < LinkImage.width(); ++X)
        if (LinkImage.pixelColor(X, Y) == QColor(107, 212, 51)) ++Exact;
    EXPECT_GT(Exact, 0);
    EXPECT_EQ(Link.font().underline(), Hovered);
  }

  const QByteArray Path = qgetenv("KIVO_SCREENSHOT");
  if (!Path.isEmpty()) {
    Form->Label2MouseLeave();
    const QString File = QDir::current().absoluteFilePath(QString::fromLocal8Bit(Path));
    ASSERT_TRUE(Form->grab().save(File, "PNG")) << File.toStdString();
  }
}

}  // namespace
