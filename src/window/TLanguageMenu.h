#pragma once
// The language button and its menu: one item for each language the
// translation table holds, the one shown checked. A choice is stored for the
// next start and then handed on, so the window translates itself.
#include <QObject>
#include <QRect>
#include <functional>

class QMenu;
class QPushButton;
class QWidget;
class TDialogs;
class TUserStore;

class TLanguageMenu : public QObject {
 public:
  // The button (btnLang) at AGeometry on AParent, made now so it takes its
  // place in the tab order, and the menu (PopupMenuLang). AChosen runs once
  // a choice is in force.
  TLanguageMenu(QWidget& AParent, QRect AGeometry, TUserStore& AStore, TDialogs& ADialogs,
                std::function<void()> AChosen);

  QPushButton& Button() const { return *FButton; }
  // The items again from the translation table.
  void Update();
  // The menu under the button.
  void Popup();
  // The language of column ATag; a column that cannot be offered is ignored.
  void Choose(int ATag);
  // The button shows the current language's code.
  void ShowCurrentCode();
  // The direction the language shown is written in.
  static Qt::LayoutDirection ShownDirection();

 private:
  TUserStore& FStore;
  TDialogs& FDialogs;
  std::function<void()> FChosen;
  QPushButton* FButton;
  QMenu* FMenu;
};
