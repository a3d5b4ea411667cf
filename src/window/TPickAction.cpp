/*
 * Wraps a point picker for use by a window: its countdown, result and failure become translated
 * status texts and callbacks. Start turns counting on and then starts the picker; the picker's
 * callbacks or Cancel turn it off again. While counting, an event filter on the application
 * catches Escape, and FFiltering records whether it is installed.
 */
#include "window/TPickAction.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "i18n/Translation.h"

TPickAction::TPickAction(TPointer& APointer, TClock& AClock, QObject* AParent)
    : QObject(AParent), FPicker(APointer, AClock) {
  FAvailable = FPicker.CanReadPointer();
  FPicker.OnCountdown = [this](std::int32_t ALeft) {
    Status(FormatText(Translate(QStringLiteral("Move the pointer to the target: %s")),
                      {QString::number(ALeft)}));
  };
  FPicker.OnPicked = [this](TPoint APoint) {
    // Counting ends before OnPicked runs, so its handler finds the filter gone and the window
    // already told.
    SetCounting(false);
    Status(FormatText(Translate(QStringLiteral("Picked point: %s, %s")),
                      {QString::number(APoint.X), QString::number(APoint.Y)}));
    if (OnPicked) OnPicked(APoint);
  };
  FPicker.OnFailed = [this] {
    SetCounting(false);
    Status(UnavailableText());
  };
}

TPickAction::~TPickAction() {
  if (FFiltering) QCoreApplication::instance()->removeEventFilter(this);
}

QString TPickAction::UnavailableText() {
  return Translate(
      QStringLiteral("This desktop does not let a program read the pointer position, so a point "
                     "cannot be picked; type the coordinates instead."));
}

void TPickAction::Start() {
  if (!FAvailable) {
    Status(UnavailableText());
    return;
  }
  // Comes before the picker starts, so a callback made during Start already finds the counting
  // state it has to end.
  SetCounting(true);
  FPicker.Start();
}

void TPickAction::PickNow() {
  if (!FAvailable) {
    Status(UnavailableText());
    return;
  }
  // Counting is not turned on here, yet the result callbacks turn it off, so
  // OnCountingChanged(false) may come without a true before it.
  FPicker.PickNow();
}

bool TPickAction::Cancel() {
  if (!FPicker.Cancel()) return false;
  SetCounting(false);
  Status(Translate(QStringLiteral("Pick cancelled.")));
  return true;
}

void TPickAction::SetCounting(bool ACounting) {
  // Escape is watched for the whole program while the countdown runs: the
  // focus may be on any control, or in another window of ours.
  if (ACounting != FFiltering) {
    if (ACounting)
      QCoreApplication::instance()->installEventFilter(this);
    else
      QCoreApplication::instance()->removeEventFilter(this);
    FFiltering = ACounting;
  }
  if (OnCountingChanged) OnCountingChanged(ACounting);
}

void TPickAction::Status(const QString& AText) {
  if (OnStatus) OnStatus(AText);
}

bool TPickAction::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape && IsCounting()) {
    Cancel();
    // The key is swallowed, so the Escape that cancels a pick does not also close a dialog or
    // reach the focused control.
    return true;
  }
  return QObject::eventFilter(AWatched, AEvent);
}
