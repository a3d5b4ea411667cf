/*
 * Builds the main window, ties the engine's reports to it and takes both down in order. The
 * session, player, recorder and failsafe report through callbacks set in ConnectEngine, and most
 * of these run inside RunGuarded, which shows an error instead of letting it escape. Changes in
 * the option controls travel the other way, through PushClickOptions. FormCreate fills the window
 * from defaults and then from the stored settings; FormDestroy releases the hook and hotkeys and
 * saves. The short methods at the end pass calls on to the parts that do the work.
 */
#include "window/MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <exception>

#include "i18n/Translation.h"
#include "platform/EKivoError.h"
#include "platform/TEventLoopRunner.h"
#include "vendorconfig/TVendorConfig.h"
#include "widgets/TSpinEdit.h"
#include "widgets/TWebLinkLabel.h"
#include "window/TAboutBox.h"
#include "window/TAdditionalPanel.h"
#include "window/TClickOptionsPanel.h"
#include "window/TCompactStrip.h"
#include "window/TLanguageMenu.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TStatusBar.h"
#include "window/TTray.h"

// Members are initialised in the order the class declares them, not the order written here.
// FOwnRunner must come before FRunner, which may refer to it, and both before the tap and the
// tapped runner. The session and player share that tapped runner, and the failsafe gets the same
// tap, so keep the declarations in this order.
TFrmMain::TFrmMain(const TPlatform& APlatform, QWidget* AParent)
    : QWidget(AParent),
      FPlatform(APlatform),
      FOwnRunner(APlatform.Runner
                     ? nullptr
                     : std::make_unique<TEventLoopRunner>(APlatform.Clock, APlatform.Input)),
      FRunner(APlatform.Runner ? *APlatform.Runner : *FOwnRunner),
      FInputTap(std::make_unique<TInputTap>(FRunner.Input())),
      FTappedRunner(std::make_unique<TTappedRunner>(FRunner, *FInputTap)),
      FSession(std::make_unique<TClickSession>(*FTappedRunner, APlatform.Pointer)),
      FPlayer(std::make_unique<TMacroPlayer>(*FTappedRunner)),
      FRecorder(std::make_unique<TMacroRecorder>(APlatform.MouseHook, APlatform.Pointer,
                                                 APlatform.Clock, FLibrary)),
      FFailsafe(std::make_unique<TFailsafe>(APlatform.MouseHook, APlatform.Pointer,
                                            APlatform.Screens, APlatform.Clock, *FInputTap)) {
  // Has to come first: the strip, the about box and ConnectEngine all use parts such as FStatusBar
  // and FClickOptions.
  CreateControls();
  // The callbacks use FAdditional, which is declared after FCompact and so is destroyed before it.
  // They must not be called while the strip itself is being destroyed.
  FCompact = std::make_unique<TCompactStrip>(
      *this, FStatusBar->Bar(), FPlatform.Screens, FPlatform.Placement,
      TCompactStripHost{[this] { return FAdditional->TopMostChosen(); },
                        [this](bool AChosen) { FAdditional->ChooseTopMost(AChosen); },
                        [this](bool ATopMost) { ApplyTopMost(ATopMost); }});
  FAbout = std::make_unique<TAboutBox>(FPlatform, FStatusBar->Link());
  ConnectEngine();
  try {
    FormCreate();
  } catch (...) {
    // No destructor runs for a window that failed to come up: nothing may
    // keep calling it.
    FPlatform.Hotkeys.OnHotkey = nullptr;
    // These callbacks live in the platform's objects, which outlast this window, and they capture
    // this. The destructor clears the same set.
    FPlatform.Hotkeys.OnHotkeyReleased = nullptr;
    if (THotkeyStatus* Status = HotkeyStatus()) Status->OnHotkeyStatusChanged = nullptr;
    DisconnectInputAccess();
    throw;
  }
}

TFrmMain::~TFrmMain() {
  // No tick, run or hotkey may reach a window that is going away; a held
  // button is let go.
  FPlayer->Stop();
  // The panels are declared after the engine and so are destroyed before it. The engine has to be
  // quiet by then, as its callbacks read those panels.
  FSession->Stop();
  FRecorder->CancelCountdown();
  // A consent request still open is withdrawn, so that its answer does not come back to a window
  // that is gone.
  if (FWaitingForInput)
    if (TInputAccess* Access = InputAccess()) Access->CancelPrepare();
  // Before FormDestroy: an error box it shows runs an event loop, in which a
  // hotkey already on its way would otherwise still arrive.
  FPlatform.Hotkeys.OnHotkey = nullptr;
  FPlatform.Hotkeys.OnHotkeyReleased = nullptr;
  if (THotkeyStatus* Status = HotkeyStatus()) Status->OnHotkeyStatusChanged = nullptr;
  DisconnectInputAccess();
  // An exception leaving a destructor ends the program, so a failed save is shown by RunGuarded
  // instead.
  RunGuarded([this] { FormDestroy(); });
}

