// The language menu's operations, and the translation of the window's
// fixed captions.
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "i18n/Translation.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TAdditionalPanel.h"
#include "window/TClickOptionsPanel.h"
#include "window/TLanguageMenu.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TStatusBar.h"
#include "window/TTray.h"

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
  FSessionButtons->TranslateTexts();
  FClickOptions->TranslateTexts();
  FAdditional->TranslateTexts();
  Button1->setText(T("About..."));
  FHotkeys->TranslateTexts();
  FStatusBar->TranslateTexts();
  // The controls a caption names are announced by a screen reader in the
  // same language as the caption.
  for (QLabel* Label : findChildren<QLabel*>())
    if (QWidget* Buddy = Label->buddy()) Buddy->setAccessibleName(Label->text());
  TranslateTargetControls();
  FLibraryPanel->TranslateTexts(FTarget.rbMacros->text());
  TranslateKeyControls();
  FTray->Refresh();
}
