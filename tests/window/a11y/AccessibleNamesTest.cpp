// What a screen reader announces: every control the user can operate has a
// name, taken from the accessibility interface Qt gives assistive tools; the
// spin edits are named after the labels beside them, in the current language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <map>
#include <memory>

#include "i18n/Translation.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "widgets/TWebLinkLabel.h"
#include "window/MainForm.h"

// Readable failures.
static void PrintTo(const QString& AText, std::ostream* AOut) {
  *AOut << '"' << AText.toStdString() << '"';
}

namespace {

QString AnnouncedName(QWidget* AWidget) {
  QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(AWidget);
  return Interface ? Interface->text(QAccessible::Name) : QString();
}

bool IsInteractive(const QWidget* AWidget) {
  return qobject_cast<const QAbstractButton*>(AWidget) ||
         qobject_cast<const QAbstractSpinBox*>(AWidget) ||
         qobject_cast<const QComboBox*>(AWidget) ||
         qobject_cast<const QAbstractItemView*>(AWidget) ||
         qobject_cast<const TWebLinkLabel*>(AWidget);
}

// The controls of the window, without the parts inside a control (the edit
// of a spin box, the list of a combo box), which are announced as the control.
std::vector<QWidget*> InteractiveControls(QWidget& AWindow) {
  std::vector<QWidget*> Controls;
  for (QWidget* Widget : AWindow.findChildren<QWidget*>()) {
    if (!IsInteractive(Widget) || Widget->window() != &AWindow) continue;
    bool Inner = false;
    for (QWidget* Up = Widget->parentWidget(); Up && Up != &AWindow; Up = Up->parentWidget())
      Inner = Inner || IsInteractive(Up);
    if (!Inner) Controls.push_back(Widget);
  }
  return Controls;
}

class TAccessibleNamesTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    Create();
  }

  // Each spin edit with the control whose caption names it.
  std::vector<std::pair<TSpinEdit*, QWidget*>> SpinEditsAndTheirLabels() const {
    return {{&Control<TSpinEdit>("seHours"), &Control<QLabel>("lblH")},
            {&Control<TSpinEdit>("seMinutes"), &Control<QLabel>("lblM")},
            {&Control<TSpinEdit>("seSeconds"), &Control<QLabel>("lblS")},
            {&Control<TSpinEdit>("seMillis"), &Control<QLabel>("lblMS")},
            {&Control<TSpinEdit>("seJitterMs"), &Control<QCheckBox>("chkJitter")},
            {&Control<TSpinEdit>("seHoldMs"), &Control<QLabel>("lblHold")},
            {&Control<TSpinEdit>("seStartDelaySS"), &Control<QLabel>("lblDelayMs")},
            {&Control<TSpinEdit>("seRepeat"), &Control<QRadioButton>("rbRepeatCount")}};
  }

  static QString Caption(QWidget* AControl) {
    if (auto* Label = qobject_cast<QLabel*>(AControl)) return Label->text();
    return qobject_cast<QAbstractButton*>(AControl)->text();
  }
};

TEST_F(TAccessibleNamesTest, EveryInteractiveControlHasAName) {
  const std::vector<QWidget*> Controls = InteractiveControls(*Form);
  // Start, Stop, three targets, two coordinates, three macro buttons, the
  // list, six interval and click-type spin edits and boxes... at least all
  // the named controls of the window.
  EXPECT_GE(Controls.size(), 27u);
  for (QWidget* Control : Controls) {
    SCOPED_TRACE(Control->objectName().toStdString());
    EXPECT_FALSE(Control->objectName().isEmpty());
    EXPECT_FALSE(AnnouncedName(Control).trimmed().isEmpty());
  }
}

TEST_F(TAccessibleNamesTest, SpinEditsAreNamedAfterTheirLabels) {
  for (auto [Spin, Label] : SpinEditsAndTheirLabels()) {
    SCOPED_TRACE(Spin->objectName().toStdString());
    EXPECT_EQ(AnnouncedName(Spin), Caption(Label));
  }
  // The two coordinates tell which axis they are.
  EXPECT_EQ(AnnouncedName(&Control<TSpinEdit>("edtCoordX")), "X");
  EXPECT_EQ(AnnouncedName(&Control<TSpinEdit>("edtCoordY")), "Y");
  EXPECT_EQ(AnnouncedName(&Control<QListWidget>("lbMacroses")),
            Control<QRadioButton>("rbMacros").text());
  // No two spin edits sound the same.
  std::map<QString, QString> Seen;
  for (TSpinEdit* Spin : Form->findChildren<TSpinEdit*>()) {
    const QString Name = AnnouncedName(Spin);
    EXPECT_TRUE(Seen.emplace(Name, Spin->objectName()).second)
        << Spin->objectName().toStdString() << " and " << Seen[Name].toStdString() << " are both \""
        << Name.toStdString() << "\"";
  }
}

TEST_F(TAccessibleNamesTest, NamesFollowTheLanguage) {
  // A language in which every text is marked, so a name left in English shows.
  const QStringList Keys = {"Hours",        "Minutes",         "Seconds",
                            "Milliseconds", "Jitter +/- (ms)", "Hold time (ms)",
                            "Delay (s)",    "Repeat",          "Macros:"};
  QStringList English{"English", "en"};
  QStringList Marked{"Marked", "mk"};
  for (const QString& Key : Keys) {
    English << Key;
    Marked << "[" + Key + "]";
  }
  TranslationTable = {English, Marked};
  CurrentLanguageIndex = 1;
  Form->TranslateInterface();

  for (auto [Spin, Label] : SpinEditsAndTheirLabels()) {
    SCOPED_TRACE(Spin->objectName().toStdString());
    EXPECT_TRUE(Caption(Label).startsWith('['));
    EXPECT_EQ(AnnouncedName(Spin), Caption(Label));
  }
  EXPECT_EQ(AnnouncedName(&Control<QListWidget>("lbMacroses")), "[Macros:]");
}

}  // namespace