void TFrmMain::ConnectEngine() {
  // With the tray option chosen, the compact strip is not entered when the start delay ends.
  FSession->OnDelayOver = [this] {
    RunGuarded([this] {
      if (!FAdditional->MinimizeToTrayOnStart()) EnterCompactUi(RunningText());
    });
  };
  FSession->OnPlaybackDue = [this] { RunGuarded([this] { StartMacroPlayback(); }); };
  // The reason for the end is ignored; the status shows the same text with the click count.
  FSession->OnFinished = [this](TSessionEnd, std::uint64_t AClicksDone) {
    RunGuarded([this, AClicksDone] {
      StopClicking(Translate(QStringLiteral("Completed repeat count. Clicks done: ")) +
                   QString::number(AClicksDone));
    });
  };
  // The session counts playback runs too, which is why the player's final message below takes its
  // number of runs from FSession->ClicksDone().
  FPlayer->OnRunDone = [this] { FSession->CountRun(); };
  FPlayer->OnFinished = [this] {
    RunGuarded([this] {
      const QString Text = FClickOptions->rbRepeatCount->isChecked()
                               ? QStringLiteral("Completed macro repeat count. Runs done: ")
                               : QStringLiteral("Macro playback stopped. Runs done: ");
      StopClicking(Translate(Text) + QString::number(FSession->ClicksDone()));
    });
  };
  FRecorder->OnCountdown = [this](TCountdownStep AStep, std::int32_t AValue) {
    RunGuarded([this, AStep, AValue] {
      // Translation comes before the number is put in, so the lookup uses the text with %d. With
      // AValue 3 the first step reads "Recording starts in 3...".
      const auto Text = [AValue](const char* AFormat) {
        return FormatText(Translate(QString::fromUtf8(AFormat)), {QString::number(AValue)});
      };
      switch (AStep) {
        case TCountdownStep::csFirst:
          EnterCompactUi(WithKeysNote(Text("Recording starts in %d...")));
          break;
        case TCountdownStep::csBlank:
          // A short blank makes each new number noticeable.
          SetCompactUiText(QString());
          break;
        case TCountdownStep::csNumber:
          SetCompactUiText(WithKeysNote(Text("Recording starts in %d ...")));
          break;
      }
    });
  };
  FRecorder->OnRecordingBegun = [this] {
    RunGuarded([this] {
      EnterCompactUi(WithKeysNote(FormatText(
          Translate(QStringLiteral("Recording... Press %s to stop")), {StopTriggerText()})));
      // Through XWayland the hook sees the pointer over X11 windows alone.
      SetStatus(FPlatform.X11Reach == TX11Reach::xrX11Windows
                    ? Translate(QStringLiteral("Recording macro... In a Wayland session only "
                                               "movements over X11 windows are recorded."))
                    : Translate(QStringLiteral("Recording macro...")));
    });
  };
  FRecorder->OnHookFailed = [this] { RunGuarded([this] { ReportHookFailure(); }); };
  FFailsafe->OnTripped = [this](TFailsafeTrip AWhy) {
    RunGuarded([this, AWhy] { FailsafeTripped(AWhy); });
  };

  // A session takes a change of the options from its next tick on.
  for (TSpinEdit* Edit :
       {FClickOptions->seHours, FClickOptions->seMinutes, FClickOptions->seSeconds,
        FClickOptions->seMillis, FClickOptions->seJitterMs, FClickOptions->seHoldMs,
        FTarget.edtCoordX, FTarget.edtCoordY, FClickOptions->seStartDelaySS,
        FClickOptions->seRepeat})
    connect(Edit, &TSpinEdit::Changed, this, [this] { PushClickOptions(); });
  // Switching between two radio buttons toggles both, so one choice can push the options twice.
  // These connections exist before FormCreate runs, so filling in defaults and stored settings
  // also gets here.
  for (QRadioButton* Radio :
       {FTarget.rbCurrentCursorPosition, FTarget.rbCoordinates, FTarget.rbMacros,
        FClickOptions->rbUntilStopped, FClickOptions->rbRepeatCount})
    connect(Radio, &QRadioButton::toggled, this, [this] { PushClickOptions(); });
  connect(FClickOptions->chkJitter, &QCheckBox::toggled, this, [this] { PushClickOptions(); });
  for (QComboBox* Box : {FClickOptions->cbButton, FClickOptions->cbClickType})
    connect(Box, &QComboBox::currentIndexChanged, this, [this] { PushClickOptions(); });
}

