#pragma once
// The failsafe options: stop on a real mouse move, a screen corner that
// stops, and a time limit for a session. It edits a copy; the window takes
// Options() when the dialog is accepted.
#include <QDialog>

#include "engine/TFailsafe.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QTimeEdit;

class TFailsafeDialog : public QDialog {
 public:
  // ACanWatchPointer: false where the backend cannot see the pointer; the
  // options that need it are shown disabled, with the reason.
  TFailsafeDialog(const TFailsafeOptions& AOptions, bool ACanWatchPointer, QWidget* AParent);
  TFailsafeOptions Options() const;

  QCheckBox* chkStopOnMove = nullptr;
  QLabel* lblCorner = nullptr;
  QComboBox* cbCorner = nullptr;
  QCheckBox* chkTimeLimit = nullptr;
  QTimeEdit* teTimeLimit = nullptr;
  QLabel* lblNote = nullptr;  // why the pointer options are off, if they are
  QDialogButtonBox* Buttons = nullptr;

 private:
  TFailsafeOptions FOptions;
};
