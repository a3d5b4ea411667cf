/*
 * Turns mouse and key events on a plain text label into signals, leaving the action to whoever
 * connects to them. FPressed links a left press to its release, so a click needs both on the
 * label.
 */
#include "widgets/TWebLinkLabel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

TWebLinkLabel::TWebLinkLabel(QWidget* AParent) : QLabel(AParent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setTextFormat(Qt::PlainText);
  // A widget style sheet wins over an application style sheet, so the link
  // keeps its colour whatever look is applied.
  setStyleSheet(QStringLiteral("color: rgb(107, 212, 51);"));
  // The colour is set twice, in the sheet above and here from LinkColor; change both together.
  QPalette Palette = palette();
  Palette.setColor(QPalette::WindowText, LinkColor());
  setPalette(Palette);
}

void TWebLinkLabel::enterEvent(QEnterEvent* AEvent) {
  QLabel::enterEvent(AEvent);
  emit MouseEntered();
}

void TWebLinkLabel::leaveEvent(QEvent* AEvent) {
  QLabel::leaveEvent(AEvent);
  emit MouseLeft();
}

void TWebLinkLabel::mousePressEvent(QMouseEvent* AEvent) {
  if (AEvent->button() == Qt::LeftButton) FPressed = true;
  QLabel::mousePressEvent(AEvent);
}

void TWebLinkLabel::mouseReleaseEvent(QMouseEvent* AEvent) {
  const bool WasPressed = FPressed;
  if (AEvent->button() == Qt::LeftButton) FPressed = false;
  QLabel::mouseReleaseEvent(AEvent);
  // Moving off the label before letting go cancels the click.
  if (AEvent->button() == Qt::LeftButton && WasPressed &&
      rect().contains(AEvent->position().toPoint()))
    emit Clicked();
}

void TWebLinkLabel::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Auto-repeat is swallowed, so holding Enter emits Clicked once instead of opening the link
      // repeatedly.
      if (!AEvent->isAutoRepeat()) emit Clicked();
      AEvent->accept();
      return;
    default:
      QLabel::keyPressEvent(AEvent);
  }
}