// Wraps handlers called from Qt's event loop or from the platform, where an escaping exception
// would have nobody to catch it. The rest of a failed handler is skipped and nothing it did is
// undone, so order the steps in a handler with that in mind.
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

// The order matters. Defaults go in before LoadSettings, so the stored values are applied over
// them. The hotkey callbacks are set before RegisterHotkeys, so no press finds them empty. The
// interface is translated last, after the settings and the macro list are loaded. An exception
// from here goes to the constructor, which clears the callbacks and passes it on.
void TFrmMain::FormCreate() {
  setWindowTitle(QStringLiteral("  ") + ApplicationTitle + " " + VersionText);
  FAbout->SetWebsite(LoadVendorConfig().WebsiteUrl);
  // Qt paints every widget double-buffered already.

  FClickOptions->ResetComboItems();

  // Every stored option, the hotkeys among them, starts at its default.
  ApplySettingDefaults();
  FHiddenForMacroPlayback = false;

  FPlatform.Hotkeys.OnHotkey = [this](int AId) { RunGuarded([this, AId] { WMHotKey(AId); }); };
  FPlatform.Hotkeys.OnHotkeyReleased = [this](int AId) {
    RunGuarded([this, AId] { HotkeyReleased(AId); });
  };
  if (THotkeyStatus* Status = HotkeyStatus())
    Status->OnHotkeyStatusChanged = [this] { RunGuarded([this] { ShowHotkeyStatus(); }); };
  ConnectInputAccess();
  RegisterHotkeys();
  LoadSettings();
  LoadMacroList();
  FHotkeys->ShowLine();
  UpdateLanguageMenu();
  TranslateInterface();
}

void TFrmMain::FormCloseQuery() {
  // Closing is never refused: a failure while stopping is shown and the
  // window goes all the same.
  if (IsRecording())
    RunGuarded([this] {
      StopRecording(Translate(QStringLiteral("Recording stopped because application is closing.")));
    });
  // A start still waiting for the desktop's consent counts as well, or it could begin clicking
  // after the close.
  if (IsRunning() || IsWaitingForInput())
    RunGuarded([this] { StopClicking(Translate(QStringLiteral("Closing"))); });
  // A countdown ends with the window: no recording may begin in the moment
  // between the close and the end of the program.
  FRecorder->CancelCountdown();
}

// Stops the work but does not save; the settings are written by FormDestroy, which the destructor
// calls.
void TFrmMain::closeEvent(QCloseEvent* AEvent) {
  FormCloseQuery();
  AEvent->accept();
}

void TFrmMain::FormDestroy() {
  if (FDestroyed) return;
  // Set before the work, so a second call, such as the destructor's after an explicit one, does
  // nothing even if the first failed halfway.
  FDestroyed = true;
  FRecorder->EndRecording();  // the hook goes with the window
  UnregisterHotkeys();
  // Saving comes last: if it throws, the hook and the hotkeys have already been let go.
  SaveSettings();
}

void TFrmMain::SetStatus(const QString& AText) { FStatusBar->SetStatus(AText); }

void TFrmMain::HideToTray() { FTray->HideWindow(); }

void TFrmMain::RestoreFromTray() { FTray->RestoreWindow(); }

// A click on the tray icon just restores the window; it does not toggle between hidden and shown.
void TFrmMain::TrayIcon1Click() { RestoreFromTray(); }

// FCompact is still null while CreateControls runs, so nothing called from there may use this
// method or the three below.
bool TFrmMain::IsCompactUiActive() const { return FCompact->IsActive(); }

void TFrmMain::EnterCompactUi(const QString& AText) { FCompact->Enter(AText); }

void TFrmMain::SetCompactUiText(const QString& AText) { FCompact->SetText(AText); }

void TFrmMain::LeaveCompactUi() { FCompact->Leave(); }

void TFrmMain::Button1Click() { FAbout->Show(); }

void TFrmMain::Label2Click() { FAbout->OpenWebsite(); }

// Entering and leaving must stay paired, with true here and false in Label2MouseLeave, so the
// about box learns when the hover ends.
void TFrmMain::Label2MouseEnter() { FAbout->Hover(true); }

void TFrmMain::Label2MouseLeave() { FAbout->Hover(false); }
