#pragma once
#include <QComboBox>
#include <cstdint>

// The playback speed beside the macro list: the usual choices, or a whole
// percentage typed in (10 to 1000). Text that reads as no percentage plays
// at 100; a number outside the range at its nearest end, and the text shows
// that once the field is left.
class TPlaybackSpeedBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TPlaybackSpeedBox(QWidget* AParent = nullptr);

  std::int32_t Percent() const;
  // A value outside 10..1000 shows 100.
  void SetPercent(std::int32_t APercent);

  static QString TextOf(std::int32_t APercent);
  // The percentage of a typed text ("150", "150 %", "150%"), or -1.
  static std::int32_t ParsePercent(const QString& AText);

 protected:
  void focusOutEvent(QFocusEvent* AEvent) override;

 private:
  void Normalise();
};
