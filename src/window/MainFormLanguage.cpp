// The language menu's operations, and the translation of the window's
// fixed captions.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "i18n/Translation.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TLanguageMenu.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TTray.h"

namespace {

// Replaces the item texts in place and keeps the user's choice (or the
// absence of one).
void TranslateComboItems(QComboBox* ABox, const char* const (&ATexts)[3]) {
  const int Selected = ABox->currentIndex();
  const bool WasBlocked = ABox->blockSignals(true);
  for (int I = 0; I < 3 && I < ABox->count(); ++I)
    ABox->setItemText(I, Translate(QString::fromUtf8(ATexts[I])));
  ABox->setCurrentIndex(Selected);
  ABox->blockSignals(WasBlocked);
}

}  // namespace

void TFrmMain::UpdateLanguageMenu() { FLanguage->Update(); }

void TFrmMain::btnLangClick() { FLanguage->Popup(); }

void TFrmMain::MItemClick(int ATag) { FLanguage->Choose(ATag); }

void TFrmMain::TranslateInterface() {
  auto T = [](const char* AText) { return Translate(QString::fromUtf8(AText)); };
  // The application's direction reaches the dialogs and menus too; the
  // window's own is set at once, without waiting for the event loop.
  const Qt::LayoutDirection Direction = TLanguageMenu::ShownDirection();
  const bool Turned = layoutDirection() != Direction;
  QGuiApplication::setLayoutDirection(Direction);
  setLayoutDirection(Direction);
  if (Turned) MirrorControls();
  FLanguage->ShowCurrentCode();
  btnStart->setText(T("Start"));
  btnStop->setText(T("Stop"));
  GroupBox1->setTitle(T("Target"));
  rbCurrentCursorPosition->setText(T("Cursor position"));
  rbCoordinates->setText(T("Coordinates:"));
  rbMacros->setText(T("Macros:"));
  btnCreateMacros->setText(T("Create"));
  grpInterval->setTitle(T("Click Interval"));
  lblH->setText(T("Hours"));
  lblM->setText(T("Minutes"));
  lblS->setText(T("Seconds"));
  lblMS->setText(T("Milliseconds"));
  chkJitter->setText(T("Jitter +/- (ms)"));
  grpClickType->setTitle(T("Click Type"));
  static const char* const ButtonItems[3] = {"Left", "Right", "Middle"};
  TranslateComboItems(cbButton, ButtonItems);
  static const char* const ClickTypeItems[3] = {"Single", "Double", "Hold"};
  TranslateComboItems(cbClickType, ClickTypeItems);
  lblHold->setText(T("Hold time (ms)"));
  grpDelay->setTitle(T("Start Delay"));
  lblDelayMs->setText(T("Delay (s)"));
  grpClicks->setTitle(T("Repeat"));
  rbUntilStopped->setText(T("Repeat until stopped"));
  rbRepeatCount->setText(T("Repeat"));
  grpSafety->setTitle(T("Additional"));
  chkMinimizeToTrayOnStart->setText(T("Minimize to tray when starting"));
  chkTopMost->setText(T("Always on top"));
  Button1->setText(T("About..."));
  btnFailsafe->setText(T("Failsafe..."));
  btnHotkeys->setText(T("Hotkeys..."));
  lblHotkeys->setText(HotkeyLineText());
  Label1->setText(T("Ready"));
  // The controls a caption names are announced by a screen reader in the
  // same language as the caption.
  for (QLabel* Label : findChildren<QLabel*>())
    if (QWidget* Buddy = Label->buddy()) Buddy->setAccessibleName(Label->text());
  seJitterMs->setAccessibleName(chkJitter->text());
  seRepeat->setAccessibleName(rbRepeatCount->text());
  FLibraryPanel->TranslateTexts(rbMacros->text());
  TranslateTargetControls();
  TranslateKeyControls();
  FTray->Refresh();
}
