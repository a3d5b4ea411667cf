// The language button, its popup menu and the translation of the window's
// fixed captions.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "i18n/Translation.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TTray.h"

namespace {

// A column can be offered only when it holds both its name and its code;
// a load that failed part way may leave shorter columns behind.
bool IsSelectableColumn(std::size_t AColumn) {
  return AColumn < TranslationTable.size() && TranslationTable[AColumn].size() >= 2;
}

// Menu texts treat '&' as a mnemonic marker; a name shows as it stands.
QString MenuCaption(const QString& AName) {
  QString Caption = AName;
  Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return Caption;
}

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

// Arabic is the one right-to-left language of the file. The column shown
// decides, not the stored code: a code the file lacks leaves English texts.
Qt::LayoutDirection ShownLanguageDirection() {
  const auto Column = static_cast<std::size_t>(CurrentLanguageIndex);
  const bool Arabic =
      CurrentLanguageIndex > 0 && IsSelectableColumn(Column) &&
      TranslationTable[Column][1].compare(QLatin1String("ar"), Qt::CaseInsensitive) == 0;
  return Arabic ? Qt::RightToLeft : Qt::LeftToRight;
}

}  // namespace

void TFrmMain::UpdateLanguageMenu() {
  PopupMenuLang->clear();
  for (std::size_t I = 0; I < TranslationTable.size(); ++I) {
    if (!IsSelectableColumn(I)) continue;
    const int Tag = static_cast<int>(I);
    QAction* Item = PopupMenuLang->addAction(MenuCaption(TranslationTable[I][0]));
    Item->setData(Tag);
    Item->setCheckable(true);
    Item->setChecked(Tag == CurrentLanguageIndex);
    connect(Item, &QAction::triggered, this, [this, Tag] { MItemClick(Tag); });
  }
}

void TFrmMain::btnLangClick() {
  PopupMenuLang->popup(btnLang->mapToGlobal(QPoint(0, btnLang->height())));
}

void TFrmMain::MItemClick(int ATag) {
  if (ATag < 0 || !IsSelectableColumn(static_cast<std::size_t>(ATag))) return;
  QAction* Clicked = nullptr;
  for (QAction* Item : PopupMenuLang->actions()) {
    Item->setChecked(false);
    if (Item->data().toInt() == ATag) Clicked = Item;
  }
  CurrentLanguageIndex = ATag;
  if (Clicked) Clicked->setChecked(true);
  CurrentLanguageCode = TranslationTable[static_cast<std::size_t>(ATag)][1];
  // The switch holds for this run even when it cannot be stored; a value
  // that cannot be written is the one failure the user hears about.
  if (SaveCurrentLanguage(FPlatform.UserStore) == TStoreResult::srWriteFailed) {
    FPlatform.Dialogs.ShowError(
        FormatText(Translate(QStringLiteral("Failed to set data for '%s'")),
                   {QStringLiteral("CurrentLanguage")}));
    return;
  }
  TranslateInterface();
}

void TFrmMain::TranslateInterface() {
  auto T = [](const char* AText) { return Translate(QString::fromUtf8(AText)); };
  // The application's direction reaches the dialogs and menus too; the
  // window's own is set at once, without waiting for the event loop.
  const Qt::LayoutDirection Direction = ShownLanguageDirection();
  const bool Turned = layoutDirection() != Direction;
  QGuiApplication::setLayoutDirection(Direction);
  setLayoutDirection(Direction);
  if (Turned) MirrorControls();
  btnLang->setText(CurrentLanguageCode);
  btnStart->setText(T("Start"));
  btnStop->setText(T("Stop"));
  GroupBox1->setTitle(T("Target"));
  rbCurrentCursorPosition->setText(T("Cursor position"));
  rbCoordinates->setText(T("Coordinates:"));
  rbMacros->setText(T("Macros:"));
  btnCreateMacros->setText(T("Create"));
  bRemove->setText(T("Remove"));
  bRename->setText(T("Rename"));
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
  lbMacroses->setAccessibleName(rbMacros->text());
  TranslateTargetControls();
  TranslateKeyControls();
  FTray->Refresh();
}
