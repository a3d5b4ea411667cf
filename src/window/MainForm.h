#pragma once
// The main window: the view over the click session, the macro library, the
// recorder and the player. Its handlers read the controls, call the engine
// and show what the engine reports; the files of src/window/MainForm*.cpp
// define them by area.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/TClickOptions.h"
#include "engine/TClickSession.h"
#include "engine/TFailsafe.h"
#include "engine/TInputTap.h"
#include "hotkeys/HotkeyText.h"
#include "kivo/Version.h"
#include "macros/RecordedMacro.h"
#include "macros/TMacroLibrary.h"
#include "macros/TMacroPlayer.h"
#include "macros/TMacroRecorder.h"
#include "platform/TGeometry.h"
#include "platform/THotkeyStatus.h"
#include "platform/TInputAccess.h"
#include "platform/TPlatform.h"
#include "remote/TRemoteCommand.h"
#include "window/THotkeyEditor.h"
#include "window/THotkeyPanel.h"
#include "window/TIntentController.h"
#include "window/TPickAction.h"
#include "window/TSessionButtons.h"
#include "window/TTargetPanel.h"
#include "window/TfrmMacroEditor.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class THotkeyField;
class TPlaybackSpeedBox;
class TAboutBox;
class TAdditionalPanel;
class TClickOptionsPanel;
class TCompactStrip;
class TLanguageMenu;
class TMacroLibraryPanel;
class TSpinEdit;
class TStatusBar;
class TTray;

class TFrmMain : public QWidget {
  Q_OBJECT

 public:
  // Builds the controls with their design values, then runs FormCreate.
  explicit TFrmMain(const TPlatform& APlatform, QWidget* AParent = nullptr);
  // Runs FormDestroy (which saves the settings) before the controls go.
  ~TFrmMain() override;

  // Read-only views for the shell and for tests.
  bool IsRunning() const { return FSession->IsRunning(); }
  // A start waits for the desktop to allow input (its consent dialog).
  bool IsWaitingForInput() const { return FWaitingForInput; }
  std::uint64_t ClicksDone() const { return FSession->ClicksDone(); }
  bool IsRecording() const { return FRecorder->State() == TRecorderState::rsRecording; }
  bool IsWaitingForRecordStart() const { return FRecorder->State() == TRecorderState::rsCountdown; }
  bool IsCompactUiActive() const;
  const THotkeyData& StartHotkey() const { return FHotkeys->Hotkey(haStart); }
  const THotkeyData& StopHotkey() const { return FHotkeys->Hotkey(haStop); }
  const THotkeyData& StartMacrosHotkey() const { return FHotkeys->Hotkey(haRecord); }
  const std::vector<std::unique_ptr<TRecordedMacro>>& Macros() const { return FLibrary.Macros(); }
  const TClickSession& Session() const { return *FSession; }
  const TMacroPlayer& Player() const { return *FPlayer; }
  const TMacroRecorder& Recorder() const { return *FRecorder; }
  // The last recording's events while not saved anywhere.
  const std::vector<TMacroMouseEvent>& UnsavedRecording() const { return FRecorder->Events(); }
  const TFailsafeOptions& FailsafeOptions() const;
  bool IsFailsafeArmed() const { return FFailsafe->IsArmed(); }

  // --- Lifecycle (window/MainForm.cpp; the tray is window/TTray.cpp) ---
  void FormCreate();
  void FormDestroy();
  void HideToTray();
  void RestoreFromTray();
  void TrayIcon1Click();

  // --- Settings file (window/Settings.cpp) ---
  QString GetSettingsFile();
  void LoadSettings();
  void SaveSettings();
  // SaveSettings where no box can be shown (the display has gone): false
  // when the file could not be written.
  bool SaveSettingsWithoutBox() noexcept;
  // Puts every stored option's default into the window.
  void ApplySettingDefaults();
  int GetTargetMode() const;

