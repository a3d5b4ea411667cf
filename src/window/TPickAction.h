#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "engine/TPointPicker.h"

// A pick of a point on screen as a window offers it: the countdown in a
// status line ("Move the pointer to the target: 3", "2", "1"), Escape
// anywhere in the program to cancel it, and the picked point reported.
class TPickAction : public QObject {
  Q_OBJECT

 public:
  TPickAction(TPointer& APointer, TClock& AClock, QObject* AParent = nullptr);
  ~TPickAction() override;

  // Whether this backend can read the pointer at all (asked once).
  bool IsAvailable() const { return FAvailable; }
  // Why the pick is not offered, for the button's tooltip.
  static QString UnavailableText();
  bool IsCounting() const { return FPicker.IsCounting(); }

  void Start();
  void PickNow();
  // Ends a countdown and says so; false when none was under way.
  bool Cancel();

  std::function<void(const QString& AText)> OnStatus;
  std::function<void(TPoint APoint)> OnPicked;
  // The countdown began or ended (picked, failed or cancelled).
  std::function<void(bool ACounting)> OnCountingChanged;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void SetCounting(bool ACounting);
  void Status(const QString& AText);

  TPointPicker FPicker;
  bool FAvailable = false;
  bool FFiltering = false;
};
