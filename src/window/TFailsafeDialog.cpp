/*
 * Edits a copy of the failsafe options in a dialog. The constructor fills the controls from the
 * given options and disables those that need to see the pointer when the desktop does not allow
 * it. Options() reads the controls back over the copy; the dialog itself does not write to the
 * caller's options, so the caller fetches the result after the dialog was accepted.
 */
#include "window/TFailsafeDialog.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "i18n/Translation.h"

namespace {

// 86400; the longest limit is one second less, because a QTime ends at 23:59:59.
constexpr int SecondsPerDay = 24 * 60 * 60;

}  // namespace

TFailsafeDialog::TFailsafeDialog(const TFailsafeOptions& AOptions, bool ACanWatchPointer,
                                 QWidget* AParent)
    : QDialog(AParent), FOptions(AOptions) {
  setObjectName(QStringLiteral("FailsafeDialog"));
  setWindowTitle(Translate(QStringLiteral("Failsafe")));
  auto* Layout = new QVBoxLayout(this);
  chkStopOnMove = new QCheckBox(
      Translate(QStringLiteral("Stop when the mouse is moved (coordinates and macros)")), this);
  chkStopOnMove->setObjectName(QStringLiteral("chkStopOnMove"));
  chkStopOnMove->setChecked(AOptions.StopOnMove);
  Layout->addWidget(chkStopOnMove);

  auto* Form = new QFormLayout;
  lblCorner = new QLabel(Translate(QStringLiteral("Stop in the screen corner:")), this);
  cbCorner = new QComboBox(this);
  cbCorner->setObjectName(QStringLiteral("cbCorner"));
  for (const char* Item : {"Off", "Top left", "Top right", "Bottom left", "Bottom right"})
    cbCorner->addItem(Translate(QString::fromUtf8(Item)));
  // The enum value serves as the list position, and Options() casts it back, so the items must
  // stay in the order of TScreenCorner.
  cbCorner->setCurrentIndex(static_cast<int>(AOptions.Corner));
  lblCorner->setBuddy(cbCorner);
  cbCorner->setAccessibleName(lblCorner->text());
  Form->addRow(lblCorner, cbCorner);

  chkTimeLimit = new QCheckBox(Translate(QStringLiteral("Stop after (h:mm:ss)")), this);
  chkTimeLimit->setObjectName(QStringLiteral("chkTimeLimit"));
  chkTimeLimit->setChecked(AOptions.TimeLimited);
  teTimeLimit = new QTimeEdit(this);
  teTimeLimit->setObjectName(QStringLiteral("teTimeLimit"));
  teTimeLimit->setDisplayFormat(QStringLiteral("H:mm:ss"));
  // A limit of zero cannot be entered; the shortest is one second.
  teTimeLimit->setMinimumTime(QTime(0, 0, 1));
  // Seconds since midnight stand for the duration: 3661 shows as 1:01:01. The clamp turns 0 into
  // 0:00:01 and 90000 into 23:59:59; without it addSecs would wrap past midnight and show 90000 as
  // 1:00:00.
  teTimeLimit->setTime(QTime(0, 0).addSecs(std::clamp(AOptions.TimeLimitS, 1, SecondsPerDay - 1)));
  teTimeLimit->setAccessibleName(chkTimeLimit->text());
  // Set by hand, because the box was checked before the connection below existed and that change
  // did not reach the field.
  teTimeLimit->setEnabled(AOptions.TimeLimited);
  connect(chkTimeLimit, &QCheckBox::toggled, teTimeLimit, &QWidget::setEnabled);
  Form->addRow(chkTimeLimit, teTimeLimit);
  Layout->addLayout(Form);

  lblNote = new QLabel(this);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setWordWrap(true);
  if (!ACanWatchPointer) {
    const QString Why = Translate(
        QStringLiteral("This desktop does not let programs watch the pointer: use the time "
                       "limit or the stop hotkey."));
    for (QWidget* Control : {static_cast<QWidget*>(chkStopOnMove), static_cast<QWidget*>(cbCorner),
                             static_cast<QWidget*>(lblCorner)}) {
      // Options() reads this disabled state to tell which values to leave as they were.
      Control->setEnabled(false);
      Control->setToolTip(Why);
    }
    lblNote->setText(Why);
  }
  // A hidden label takes no room in the layout, so the empty note leaves no gap.
  lblNote->setVisible(!ACanWatchPointer);
  Layout->addWidget(lblNote);

  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(Translate(QStringLiteral("OK")));
  Buttons->button(QDialogButtonBox::Cancel)->setText(Translate(QStringLiteral("Cancel")));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  setLayoutDirection(QGuiApplication::layoutDirection());
}

TFailsafeOptions TFailsafeDialog::Options() const {
  TFailsafeOptions Options = FOptions;
  // What the user could not change stays as stored.
  if (chkStopOnMove->isEnabled()) Options.StopOnMove = chkStopOnMove->isChecked();
  // Without a selection the index is -1; max turns it into 0, the "Off" entry.
  if (cbCorner->isEnabled())
    Options.Corner = static_cast<TScreenCorner>(std::max(0, cbCorner->currentIndex()));
  Options.TimeLimited = chkTimeLimit->isChecked();
  // The reverse of the constructor's conversion: 1:01:01 gives 3661. The time is kept even when
  // the limit is off, so it shows again the next time.
  Options.TimeLimitS = QTime(0, 0).secsTo(teTimeLimit->time());
  return Options;
}
