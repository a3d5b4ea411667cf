#pragma once
#include <QAbstractSpinBox>
#include <cstdint>

// An integer edit with up/down buttons. Its value is whatever its text reads
// as in decimal (the minimum when the text is no number), so code that reads
// it sees what the user typed even before the field is left. A value set from
// code is clamped into the range; a typed one only when the focus leaves.
class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TSpinEdit(QWidget* AParent = nullptr);

  std::int32_t Value() const;
  void SetValue(std::int32_t AValue);
  // The raw text, unclamped and unparsed.
  QString Text() const;
  void SetText(const QString& AText);

  std::int32_t MinValue() const { return FMinValue; }
  std::int32_t MaxValue() const { return FMaxValue; }
  // Changes the range only; the text stays until the next SetValue or
  // focus change.
  void SetRange(std::int32_t AMin, std::int32_t AMax);

  void stepBy(int ASteps) override;
  QSize sizeHint() const override;

  // Digits, a sign and the decimal separator are the only characters typed.
  static bool IsAcceptedChar(QChar AChar);

 signals:
  // The text changed, by typing, a step or code.
  void Changed();

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& AInput, int& APos) const override;
  void fixup(QString& AInput) const override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  std::int32_t Clamp(std::int64_t AValue) const;

  std::int32_t FMinValue = 0;
  std::int32_t FMaxValue = 100;
};
