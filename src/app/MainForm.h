#pragma once
// The main window: its controls, the handlers of their events and of the
// hotkeys, and the state they show. Each group of operations below names the
// file that defines it.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/TTimer.h"
#include "hotkeys/HotkeyText.h"
#include "kivo/Version.h"
#include "macros/RecordedMacro.h"
#include "platform/TGeometry.h"
#include "platform/TPlatform.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSystemTrayIcon;
class TSpinEdit;
class TWebLinkLabel;

inline constexpr int StartHotkeyId = 1001;
inline constexpr int StopHotkeyId = 1002;
inline constexpr int StartMacrosHotkeyId = 1003;

class TFrmMain : public QWidget {
  Q_OBJECT

 public:
  // Builds the controls with their design values, then runs FormCreate.
  explicit TFrmMain(const TPlatform& APlatform, QWidget* AParent = nullptr);
  // Runs FormDestroy (which saves the settings) before the controls go.
  ~TFrmMain() override;

  // Read-only views for the shell and for tests.
  bool IsRunning() const { return FRunning; }
  std::uint64_t ClicksDone() const { return FClicksDone; }
  bool IsRecording() const { return FRecording; }
  bool IsWaitingForRecordStart() const { return FWaitingForRecordStart; }
  bool IsCompactUiActive() const { return FRecUiActive; }
  const THotkeyData& StartHotkey() const { return FStartHK; }
  const THotkeyData& StopHotkey() const { return FStpHK; }
  const THotkeyData& StartMacrosHotkey() const { return FStartMacrosHK; }
  const std::vector<std::unique_ptr<TRecordedMacro>>& Macros() const { return FMacros; }

  // --- Lifecycle (app/MainForm.cpp, app/Tray.cpp) ---
  void FormCreate();
  void FormDestroy();
  void HideToTray();
  void RestoreFromTray();
  void TrayIcon1Click();

  // --- Settings file (app/Settings.cpp) ---
  QString GetSettingsFile();
  void LoadSettings();
  void SaveSettings();
  int GetTargetMode() const;

  // --- Option rules (app/OptionRules.cpp) ---
  void rbCurrentCursorPositionClick();
  void rbCoordinatesClick();
  void rbMacrosClick();
  void rbRepeatCountClick();
  void rbUntilStoppedClick();
  void cbClickTypeChange();
  void chkJitterClick();
  void chkMinimizeToTrayOnStartClick();
  void chkTopMostClick();

  // --- About box and web link (app/AboutBox.cpp) ---
  void Button1Click();
  void Label2Click();
  void Label2MouseEnter();
  void Label2MouseLeave();

  // --- Compact status window (app/CompactUi.cpp) ---
  void EnterCompactUi(const QString& AText);
  void SetCompactUiText(const QString& AText);
  void LeaveCompactUi();

  // --- Click session (engine/ClickSession.cpp) ---
  void StartClicking();
  void StopClicking(const QString& AText);
  void ScheduleNextClick();
  std::int32_t GetIntervalMs() const;
  void btnStartClick();
  void btnStopClick();
  void TimerDelayTimer();
  void TimerClickTimer();

  // --- Mouse input synthesis (engine/MouseInput.cpp) ---
  TPoint GetTargetPoint();
  void PerformClick(TPoint APoint);
  void MoveMouseTo(std::int32_t AX, std::int32_t AY);
  void MouseDown(std::int32_t AButton);
  void MouseUp(std::int32_t AButton);
  void MouseClick(std::int32_t AButton);
  void MouseDoubleClick(std::int32_t AButton);

  // --- Macro library (macros/MacroLibrary.cpp) ---
  QString GetMacrosFolder();
  void LoadMacroList();
  void RefreshMacroList();
  TRecordedMacro* SelectedMacro() const;
  void bRenameClick();
  void bRemoveClick();

  // --- Macro recording (macros/Recording.cpp) ---
  void btnCreateMacrosClick();
  void StartRecordCountdown();
  void CountdownTimerTimer();
  void BeginRecording();
  void InstallMouseHook();
  void RemoveMouseHook();
  void AddRecordedEvent(TMacroEventKind AKind, std::int32_t AX, std::int32_t AY,
                        std::int32_t AButton);
  void StopRecording(const QString& AReason);

  // --- Macro playback (macros/Playback.cpp) ---
  void StartMacroPlayback();
  void PlayMacro();

