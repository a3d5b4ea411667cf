/*
 * Lays out a fixed bar with a sunken line, a status text and a link, and lets the window replace
 * the status text.
 */
#include "window/TStatusBar.h"

#include <QFrame>
#include <QLabel>

#include "i18n/Translation.h"
#include "widgets/TWebLinkLabel.h"
#include "window/FixedControls.h"

TStatusBar::TStatusBar(QWidget& AWindow, int ATop, int AWidth, int AHeight)
    : FBar(MakeFixed<QFrame>(&AWindow, "Panel1", {0, ATop, AWidth, AHeight})) {
  FBar->setFrameShape(QFrame::NoFrame);
  auto* Bevel1 = MakeFixed<QFrame>(FBar, "Bevel1", {0, 0, AWidth, 2});
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  FStatus = MakeFixedLabel(FBar, "Label1", QStringLiteral("Ready"), {8, 3, 300, 18});
  // Ends 8 pixels before the right edge: a bar 600 wide leaves the link 280.
  FLink = MakeFixed<TWebLinkLabel>(FBar, "Label2", {312, 3, AWidth - 8 - 312, 18});
  FLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TStatusBar::SetStatus(const QString& AText) { FStatus->setText(AText); }

// Replaces whatever status is showing, so a message set earlier is lost.
void TStatusBar::TranslateTexts() { FStatus->setText(Translate(QStringLiteral("Ready"))); }
