/*
 * An editable combo box whose text is the only store of the speed: Percent parses it on each call,
 * and SetPercent writes it. Normalise joins the two, rewriting what was typed as the value in use
 * when editing ends or focus leaves.
 */
#include "window/TPlaybackSpeedBox.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "macros/PlaybackSpeed.h"

TPlaybackSpeedBox::TPlaybackSpeedBox(QWidget* AParent) : QComboBox(AParent) {
  setEditable(true);
  // A typed value is a speed of this run, not a new item of the list.
  setInsertPolicy(QComboBox::NoInsert);
  for (std::int32_t Percent : SpeedChoices) addItem(TextOf(Percent));
  // Limits the shape, not the range: empty text and 9999 both pass and are dealt with by Percent.
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral(R"(\s*\d{0,4}\s*%?\s*)")), this));
  SetPercent(NormalSpeedPercent);
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { Normalise(); });
}

QString TPlaybackSpeedBox::TextOf(std::int32_t APercent) {
  return QString::number(APercent) + QLatin1Char('%');
}

std::int32_t TPlaybackSpeedBox::ParsePercent(const QString& AText) {
  QString Text = AText.trimmed();
  // Trimmed on both sides of the sign: " 150 % " becomes "150 %", then "150 ", then 150.
  if (Text.endsWith(QLatin1Char('%'))) Text.chop(1);
  bool Ok = false;
  const int Value = Text.trimmed().toInt(&Ok, 10);
  return Ok && Value >= 0 ? Value : -1;
}

std::int32_t TPlaybackSpeedBox::Percent() const {
  const std::int32_t Typed = ParsePercent(currentText());
  if (Typed < 0) return NormalSpeedPercent;
  // A typed 5 gives 10 and 5000 gives 1000.
  return std::clamp(Typed, MinSpeedPercent, MaxSpeedPercent);
}

void TPlaybackSpeedBox::SetPercent(std::int32_t APercent) {
  const QString Text = TextOf(SpeedPercentOrNormal(APercent));
  const int Index = findText(Text);
  if (Index >= 0)
    setCurrentIndex(Index);
  else
    setEditText(Text);
}

void TPlaybackSpeedBox::focusOutEvent(QFocusEvent* AEvent) {
  QComboBox::focusOutEvent(AEvent);
  Normalise();
}

void TPlaybackSpeedBox::Normalise() {
  const QString Text = TextOf(Percent());
  // Rewrites only on a difference, such as "150 %" to "150%", so a second call for the same edit
  // does nothing.
  if (currentText() != Text) SetPercent(Percent());
}
