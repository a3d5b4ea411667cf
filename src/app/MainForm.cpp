#include "app/MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <exception>

#include "app/TSpinEdit.h"
#include "app/TWebLinkLabel.h"
#include "i18n/Translation.h"
#include "platform/EKivoError.h"
#include "vendorconfig/TVendorConfig.h"

TFrmMain* GMainForm = nullptr;

TFrmMain::TFrmMain(const TPlatform& APlatform, QWidget* AParent)
    : QWidget(AParent), FPlatform(APlatform) {
  CreateControls();
  try {
    FormCreate();
  } catch (...) {
    // No destructor runs for a window that failed to come up: nothing may
    // keep pointing at it.
    if (GMainForm == this) GMainForm = nullptr;
    FPlatform.Hotkeys.OnHotkey = nullptr;
    throw;
  }
}

TFrmMain::~TFrmMain() {
  // No tick or hotkey may reach a window that is going away.
  if (TimerClick) TimerClick->SetEnabled(false);
  if (TimerDelay) TimerDelay->SetEnabled(false);
  if (FCountdownTimer) FCountdownTimer->SetEnabled(false);
  // Before FormDestroy: an error box it shows runs an event loop, in which a
  // hotkey already on its way would otherwise still arrive.
  FPlatform.Hotkeys.OnHotkey = nullptr;
  RunGuarded([this] { FormDestroy(); });
  if (GMainForm == this) GMainForm = nullptr;
}

void TFrmMain::RunGuarded(const std::function<void()>& AHandler) {
  // The application's error box: a handler's failure is shown and the
  // program goes on.
  try {
    AHandler();
  } catch (const EKivoError& E) {
    FPlatform.Dialogs.ShowError(E.Message());
  } catch (const std::exception& E) {
    FPlatform.Dialogs.ShowError(QString::fromUtf8(E.what()));
  } catch (...) {
    FPlatform.Dialogs.ShowError(QStringLiteral("Unknown error"));
  }
}

void TFrmMain::FormCreate() {
  setWindowTitle(QStringLiteral("  ") + ApplicationTitle + " " + VersionText);
  FWebsiteUrl = LoadVendorConfig().WebsiteUrl;
  Label2->setText(FWebsiteUrl);
  // Qt paints every widget double-buffered already.

  cbButton->clear();
  cbButton->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Middle")});
  cbButton->setCurrentIndex(0);
  cbClickType->clear();
  cbClickType->addItems(
      {QStringLiteral("Single"), QStringLiteral("Double"), QStringLiteral("Hold")});
  cbClickType->setCurrentIndex(0);

  seHours->SetValue(0);
  seMinutes->SetValue(0);
  seSeconds->SetValue(0);
  seMillis->SetValue(100);
  seJitterMs->SetValue(0);
  rbUntilStopped->setChecked(true);
  seRepeat->SetValue(100);
  seHoldMs->SetValue(80);
  chkTopMost->setChecked(false);
  chkMinimizeToTrayOnStart->setChecked(false);
  seStartDelaySS->SetValue(0);

  FPendingSelectedMacroIndex = -1;
  FHiddenForMacroPlayback = false;
  FHasLastRecordedPoint = false;
  FRecUiActive = false;
  FStartHK = THotkeyData{0x53, MOD_CONTROL | MOD_SHIFT};
  FStpHK = THotkeyData{0x58, MOD_CONTROL | MOD_SHIFT};
  FStartMacrosHK = THotkeyData{0x52, MOD_CONTROL | MOD_SHIFT};
  FMacros.clear();
  FRecordedEvents.clear();
  FCountdownTimer = std::make_unique<TTimer>(FPlatform.Clock, 1000);
  FCountdownTimer->OnTimer = [this] { RunGuarded([this] { CountdownTimerTimer(); }); };

  FPlatform.Hotkeys.OnHotkey = [this](int AId) { RunGuarded([this, AId] { WMHotKey(AId); }); };
  RegisterHotkeys();
  LoadSettings();
  LoadMacroList();
  lblHotkeys->setText(HotkeyLineText());
  TimerClick->SetEnabled(false);
  TimerDelay->SetEnabled(false);
  GMainForm = this;
  UpdateLanguageMenu();
  TranslateInterface();
}

void TFrmMain::FormCloseQuery() {
  // Closing is never refused: a failure while stopping is shown and the
  // window goes all the same.
  if (FRecording)
    RunGuarded([this] {
      StopRecording(Translate(QStringLiteral("Recording stopped because application is closing.")));
    });
  if (FRunning) RunGuarded([this] { StopClicking(Translate(QStringLiteral("Closing"))); });
  // A countdown ends with the window: no recording may begin in the moment
  // between the close and the end of the program.
  if (FWaitingForRecordStart) {
    FWaitingForRecordStart = false;
    FCountdownTimer->SetEnabled(false);
  }
}

void TFrmMain::closeEvent(QCloseEvent* AEvent) {
  FormCloseQuery();
  AEvent->accept();
}

void TFrmMain::FormDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  GMainForm = nullptr;
  RemoveMouseHook();
  UnregisterHotkeys();
  SaveSettings();
  FRecordedEvents.clear();
  FMacros.clear();
}

void TFrmMain::SetStatus(const QString& AText) { Label1->setText(AText); }

