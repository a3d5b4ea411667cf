// Pictures named without their suffix: the SVG where it is compiled in, else
// its PNG rendering (the Windows build), in code and in the style sheet.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "support/QtApp.h"
#include "widgets/ImageResources.h"

// Checks how pictures are found among the compiled-in resources: style sheet text whose url()
// entries are rewritten to what exists, and a picture named without a suffix that is fitted into a
// box. The fixture starts Qt and registers the resources before each test, because both lookups
// depend on them. This function stays outside the unnamed namespace, since Q_INIT_RESOURCE
// declares an external function and does not work inside a namespace.
static void InitImageResources() { Q_INIT_RESOURCE(kivo); }

namespace {

class ImageResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    InitImageResources();
  }
};

TEST_F(ImageResourcesTest, StyleSheetUrlsPointAtWhatIsCompiledIn) {
  struct TCase {
    const char* What;
    const char* Sheet;
    const char* Expected;
  };
  // The third sheet mixes a missing and a present SVG, so the choice has to be made for each url
  // and not once for the whole text.
  const TCase Cases[] = {
      {"an SVG that is there stays", "a { image: url(:/style/check.svg); }",
       "a { image: url(:/style/check.svg); }"},
      {"a missing SVG becomes its PNG", "a { image: url(:/style/gone.svg); }",
       "a { image: url(:/style/gone.png); }"},
      {"each of several, the rest of the text kept",
       "x{image:url(:/style/gone.svg)} y{image:url(:/style/arrow-up.svg)} z{color:red}",
       "x{image:url(:/style/gone.png)} y{image:url(:/style/arrow-up.svg)} z{color:red}"},
      {"a file outside the resources is left alone", "a { image: url(/tmp/gone.svg); }",
       "a { image: url(/tmp/gone.svg); }"},
      {"other formats are left alone", "a { image: url(:/style/gone.jpg); }",
       "a { image: url(:/style/gone.jpg); }"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_EQ(WithAvailableImages(QString::fromLatin1(Case.Sheet)).toStdString(), Case.Expected);
  }
}

TEST_F(ImageResourcesTest, FittedPictureKeepsTheAspectAndIsCentred) {
  // The square update picture in the dialog's taller box.
  for (const qreal Ratio : {1.0, 2.0}) {
    SCOPED_TRACE(Ratio);
    const QPixmap Picture = FittedPicture(QStringLiteral(":/icons/update-icon"), {70, 76}, Ratio);
    ASSERT_FALSE(Picture.isNull());
    EXPECT_EQ(Picture.size(), QSize(70, 76) * Ratio);
    EXPECT_EQ(Picture.devicePixelRatio(), Ratio);
    const QImage Image = Picture.toImage();
    // Three pixels of box above and below the 70 x 70 picture.
    const int Gap = int(3 * Ratio);
    // At ratio 2 the image is 140 x 152 pixels and Gap is 6, so rows 0, 5, 146 and 151, the outer
    // and inner edge of each gap, must be fully transparent.
    bool EdgesClear = true;
    for (int X = 0; X < Image.width(); ++X)
      for (int Y : {0, Gap - 1, Image.height() - Gap, Image.height() - 1})
        EdgesClear = EdgesClear && qAlpha(Image.pixel(X, Y)) == 0;
    EXPECT_TRUE(EdgesClear) << "the picture reaches into the gaps";
    // An entirely empty pixmap would pass the gap check, so the centre has to show something.
    EXPECT_GT(qAlpha(Image.pixel(Image.width() / 2, Image.height() / 2)), 0);
  }
  EXPECT_TRUE(FittedPicture(QStringLiteral(":/icons/no-such-picture"), {70, 75}, 1).isNull());
}

}  // namespace
