// Macro playback as the window starts it: the selected macro, the repeat
// options, and the window out of the way first.
#include <QCheckBox>
#include <QRadioButton>

#include "i18n/Translation.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TAdditionalPanel.h"
#include "window/TClickOptionsPanel.h"

void TFrmMain::StartMacroPlayback() {
  std::uint32_t LeadInMs = 0;
  // A minimised window (where there is no notification area to hide to) is
  // already out of the way.
  if (FAdditional->MinimizeToTrayOnStart() && isVisible() && !isMinimized()) {
    FHiddenForMacroPlayback = true;
    // Where there is no notification area, this minimises instead, so the
    // window stays within reach.
    HideToTray();
    // Give the window time to go before the first event lands where it was.
    LeadInMs = 250;
  }
  PlayMacro(LeadInMs);
}

void TFrmMain::PlayMacro(std::uint32_t ALeadInMs) {
  const TRecordedMacro* Macro = SelectedMacro();
  if (!Macro) {
    StopClicking(Translate(QStringLiteral("No macro selected.")));
    return;
  }
  // The repeat options count as they are now; a later change only picks
  // the completion text.
  ApplyPlaybackOptions();
  FPlayer->Play(*Macro, FClickOptions->rbUntilStopped->isChecked(),
                FClickOptions->seRepeat->Value(), ALeadInMs);
}
