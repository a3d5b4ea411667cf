// The About box and the web link.
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include "i18n/Translation.h"
#include "support/WindowTest.h"
#include "widgets/TWebLinkLabel.h"

namespace {

using TAboutBoxTest = TWindowTest;

// The click on Button1 leaves its message box in Fake.Dialogs.Shown, where the text is checked
// line by line: title, version, blank, site, blank, four lines of notice, blank and input, 11 in
// all.
TEST_F(TAboutBoxTest, AboutTextHasTitleVersionSiteAndNotice) {
  TFrmMain& F = Create();
  ControlOf<QPushButton>(F, "Button1").click();
  // An ASSERT ends the test here, as the index below would be out of range with no box recorded.
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  const auto& Box = Fake.Dialogs.Shown[0];
  EXPECT_EQ(Box.Type, TMsgDlgType::mtInformation);
  EXPECT_EQ(Box.Buttons, TMsgDlgButtons::mbOK);
  const QStringList Lines = Box.Text.split('\n');
  ASSERT_EQ(Lines.size(), 11) << Box.Text.toStdString();
  EXPECT_EQ(Lines[0], "Kivo Auto Clicker");
  EXPECT_EQ(Lines[1], "Version: 2.3");
  EXPECT_EQ(Lines[2], "");
  // The expected address comes from the link label itself, so box and label cannot drift apart;
  // the box shows it without the scheme.
  QString Site = ControlOf<TWebLinkLabel>(F, "Label2").text();
  Site.remove(QRegularExpression("^https://"));
  EXPECT_EQ(Lines[3], "Website: " + Site);
  EXPECT_FALSE(Lines[3].contains("://"));
  EXPECT_EQ(Lines[4], "");
  // The blank at the end of the first notice line is part of the expected text; the translated
  // line below keeps it as well.
  EXPECT_TRUE(Lines[5].endsWith(' '));
  for (int I = 5; I < 9; ++I) EXPECT_FALSE(Lines[I].trimmed().isEmpty());
  EXPECT_EQ(Lines[9], "");
  EXPECT_EQ(Lines[10], "Input: X11");
}

// One row of the table below: the backend and reach given to the fake, and the exact last line
// expected in the box. Name becomes the suffix of the test's name.
struct TInputLineCase {
  const char* Name;
  TInputBackend Input;
  TX11Reach Reach;
  const char* Line;
  bool EisMissing = false;  // the libei backend is not installed
};

// Joins the window fixture with the parameter, so each row gets a fresh fixture.
class TAboutInputLineTest : public TWindowTest,
                            public ::testing::WithParamInterface<TInputLineCase> {};

// The last line names the backend that sends the clicks, and where they land.
TEST_P(TAboutInputLineTest, NamesTheBackendInUse) {
  // The fake is set up before the window is created, so the values hold both while it is built and
  // when the box is opened.
  Fake.InputBackend = GetParam().Input;
  Fake.X11Reach = GetParam().Reach;
  Fake.EisMissing = GetParam().EisMissing;
  TFrmMain& F = Create();
  ControlOf<QPushButton>(F, "Button1").click();
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Text.split('\n').last(), GetParam().Line);
}

