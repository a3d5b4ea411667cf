// The failsafe: arming it for a session that starts, and the stop it asks
// for; its options and their dialog are window/TAdditionalPanel.cpp.
#include <QRadioButton>

#include "i18n/Translation.h"
#include "window/MainForm.h"
#include "window/TAdditionalPanel.h"

bool TFrmMain::CanWatchPointer() const { return FPlatform.X11Reach != TX11Reach::xrNone; }

void TFrmMain::btnFailsafeClick() { FAdditional->EditFailsafe(CanWatchPointer()); }

const TFailsafeOptions& TFrmMain::FailsafeOptions() const { return FAdditional->FailsafeOptions(); }

void TFrmMain::ArmFailsafe() {
  TFailsafeOptions Options = FAdditional->FailsafeOptions();
  if (!CanWatchPointer()) {
    Options.StopOnMove = false;
    Options.Corner = TScreenCorner::scNone;
  }
  // At the cursor's position the user moves the mouse on purpose.
  FFailsafe->Arm(Options, !FTarget.rbCurrentCursorPosition->isChecked());
}

void TFrmMain::FailsafeTripped(TFailsafeTrip AWhy) {
  // StopClicking lets a held button go before anything else, and brings a
  // hidden window back.
  switch (AWhy) {
    case TFailsafeTrip::ftMouseMoved:
      StopClicking(Translate(QStringLiteral("Stopped: the mouse was moved")));
      break;
    case TFailsafeTrip::ftCorner:
      StopClicking(Translate(QStringLiteral("Stopped: the pointer reached the screen corner")));
      break;
    case TFailsafeTrip::ftTimeLimit:
      StopClicking(Translate(QStringLiteral("Stopped: the time limit was reached")));
      break;
  }
}
