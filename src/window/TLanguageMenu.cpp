#include "window/TLanguageMenu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "i18n/Translation.h"
#include "platform/TDialogs.h"
#include "platform/TUserStore.h"
#include "window/FixedControls.h"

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

}  // namespace

TLanguageMenu::TLanguageMenu(QWidget& AParent, QRect AGeometry, TUserStore& AStore,
                             TDialogs& ADialogs, std::function<void()> AChosen)
    : QObject(nullptr),
      FStore(AStore),
      FDialogs(ADialogs),
      FChosen(std::move(AChosen)),
      FButton(MakeFixedButton(&AParent, "btnLang", QStringLiteral("en"), AGeometry)) {
  FMenu = new QMenu(&AParent);
  FMenu->setObjectName(QStringLiteral("PopupMenuLang"));
}

void TLanguageMenu::Update() {
  FMenu->clear();
  for (std::size_t I = 0; I < TranslationTable.size(); ++I) {
    if (!IsSelectableColumn(I)) continue;
    const int Tag = static_cast<int>(I);
    QAction* Item = FMenu->addAction(MenuCaption(TranslationTable[I][0]));
    Item->setData(Tag);
    Item->setCheckable(true);
    Item->setChecked(Tag == CurrentLanguageIndex);
    connect(Item, &QAction::triggered, this, [this, Tag] { Choose(Tag); });
  }
}

void TLanguageMenu::Popup() { FMenu->popup(FButton->mapToGlobal(QPoint(0, FButton->height()))); }

void TLanguageMenu::Choose(int ATag) {
  if (ATag < 0 || !IsSelectableColumn(static_cast<std::size_t>(ATag))) return;
  QAction* Clicked = nullptr;
  for (QAction* Item : FMenu->actions()) {
    Item->setChecked(false);
    if (Item->data().toInt() == ATag) Clicked = Item;
  }
  CurrentLanguageIndex = ATag;
  if (Clicked) Clicked->setChecked(true);
  CurrentLanguageCode = TranslationTable[static_cast<std::size_t>(ATag)][1];
  // The switch holds for this run even when it cannot be stored; a value
  // that cannot be written is the one failure the user hears about.
  if (SaveCurrentLanguage(FStore) == TStoreResult::srWriteFailed) {
    FDialogs.ShowError(FormatText(Translate(QStringLiteral("Failed to set data for '%s'")),
                                  {QStringLiteral("CurrentLanguage")}));
    return;
  }
  if (FChosen) FChosen();
}

void TLanguageMenu::ShowCurrentCode() { FButton->setText(CurrentLanguageCode); }

// Arabic is the one right-to-left language of the file. The column shown
// decides, not the stored code: a code the file lacks leaves English texts.
Qt::LayoutDirection TLanguageMenu::ShownDirection() {
  const auto Column = static_cast<std::size_t>(CurrentLanguageIndex);
  const bool Arabic =
      CurrentLanguageIndex > 0 && IsSelectableColumn(Column) &&
      TranslationTable[Column][1].compare(QLatin1String("ar"), Qt::CaseInsensitive) == 0;
  return Arabic ? Qt::RightToLeft : Qt::LeftToRight;
}