// Reach changes the line only for X11: both Wayland rows expect the same text. A missing libei
// backend adds its note after a semicolon. The names from the last argument must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Backends, TAboutInputLineTest,
    ::testing::Values(
        TInputLineCase{"X11Session", TInputBackend::ibX11, TX11Reach::xrWholeDesktop, "Input: X11"},
        TInputLineCase{"X11ThroughXWayland", TInputBackend::ibX11, TX11Reach::xrX11Windows,
                       "Input: X11 through XWayland (X11 windows only)"},
        TInputLineCase{"WaylandWithXWayland", TInputBackend::ibWayland, TX11Reach::xrX11Windows,
                       "Input: Wayland (virtual pointer)"},
        TInputLineCase{"WaylandAlone", TInputBackend::ibWayland, TX11Reach::xrNone,
                       "Input: Wayland (virtual pointer)"},
        // Where it could have been chosen, and where it would not have been.
        TInputLineCase{"XWaylandWithoutTheLibeiBackend", TInputBackend::ibX11,
                       TX11Reach::xrX11Windows,
                       "Input: X11 through XWayland (X11 windows only); the libei backend is not "
                       "installed",
                       true},
        TInputLineCase{"X11WithoutTheLibeiBackend", TInputBackend::ibX11, TX11Reach::xrWholeDesktop,
                       "Input: X11; the libei backend is not installed", true}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Swaps in a small table whose first row holds the English texts and whose second holds their
// translations in the same order. Column 4 is a notice line, so labels and notice are both
// covered.
TEST_F(TAboutBoxTest, LabelsAndNoticeAreTranslated) {
  TFrmMain& F = Create();
  // A second language column that knows the labels and one notice line.
  const auto SavedTable = TranslationTable;
  const auto SavedIndex = CurrentLanguageIndex;
  TranslationTable = {
      QStringList{"English", "en", "Version: ", "Website: ", "Kivo Auto Clicker is free to use.",
                  "Input: "},
      QStringList{"Deutsch", "de", "Version: DE ",
                  "Webseite: ", "Kivo Auto Clicker ist frei nutzbar.", "Eingabe: "}};
  CurrentLanguageIndex = 1;
  ControlOf<QPushButton>(F, "Button1").click();
  // The table and index are globals, so they are restored before the first ASSERT, which could
  // leave the test early. The box text was recorded at the click and is not affected.
  TranslationTable = SavedTable;
  CurrentLanguageIndex = SavedIndex;
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  const QStringList Lines = Fake.Dialogs.Shown[0].Text.split('\n');
  ASSERT_EQ(Lines.size(), 11);
  EXPECT_EQ(Lines[0], "Kivo Auto Clicker");
  // The label's own trailing blank separates it from the number: "Version: DE " and "2.3".
  EXPECT_EQ(Lines[1], "Version: DE 2.3");
  EXPECT_TRUE(Lines[3].startsWith("Webseite: "));
  // The table entry has no blank at its end, yet the line does: the notice is matched without it
  // and the blank is kept.
  EXPECT_EQ(Lines[5], "Kivo Auto Clicker ist frei nutzbar. ");
  EXPECT_EQ(Lines[10], "Eingabe: X11");
}

TEST_F(TAboutBoxTest, LinkUnderlinesWhileHoveredAndKeepsItsColour) {
  TFrmMain& F = Create();
  F.show();
  TWebLinkLabel& Link = ControlOf<TWebLinkLabel>(F, "Label2");
  EXPECT_EQ(Link.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Link.palette().color(QPalette::WindowText), QColor(107, 212, 51));
  // Enter and leave events are sent straight to the label, so the test does not depend on where
  // the real pointer is.
  QEnterEvent Enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QCoreApplication::sendEvent(&Link, &Enter);
  EXPECT_TRUE(Link.font().underline());
  QEvent Leave(QEvent::Leave);
  QCoreApplication::sendEvent(&Link, &Leave);
  EXPECT_FALSE(Link.font().underline());
  EXPECT_EQ(Link.palette().color(QPalette::WindowText), QColor(107, 212, 51));
  // After leaving, the style sheet must hold the colour alone, with no trace of the hover.
  EXPECT_EQ(Link.styleSheet(), "color: rgb(107, 212, 51);");
}

// Someone without a mouse reaches the link with Tab and opens it with Enter
// or Space; other keys do nothing.
TEST_F(TAboutBoxTest, TheLinkOpensFromTheKeyboard) {
  TFrmMain& F = Create();
  F.show();
  TWebLinkLabel& Link = ControlOf<TWebLinkLabel>(F, "Label2");
  EXPECT_TRUE(Link.focusPolicy() & Qt::TabFocus);
  // A is sent along as the key that must do nothing: three presses, but only two openings
  // expected.
  for (int Key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space}) {
    QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(&Link, &Press);
  }
  ASSERT_EQ(Fake.Shell.Opened.size(), 2);
  EXPECT_EQ(Fake.Shell.Opened[0], Link.text());
}

TEST_F(TAboutBoxTest, ClickOnTheLinkOpensTheSite) {
  TFrmMain& F = Create();
  F.show();
  TWebLinkLabel& Link = ControlOf<TWebLinkLabel>(F, "Label2");
  // Three pixels from the right edge, so the click must work near the end of the label and not
  // just at its start.
  const QPointF Inside(Link.width() - 3, 3);
  QMouseEvent Press(QEvent::MouseButtonPress, Inside, Link.mapToGlobal(Inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Link, &Press);
  QMouseEvent Release(QEvent::MouseButtonRelease, Inside, Link.mapToGlobal(Inside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Link, &Release);
  // Press and release together count as one opening, and the address must be the label's text with
  // its scheme.
  ASSERT_EQ(Fake.Shell.Opened.size(), 1);
  EXPECT_EQ(Fake.Shell.Opened[0], Link.text());
  EXPECT_TRUE(Fake.Shell.Opened[0].startsWith("https://"));
  // Pressing outside and releasing inside is no click.
  const QPointF Outside(-5, -5);
  QMouseEvent RightPress(QEvent::MouseButtonPress, Inside, Link.mapToGlobal(Inside),
                         Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  // A full right click inside the label must open nothing.
  QCoreApplication::sendEvent(&Link, &RightPress);
  QMouseEvent RightRelease(QEvent::MouseButtonRelease, Inside, Link.mapToGlobal(Inside),
                           Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Link, &RightRelease);
  QMouseEvent OutRelease(QEvent::MouseButtonRelease, Outside, Link.mapToGlobal(Outside),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // The left press from above is sent again inside, but the release lands at (-5, -5), beyond the
  // label.
  QCoreApplication::sendEvent(&Link, &Press);
  QCoreApplication::sendEvent(&Link, &OutRelease);
  // Still the one opening from the first click: neither the right click nor the release outside
  // added any.
  EXPECT_EQ(Fake.Shell.Opened.size(), 1);
}

}  // namespace
