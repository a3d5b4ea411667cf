#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/TMouseButton.h"

// Kinds 3 and on came later; in every kind the fifth number is Button, so a
// reader that knows only the first three keeps the others as read and
// replays the mouse part of the file unchanged.
enum TMacroEventKind : std::uint8_t {
  mekMove = 0,
  mekDown = 1,
  mekUp = 2,
  mekKeyDown = 3,  // Button: the key's TKeyCode
  mekKeyUp = 4,
  mekWheel = 5,   // Button: the amount in 1/120 notches, positive up
  mekHWheel = 6,  // Button: the amount, positive right
};

struct TMacroMouseEvent {
  std::uint32_t DeltaMs = 0;
  TMacroEventKind Kind = mekMove;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Button = -1;
  bool operator==(const TMacroMouseEvent&) const = default;
};

// A macro file numbers its buttons 0 left, 1 right, 2 middle; any other
// number presses nothing.
std::optional<TMouseButton> MacroButton(std::int32_t AButton);
std::int32_t MacroButtonNumber(TMouseButton AButton);

class TRecordedMacro;
// Whether a macro holds key events: it may hold a typed password.
bool MacroHoldsKeys(const TRecordedMacro& AMacro);

class TRecordedMacro {
 public:
  TRecordedMacro() = default;
  virtual ~TRecordedMacro() = default;

  const QString& Name() const { return FName; }
  void SetName(const QString& AName) { FName = AName; }
  std::uint32_t DurationMs() const { return FDurationMs; }
  void SetDurationMs(std::uint32_t ADurationMs) { FDurationMs = ADurationMs; }
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& AFileName) { FFileName = AFileName; }
  std::vector<TMacroMouseEvent>& Events() { return FEvents; }
  const std::vector<TMacroMouseEvent>& Events() const { return FEvents; }

  // The whole file as bytes, and its reading from bytes.
  QByteArray SaveToBytes() const;
  static std::unique_ptr<TRecordedMacro> LoadFromBytes(const QByteArray& ABytes);

  // Throws EKivoError when the file cannot be written (FileName unchanged)
  // or read. A macro that holds keys is written readable by its owner only.
  void SaveToFile(const QString& AFileName);
  static std::unique_ptr<TRecordedMacro> LoadFromFile(const QString& AFileName);

 private:
  QString FName;
  std::uint32_t FDurationMs = 0;
  QString FFileName;
  std::vector<TMacroMouseEvent> FEvents;
};