  // --- Option rules (window/OptionRules.cpp; the click options' own are
  // window/TClickOptionsPanel.cpp, the target group's window/TTargetPanel.cpp) ---
  // Interval, click type with the key, start delay and repeat.
  TClickOptionsPanel& ClickOptionsPanel() const { return *FClickOptions; }
  void rbCurrentCursorPositionClick();
  void rbCoordinatesClick();
  void rbMacrosClick();
  void rbRepeatCountClick();
  void rbUntilStoppedClick();
  void cbClickTypeChange();
  void chkJitterClick();
  void chkMinimizeToTrayOnStartClick();
  void chkTopMostClick();
  // Additional: minimise to the tray, always on top, the failsafe's options.
  TAdditionalPanel& AdditionalPanel() const { return *FAdditional; }

  // --- About box and web link (window/MainForm.cpp; the box is window/TAboutBox.cpp) ---
  void Button1Click();
  void Label2Click();
  void Label2MouseEnter();
  void Label2MouseLeave();

  // --- Compact status window (window/MainForm.cpp; the strip is window/TCompactStrip.cpp) ---
  void EnterCompactUi(const QString& AText);
  void SetCompactUiText(const QString& AText);
  void LeaveCompactUi();

  // --- Click session (window/MainFormSession.cpp; the buttons are window/TSessionButtons.cpp) ---
  void StartClicking();
  void StopClicking(const QString& AText);
  std::int32_t GetIntervalMs() const;
  // The session's options as the controls show them now.
  TClickOptions ReadClickOptions() const;
  void btnStartClick();
  void btnStopClick();

  // --- Failsafe (window/MainFormFailsafe.cpp; its options are window/TAdditionalPanel.cpp) ---
  void btnFailsafeClick();
  // Whether the backend can watch the real pointer (not on Wayland alone).
  bool CanWatchPointer() const;

  // --- Macro library (window/MainFormLibrary.cpp; the list is window/TMacroLibraryPanel.cpp) ---
  QString GetMacrosFolder();
  void LoadMacroList();
  void RefreshMacroList();
  TRecordedMacro* SelectedMacro() const;
  // The selected macro; none, and the user asked to select one first.
  TRecordedMacro* SelectedMacroOrSay();
  // The list and its buttons.
  TMacroLibraryPanel& LibraryPanel() const { return *FLibraryPanel; }
  // The target group: the target, coordinates, spread and the macro row.
  const TTargetPanel& TargetPanel() const { return FTarget; }
  void bRenameClick();
  void bRemoveClick();

  // --- Macro recording (window/MainFormRecording.cpp) ---
  void btnCreateMacrosClick();
  void StartRecordCountdown();
  void BeginRecording();
  // What the next recording leaves in and out: the keyboard, the stop hotkey.
  void TakeRecordingKeys();
  // Saves the recording; a failure is shown, and another file offered,
  // until it is saved or the user gives up (the events then stay).
  void StopRecording(const QString& AReason);
  void ShowSavedRecording(const TRecordedMacro* AMacro, const QString& APath,
                          const QString& AReason);

  // --- Macro playback (window/MainFormPlayback.cpp) ---
  void StartMacroPlayback();
  // The selected macro's playback, its first wait beginning ALeadInMs from now.
  void PlayMacro(std::uint32_t ALeadInMs = 0);