  // --- Global hotkeys (hotkeys/HotkeyRegistration.cpp) ---
  void RegisterHotkeys();
  void UnregisterHotkeys();
  QString HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers) const;
  // WM_HOTKEY with its identifier.
  void WMHotKey(int AId);
  QString HotkeyLineText() const;

  // --- Language (i18n/LanguageMenu.cpp) ---
  void UpdateLanguageMenu();
  void btnLangClick();
  void MItemClick(int ATag);
  void TranslateInterface();

  const TPlatform& Platform() const { return FPlatform; }

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void CreateControls();   // app/MainFormLayout.cpp
  // Mirrors every control's place left to right, for a change of direction.
  void MirrorControls();   // app/MainFormLayout.cpp
  void FormCloseQuery();
  void SetStatus(const QString& AText);
  // Runs a handler; an error escaping it is shown and the program goes on.
  void RunGuarded(const std::function<void()>& AHandler);
  // Tells the window placement top-most on/off and remembers what it said.
  void ApplyTopMost(bool ATopMost);  // app/OptionRules.cpp

  const TPlatform FPlatform;
  bool FDestroyed = false;

 public:
  // Controls, named as their objectName. Owned by the Qt parent chain.
  QPushButton* btnStart = nullptr;
  QPushButton* btnStop = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* rbCurrentCursorPosition = nullptr;
  QRadioButton* rbCoordinates = nullptr;
  TSpinEdit* edtCoordX = nullptr;
  QLabel* Label3 = nullptr;
  TSpinEdit* edtCoordY = nullptr;
  QRadioButton* rbMacros = nullptr;
  QPushButton* btnCreateMacros = nullptr;
  QPushButton* bRemove = nullptr;
  QPushButton* bRename = nullptr;
  QListWidget* lbMacroses = nullptr;
  QGroupBox* grpInterval = nullptr;
  QLabel* lblH = nullptr;
  TSpinEdit* seHours = nullptr;
  QLabel* lblM = nullptr;
  TSpinEdit* seMinutes = nullptr;
  QLabel* lblS = nullptr;
  TSpinEdit* seSeconds = nullptr;
  QLabel* lblMS = nullptr;
  TSpinEdit* seMillis = nullptr;
  QCheckBox* chkJitter = nullptr;
  TSpinEdit* seJitterMs = nullptr;
  QGroupBox* grpClickType = nullptr;
  QComboBox* cbButton = nullptr;
  QComboBox* cbClickType = nullptr;
  QLabel* lblHold = nullptr;
  TSpinEdit* seHoldMs = nullptr;
  QGroupBox* grpDelay = nullptr;
  QLabel* lblDelayMs = nullptr;
  TSpinEdit* seStartDelaySS = nullptr;
  QGroupBox* grpClicks = nullptr;
  QRadioButton* rbUntilStopped = nullptr;
  QRadioButton* rbRepeatCount = nullptr;
  TSpinEdit* seRepeat = nullptr;
  QGroupBox* grpSafety = nullptr;
  QCheckBox* chkMinimizeToTrayOnStart = nullptr;
  QCheckBox* chkTopMost = nullptr;
  QLabel* lblHotkeys = nullptr;
  QPushButton* btnLang = nullptr;
  QPushButton* Button1 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  TWebLinkLabel* Label2 = nullptr;
  QSystemTrayIcon* TrayIcon1 = nullptr;
  QMenu* PopupMenuLang = nullptr;
  std::unique_ptr<TTimer> TimerClick;
  std::unique_ptr<TTimer> TimerDelay;

 private:
  // Click session.
  bool FRunning = false;
  std::uint64_t FClicksDone = 0;
  bool FStopPlaybackRequested = false;
  // Counts accepted starts, so a playback can tell that its session ended
  // even when a new one began before it looked again.
  std::uint64_t FSessionNumber = 0;

  // Lifecycle and compact status window.
  std::int32_t FPendingSelectedMacroIndex = -1;
  bool FHiddenForMacroPlayback = false;
  bool FRecUiActive = false;
  TRect FRecUiSavedBounds;
  QString FRecUiSavedCaption;
  bool FRecUiSavedTopMost = false;
  bool FTopMostApplied = false;  // what the window placement was last told
  QString FWebsiteUrl;  // the vendor's site, read once at creation

  // Hotkeys.
  THotkeyData FStartHK;
  THotkeyData FStpHK;
  THotkeyData FStartMacrosHK;
  std::int32_t FStartHotkeyID = 0;
  std::int32_t FStpHotkeyID = 0;
  std::int32_t FStartMacrosHotkeyID = 0;

  // Macro library, recording and playback.
  std::vector<std::unique_ptr<TRecordedMacro>> FMacros;
  std::vector<TMacroMouseEvent> FRecordedEvents;
  std::unique_ptr<TTimer> FCountdownTimer;
  std::int32_t FCountdownValue = 0;
  bool FWaitingForRecordStart = false;
  bool FRecording = false;
  std::uint32_t FRecordingStartTick = 0;
  std::uint32_t FLastRecordTick = 0;
  TPoint FLastRecordedPoint;
  bool FHasLastRecordedPoint = false;
  bool FMouseHook = false;
  const TRecordedMacro* FPlayingMacro = nullptr;

  friend void MouseHookProc(int ACode, std::uint32_t AMessage, TPoint APoint);
  friend class TSettingsTable;  // app/SettingsTable.cpp: the stored fields
};

// The live main window, for the mouse hook procedure; empty outside
// FormCreate..FormDestroy.
extern TFrmMain* GMainForm;

void MouseHookProc(int ACode, std::uint32_t AMessage, TPoint APoint);
