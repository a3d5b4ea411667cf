/*
 * Keeps an integer as the text of a line edit, with no separate copy of the number. Value parses
 * that text on each call, while SetValue and stepBy write a clamped number back through SetText.
 * Typing is filtered by character in keyPressEvent and validate, and the range is applied to typed
 * text when the focus leaves.
 */
#include "widgets/TSpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <limits>

TSpinEdit::TSpinEdit(QWidget* AParent) : QAbstractSpinBox(AParent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setAccelerated(false);
  lineEdit()->setText(QStringLiteral("0"));
  connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::Changed);
}

std::int32_t TSpinEdit::Value() const {
  bool Ok = false;
  const qlonglong Parsed = Text().toLongLong(&Ok, 10);
  // Parsing in 64 bits lets a number too large for the result be told apart: "3000000000" parses,
  // fails the range test and reads as FMinValue.
  if (!Ok || Parsed < std::numeric_limits<std::int32_t>::min() ||
      Parsed > std::numeric_limits<std::int32_t>::max())
    return FMinValue;
  return static_cast<std::int32_t>(Parsed);
}

void TSpinEdit::SetValue(std::int32_t AValue) { SetText(QString::number(Clamp(AValue))); }

QString TSpinEdit::Text() const { return lineEdit()->text(); }

void TSpinEdit::SetText(const QString& AText) {
  // QLineEdit::setText does not run the validator, so code may set any text.
  lineEdit()->setText(AText);
}

void TSpinEdit::SetRange(std::int32_t AMin, std::int32_t AMax) {
  FMinValue = AMin;
  // std::clamp needs its low bound not above its high one, so SetRange(10, 5) becomes 10 to 10.
  FMaxValue = std::max(AMin, AMax);
}

std::int32_t TSpinEdit::Clamp(std::int64_t AValue) const {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(AValue, FMinValue, FMaxValue));
}

// The sum is made in 64 bits so that a step from the largest 32-bit value cannot overflow before
// Clamp. With a range of 0 to 100, a typed 250 steps up to 100, not 251.
void TSpinEdit::stepBy(int ASteps) {
  if (isReadOnly()) {
    QApplication::beep();
    return;
  }
  // Steps of one, whatever the key or button; the result is clamped.
  SetValue(Clamp(std::int64_t(Value()) + (ASteps > 0 ? 1 : ASteps < 0 ? -1 : 0)));
  selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  return StepUpEnabled | StepDownEnabled;
}

bool TSpinEdit::IsAcceptedChar(QChar AChar) {
  if (AChar.isDigit() && AChar.unicode() < 128) return true;
  if (AChar == u'+' || AChar == u'-') return true;
  return QLocale().decimalPoint().contains(AChar);
}

QValidator::State TSpinEdit::validate(QString& AInput, int&) const {
  for (const QChar Char : AInput)
    if (!IsAcceptedChar(Char)) return QValidator::Invalid;
  // Anything made of accepted characters may stand while typing ("", "-",
  // "1.5", out of range); the value reads it as well as it can.
  return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString&) const {}

void TSpinEdit::focusOutEvent(QFocusEvent* AEvent) {
  QAbstractSpinBox::focusOutEvent(AEvent);
  const std::int32_t Current = Value();
  // Text that is no number reads as FMinValue, which is already in range, so "" or "1.5" stays as
  // typed. In a range of 0 to 100, "250" becomes "100".
  if (Clamp(Current) != Current) SetValue(Current);
}

void TSpinEdit::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Only the arrow keys step; page keys are not ours.
      AEvent->ignore();
      return;
    default:
      break;
  }
  const QString Typed = AEvent->text();
  // Ctrl and Alt combinations skip the filter so that shortcuts reach the base class, as do
  // unprintable characters such as Backspace.
  if (!Typed.isEmpty() && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    for (const QChar Char : Typed)
      if (Char.isPrint() && !IsAcceptedChar(Char)) {
        QApplication::beep();
        AEvent->accept();
        return;
      }
  }
  QAbstractSpinBox::keyPressEvent(AEvent);
}

QSize TSpinEdit::sizeHint() const {
  ensurePolished();
  const QFontMetrics Metrics(font());
  // Both ends are measured because a sign can make the minimum the wider one, as with -1000 and
  // 100.
  const int TextWidth = std::max(Metrics.horizontalAdvance(QString::number(FMinValue)),
                                 Metrics.horizontalAdvance(QString::number(FMaxValue)));
  QStyleOptionSpinBox Option;
  initStyleOption(&Option);
  const QSize Content(TextWidth + 6, lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &Option, Content, this);
}