  // --- Global hotkeys (window/MainFormHotkeys.cpp; the set and row: window/THotkeyPanel.cpp) ---
  void RegisterHotkeys();
  void UnregisterHotkeys();
  QString HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers) const;
  // A hotkey press with its identifier.
  void WMHotKey(int AId);
  // A command of the remote control: the same intents as the hotkeys.
  void RemoteCommand(TRemoteCommand ACommand);
  QString HotkeyLineText() const;
  // Opens the hotkey editor.
  void btnHotkeysClick();
  // Registers the whole set in place of the current one and saves it; a
  // combination used twice or refused leaves the current set registered,
  // tells the user and returns false.
  bool ApplyHotkeys(const THotkeySet& ASet, THotkeyMode AStartMode = hmPress);
  THotkeyMode StartHotkeyMode() const { return FHotkeys->StartMode(); }
  // The hotkeys row: the set, its mode, its registration and its line.
  THotkeyPanel& HotkeyPanel() const { return *FHotkeys; }
  // The key of a hotkey went up.
  void HotkeyReleased(int AId);
  // What the hotkey backend says of itself when the desktop assigns the
  // keys; nullptr for a backend that grabs them.
  THotkeyStatus* HotkeyStatus() const;
  // The window's state as the hotkeys and remote commands see it.
  TIntentState IntentState() const;
  // Does what a hotkey or a remote command asked for.
  void CarryOut(TIntent AIntent);

  // --- Language (window/MainFormLanguage.cpp; the menu is window/TLanguageMenu.cpp) ---
  void UpdateLanguageMenu();
  void btnLangClick();
  void MItemClick(int ATag);
  void TranslateInterface();

  // --- Targets: speed, spread, pick, the macro editor (window/MainFormTargets.cpp) ---
  // The speed of the next playback, as the speed box shows it.
  std::int32_t PlaybackSpeedPercent() const;
  // The spread and the desktop it keeps to, into AOptions.
  void ReadSpreadOptions(TClickOptions& AOptions) const;
  // The speed and the spread for the player's next Play.
  void ApplyPlaybackOptions();
  void TranslateTargetControls();
  // The pick button: a three-second countdown, then the pointer's position
  // into X and Y with "Coordinates:" selected. Escape or Stop cancels it.
  void PickPosition();
  // The pick hotkey: the pointer's position at once.
  void PickPositionNow();
  bool IsPicking() const { return FPick && FPick->IsCounting(); }
  // "Edit..." and "New...": the selected macro (or a new one) in the macro
  // editor; Save writes its file as the recorder does.
  void btnEditMacroClick();
  void btnNewMacroClick();
  // The editor while it is open, or null.
  TfrmMacroEditor* MacroEditor() const { return FEditor.get(); }

  // --- The keyboard (window/MainFormKeys.cpp) ---
  // The key the session presses instead of the mouse button; keyNone while
  // the mouse button is used.
  TKeyCombination ClickKey() const;
  // A key chosen as the thing clicked but none captured yet.
  bool ClickKeyMissing() const;
  // The key chosen is one of the hotkeys: pressed by the session, it would
  // reach our own hotkey and end or restart the session.
  bool ClickKeyIsHotkey() const;
  void chkClickKeyClick();
  void TranslateKeyControls();
  // The list entry of a macro: its name, marked when it holds keys.
  void ShowMacroItem(int ARow);

  const TPlatform& Platform() const { return FPlatform; }

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void CreateControls();        // window/MainFormLayout.cpp
  void ConnectTargetActions();  // window/MainFormTargets.cpp
  void ConnectKeyControls();    // window/MainFormKeys.cpp
  // ALine, and that keys are recorded when they are: a keyboard recording
  // may hold a password.
  QString WithKeysNote(const QString& ALine) const;  // window/MainFormKeys.cpp
  // Mirrors every control's place left to right, for a change of direction.
  void MirrorControls();  // window/MainFormLayout.cpp
  void FormCloseQuery();
  void SetStatus(const QString& AText);
  // Hands the controls' options to a running session (its next tick).
  void PushClickOptions();
  void ConnectEngine();  // window/MainForm.cpp: the engine's reports
  // "Running... Press %s to stop" with the stop hotkey.
  QString RunningText() const;
  // The stop hotkey as the user must press it: the stored combination, or
  // the desktop's trigger (or the remote command) where the desktop
  // assigns the keys.
  QString StopTriggerText() const;  // window/MainFormHotkeys.cpp
  // Input that needs the desktop's consent (window/MainFormInputAccess.cpp):
  // nullptr for a backend that can always send.
  TInputAccess* InputAccess() const;
  void ConnectInputAccess();
  void DisconnectInputAccess();
  // True when the start must wait for the desktop's answer: it asks (once)
  // and StartClicking runs again when input is allowed.
  bool AwaitInputAccess();
  // A stop while AwaitInputAccess waits: no session starts when the answer
  // comes, and the status says so. False when nothing was waiting.
  bool CancelInputWait();
  void EndInputWait();
  // The hook could not be had: no recording, and the user is told.
  void ReportHookFailure();
  // Runs a handler; an error escaping it is shown and the program goes on.
  void RunGuarded(const std::function<void()>& AHandler);
  // The hotkey line again, and the status line when the desktop's
  // shortcuts turned out not to be had.
  void ShowHotkeyStatus();  // window/MainFormHotkeys.cpp
  // The target group's rule with the click options and the library it switches too.
  void ApplyTargetRule(TTargetRule ARule);  // window/OptionRules.cpp
  // Tells the window placement top-most on/off and remembers what it said.
  void ApplyTopMost(bool ATopMost);  // window/OptionRules.cpp
  // Watches the session that has just started (window/MainFormFailsafe.cpp).
  void ArmFailsafe();
  void FailsafeTripped(TFailsafeTrip AWhy);

  const TPlatform FPlatform;
  bool FDestroyed = false;

 private:
  // The window's own controls, named as their objectName.
  QPushButton* Button1 = nullptr;

 private:
  // The engine.
  std::unique_ptr<TPickAction> FPick;
  std::unique_ptr<TfrmMacroEditor> FEditor;
  // Opens the editor over AMacro; ASave writes what it gives.
  void OpenMacroEditor(const TRecordedMacro& AMacro, std::function<void(TRecordedMacro&)> ASave);
  TMacroLibrary FLibrary;
  // Our own input passes the tap, so the failsafe can tell it from the user's.
  // A platform built by hand (a test) may give no runner: then the sessions
  // tick on this thread's event loop.
  std::unique_ptr<TSessionRunner> FOwnRunner;
  TSessionRunner& FRunner;
  std::unique_ptr<TInputTap> FInputTap;
  std::unique_ptr<TTappedRunner> FTappedRunner;
  std::unique_ptr<TClickSession> FSession;
  std::unique_ptr<TMacroPlayer> FPlayer;
  std::unique_ptr<TMacroRecorder> FRecorder;
  std::unique_ptr<TFailsafe> FFailsafe;

  // The parts.
  std::unique_ptr<TTray> FTray;  // icon TrayIcon1, menu PopupMenuTray
  std::unique_ptr<TCompactStrip> FCompact;
  std::unique_ptr<TAboutBox> FAbout;         // with the vendor's site, read once at creation
  std::unique_ptr<TLanguageMenu> FLanguage;  // button btnLang, menu PopupMenuLang
  std::unique_ptr<TMacroLibraryPanel> FLibraryPanel;  // lbMacroses, bRemove, bRename
  std::unique_ptr<TClickOptionsPanel> FClickOptions;  // interval, click type, delay, repeat
  TTargetPanel FTarget;  // GroupBox1: cursor, coordinates, pick, spread, macro row, speed
  std::unique_ptr<TSessionButtons> FSessionButtons;  // btnStart, btnStop
  std::unique_ptr<TAdditionalPanel> FAdditional;     // grpSafety and btnFailsafe
  std::unique_ptr<THotkeyPanel> FHotkeys;            // lblHotkeys, btnHotkeys and the set
  std::unique_ptr<TStatusBar> FStatusBar;            // Panel1: the status line and the web link

  // Lifecycle.
  bool FHiddenForMacroPlayback = false;
  bool FTopMostApplied = false;  // what the window placement was last told

  // Hotkeys.
  TIntentController FIntents;      // hotkeys and remote commands to intents
  bool FWaitingForInput = false;   // the desktop is asked to allow input
  std::uint32_t FInputWaitId = 0;  // which wait an answer belongs to

  friend class TSettingBindings;  // window/SettingBindings.cpp: the stored fields
};
