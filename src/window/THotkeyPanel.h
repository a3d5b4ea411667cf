#pragma once
// The hotkeys row: the line that names the hotkeys (lblHotkeys) and the
// "Hotkeys..." button that opens their editor, with the set itself (start,
// stop, record), the start hotkey's mode and their registration. Where the
// desktop assigns the keys the line says what it assigned, and the status
// line tells once when the shortcuts are lost. What a press asks for is the
// window's (its intents).
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "hotkeys/HotkeyActions.h"
#include "platform/THotkeyStatus.h"

class QLabel;
class QPushButton;
class QWidget;
class TDialogs;
class THotkeys;
class TKeyNames;

struct THotkeyPanelActions {
  std::function<void()> SaveSettings;
  std::function<void(const QString&)> SetStatus;
};

class THotkeyPanel {
 public:
  // The line at ALine and the button at AButton on AWindow, made now (in
  // this order) so they take their places in the tab order. AStatus: where
  // the desktop assigns the keys, what it says of them; nullptr otherwise.
  THotkeyPanel(QWidget& AWindow, QRect ALine, QRect AButton, THotkeys& AHotkeys,
               THotkeyStatus* AStatus, TKeyNames& AKeyNames, TDialogs& ADialogs,
               THotkeyPanelActions AActions);

  QPushButton& Button() const { return *FButton; }
  const THotkeySet& Hotkeys() const { return FSet; }
  const THotkeyData& Hotkey(THotkeyAction AAction) const { return FSet[AAction]; }
  // A stored value; it counts from the next Register.
  void SetHotkey(THotkeyAction AAction, const THotkeyData& AHotkey) { FSet[AAction] = AHotkey; }
  THotkeyMode StartMode() const { return FStartMode; }
  void SetStartMode(THotkeyMode AMode) { FStartMode = AMode; }

  // The set under the three identifiers, in place of what they held; a
  // refused combination simply never fires.
  void Register();
  void Unregister();
  // Registers ASet in place of the current set and saves it; a combination
  // used twice or refused leaves the current set registered, tells the user
  // and returns false.
  bool Apply(const THotkeySet& ASet, THotkeyMode AStartMode);
  // The editor over the window.
  void Edit();
  // A combination as the user reads it; "None" for a cleared one.
  QString KeyText(std::uint32_t AVk, std::uint32_t AModifiers) const;
  QString LineText() const;
  void ShowLine();
  // The line again, and the status line when the desktop's shortcuts turned
  // out not to be had.
  void ShowStatus();
  // The stop hotkey as the user must press it: the stored combination, or
  // the desktop's trigger (or the remote command) where the desktop
  // assigns the keys.
  QString StopTriggerText() const;
  // The caption and the line in the current language.
  void TranslateTexts();

 private:
  QWidget& FWindow;
  THotkeys& FHotkeys;
  THotkeyStatus* FStatus;
  TKeyNames& FKeyNames;
  TDialogs& FDialogs;
  THotkeyPanelActions FActions;
  QLabel* FLine;
  QPushButton* FButton;
  THotkeySet FSet{};
  THotkeyMode FStartMode = hmPress;  // stored
  // What is registered: none before the first Register.
  std::int32_t FStartHotkeyID = 0;
  std::int32_t FStpHotkeyID = 0;
  std::int32_t FStartMacrosHotkeyID = 0;
  THotkeyStatus::TState FShownHotkeyState = THotkeyStatus::hsPending;
};
