// The language button, its menu, the stored choice and the translation of
// the window's captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <memory>

#include "i18n/Translation.h"
#include "support/WindowTest.h"
#include "widgets/TWebLinkLabel.h"
#include "window/MainForm.h"

// Readable failure messages.
void PrintTo(const QString& AText, std::ostream* AOut) {
  *AOut << '"' << AText.toStdString() << '"';
}

namespace {

// The fake store keeps its values under the key path and the value name joined by a bar, so both
// halves have to match what the window writes.
const QString StoreKey = QStringLiteral("\\Software\\Kivo Auto Clicker|CurrentLanguage");

// The fixed captions of the window in the order Captions() reads them
// ("Repeat" names both the repeat group and its radio button).
const char* const CaptionKeys[] = {"Start",
                                   "Stop",
                                   "Target",
                                   "Cursor position",
                                   "Coordinates:",
                                   "Macros:",
                                   "Create",
                                   "Remove",
                                   "Rename",
                                   "Click Interval",
                                   "Hours",
                                   "Minutes",
                                   "Seconds",
                                   "Milliseconds",
                                   "Jitter +/- (ms)",
                                   "Click Type",
                                   "Left",
                                   "Right",
                                   "Middle",
                                   "Single",
                                   "Double",
                                   "Hold",
                                   "Hold time (ms)",
                                   "Start Delay",
                                   "Delay (s)",
                                   "Repeat",
                                   "Repeat until stopped",
                                   "Repeat",
                                   "Additional",
                                   "Minimize to tray when starting",
                                   "Always on top",
                                   "About..."};
// These two texts are in the table but not in Captions(). The tests check them separately, because
// the hotkey line is filled with key names and the status line changes while the window works.
const char* const LineKeys[] = {"Hotkeys \u2014 Start: %s  |  Stop: %s", "Ready"};

// The translation table, the current index and the current code are globals shared with the
// window. A test fills them before Create(), picks a language through a menu item or MItemClick(),
// and then reads the window back through Items(), Checks() and Captions(). The marked language
// puts "xx:" before each key, so a caption that was left out of the translation shows up by its
// missing prefix.
class TLanguageMenuTest : public TWindowTest {
 protected:
  // English and a marked second language "xx" that knows every caption.
  static void UseMarkedTable() {
    // A column starts with the language's name and code, and its texts follow. A text has the same
    // position in both columns: "Start" is at index 2 in English, and "xx:Start" is at index 2 in
    // Marked.
    QStringList English{"English", "en"};
    QStringList Marked{"Marked", "xx"};
    QStringList Keys;
    for (const char* Key : CaptionKeys) Keys << QString::fromUtf8(Key);
    for (const char* Key : LineKeys) Keys << QString::fromUtf8(Key);
    // "Repeat" stands twice in CaptionKeys, so the 34 keys collected become 33 and each key has a
    // single row.
    Keys.removeDuplicates();
    for (const QString& Key : Keys) {
      English << Key;
      Marked << "xx:" + Key;
    }
    TranslationTable = {English, Marked};
  }
  // The actions are read from the menu on each call, so a test that picks a language sees the menu
  // as it is afterwards.
  QList<QAction*> Items() const { return Control<QMenu>("PopupMenuLang").actions(); }
  // There is one flag for each item, in menu order. Comparing the whole list therefore checks the
  // number of items too, and that no second item stays checked.
  QList<bool> Checks() const {
    QList<bool> Result;
    for (QAction* Item : Items()) Result << Item->isChecked();
    return Result;
  }
  // The captions in the order of CaptionKeys (the combo items in place).
  QStringList Captions() const {
    // Form is a smart pointer, so this const method can still take a non-const reference to the
    // window.
    TFrmMain& F = *Form;
    // The 32 entries are compared with CaptionKeys position by position. A caption added here
    // needs its key at the same place there, or the later ones are compared with the wrong key.
    return {ControlOf<QPushButton>(F, "btnStart").text(),
            ControlOf<QPushButton>(F, "btnStop").text(),
            ControlOf<QGroupBox>(F, "GroupBox1").title(),
            ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").text(),
            ControlOf<QRadioButton>(F, "rbCoordinates").text(),
            ControlOf<QRadioButton>(F, "rbMacros").text(),
            ControlOf<QPushButton>(F, "btnCreateMacros").text(),
            Control<QPushButton>("bRemove").text(),
            Control<QPushButton>("bRename").text(),
            Control<QGroupBox>("grpInterval").title(),
            Control<QLabel>("lblH").text(),
            Control<QLabel>("lblM").text(),
            Control<QLabel>("lblS").text(),
            Control<QLabel>("lblMS").text(),
            Control<QCheckBox>("chkJitter").text(),
            Control<QGroupBox>("grpClickType").title(),
            Control<QComboBox>("cbButton").itemText(0),
            Control<QComboBox>("cbButton").itemText(1),
            Control<QComboBox>("cbButton").itemText(2),
            Control<QComboBox>("cbClickType").itemText(0),
            Control<QComboBox>("cbClickType").itemText(1),
            Control<QComboBox>("cbClickType").itemText(2),
            Control<QLabel>("lblHold").text(),
            Control<QGroupBox>("grpDelay").title(),
            Control<QLabel>("lblDelayMs").text(),
            Control<QGroupBox>("grpClicks").title(),
            Control<QRadioButton>("rbUntilStopped").text(),
            Control<QRadioButton>("rbRepeatCount").text(),
            ControlOf<QGroupBox>(F, "grpSafety").title(),
            ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").text(),
            ControlOf<QCheckBox>(F, "chkTopMost").text(),
            ControlOf<QPushButton>(F, "Button1").text()};
  }
  // An empty prefix gives the English captions, as the keys are the English texts themselves;
  // "xx:" gives those of the marked language.
  static QStringList Expected(const QString& APrefix) {
    QStringList Result;
    for (const char* Key : CaptionKeys) Result << APrefix + QString::fromUtf8(Key);
    return Result;
  }
};

TEST_F(TLanguageMenuTest, MenuListsTheLanguagesWithTheCurrentOneChecked) {
  UseMarkedTable();
  // A name and a code are enough for a language to be offered, even without a single text.
  TranslationTable.push_back({"Dritte", "d3"});
  CurrentLanguageIndex = 2;
  // The case differs from the table's "d3" on purpose: the button has to show the current code,
  // not the one in the column.
  CurrentLanguageCode = QStringLiteral("D3");
  Create();
  ASSERT_EQ(Items().size(), 3);
  EXPECT_EQ(Items()[0]->text(), "English");
  EXPECT_EQ(Items()[1]->text(), "Marked");
  EXPECT_EQ(Items()[2]->text(), "Dritte");
  // Each item carries the index of its column, the same number that MItemClick() takes.
  for (int I = 0; I < 3; ++I) EXPECT_EQ(Items()[I]->data().toInt(), I);
  EXPECT_EQ(Checks(), (QList<bool>{false, false, true}));
  // The button shows the code exactly as it stands, never translated.
  EXPECT_EQ(Control<QPushButton>("btnLang").text(), "D3");
}

TEST_F(TLanguageMenuTest, PickingALanguageTranslatesEveryCaptionAndStoresTheChoice) {
  UseMarkedTable();
  TFrmMain& F = Create();
  EXPECT_EQ(Captions(), Expected(QString()));
  // The title and the link are kept from before the switch, to be compared after it.
  const QString Title = F.windowTitle();
  const QString Link = ControlOf<TWebLinkLabel>(F, "Label2").text();

  // Triggering the action takes the same path as a pick in the open menu, so the item's connection
  // is tested as well.
  Items()[1]->trigger();
  EXPECT_EQ(CurrentLanguageIndex, 1);
  EXPECT_EQ(CurrentLanguageCode, "xx");
  // The code is stored, not the column index.
  EXPECT_EQ(Fake.UserStore.Values.value(StoreKey), "xx");
  EXPECT_EQ(Checks(), (QList<bool>{false, true}));
  EXPECT_EQ(Control<QPushButton>("btnLang").text(), "xx");
  EXPECT_EQ(Captions(), Expected(QStringLiteral("xx:")));
  const QString Start = F.HotkeyToText(F.StartHotkey().Vk, F.StartHotkey().Modifiers);
  const QString Stop = F.HotkeyToText(F.StopHotkey().Vk, F.StopHotkey().Modifiers);
  // The table's text has %s where the key names go. Here %1 and %2 stand in their place, and the
  // two-argument arg() fills both in one pass.
  EXPECT_EQ(ControlOf<QLabel>(F, "lblHotkeys").text(),
            QString::fromUtf8("xx:Hotkeys \u2014 Start: %1  |  Stop: %2").arg(Start, Stop));
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "xx:Ready");
  // Not translatable: the title, the web link and the "X" between the coordinates.
  EXPECT_EQ(F.windowTitle(), Title);
  EXPECT_EQ(ControlOf<TWebLinkLabel>(F, "Label2").text(), Link);
  EXPECT_EQ(ControlOf<QLabel>(F, "Label3").text(), "X");

  // The way back shows that captions are found by their key and not by the text on display, since
  // "xx:Start" is no English key.
  Items()[0]->trigger();
  EXPECT_EQ(Captions(), Expected(QString()));
  EXPECT_EQ(Checks(), (QList<bool>{true, false}));
  EXPECT_EQ(Fake.UserStore.Values.value(StoreKey), "en");
}

TEST_F(TLanguageMenuTest, TranslationEndsWithReadyAndKeepsComboSelections) {
  UseMarkedTable();
  TFrmMain& F = Create();
  Control<QComboBox>("cbClickType").setCurrentIndex(2);  // Hold
  // Qt selects the first item when an empty combo box is filled, so translating by clearing and
  // refilling would turn -1 into 0 unless the index is restored.
  Control<QComboBox>("cbButton").setCurrentIndex(-1);    // no selection
  // A leftover status message has to give way to the translated "Ready" at the end of the
  // translation.
  ControlOf<QLabel>(F, "Label1").setText(QStringLiteral("Macro renamed."));
  F.MItemClick(1);
  EXPECT_EQ(Control<QComboBox>("cbClickType").currentIndex(), 2);
  EXPECT_EQ(Control<QComboBox>("cbClickType").currentText(), "xx:Hold");
  EXPECT_EQ(Control<QComboBox>("cbButton").currentIndex(), -1);
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "xx:Ready");
}

TEST_F(TLanguageMenuTest, PickingTheCurrentLanguageStoresAndTranslatesAgain) {
  UseMarkedTable();
  TFrmMain& F = Create();
  F.MItemClick(1);
  ControlOf<QLabel>(F, "Label1").setText(QStringLiteral("Started"));
  F.MItemClick(1);
  // Two picks of the same language make two writes: the second is not skipped although nothing
  // changes.
  EXPECT_EQ(Fake.UserStore.Writes, 2);
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "xx:Ready");
  EXPECT_EQ(Checks(), (QList<bool>{false, true}));
}

TEST_F(TLanguageMenuTest, AValueThatCannotBeWrittenIsReportedAndNotTranslated) {
  UseMarkedTable();
  TFrmMain& F = Create();
  // The failure is set after Create(), so it is the pick that meets it.
  Fake.UserStore.FailWrite = true;
  F.MItemClick(1);
  EXPECT_EQ(Fake.Dialogs.Errors, QStringList{"Failed to set data for 'CurrentLanguage'"});
  // The language is current, but the window waits for the next pick.
  EXPECT_EQ(CurrentLanguageIndex, 1);
  EXPECT_EQ(CurrentLanguageCode, "xx");
  EXPECT_EQ(Checks(), (QList<bool>{false, true}));
  // The index, the code and the check mark have already moved to "xx" when the write fails, while
  // the captions and the button still show English.
  EXPECT_EQ(Captions(), Expected(QString()));
  EXPECT_EQ(Control<QPushButton>("btnLang").text(), "en");
}

TEST_F(TLanguageMenuTest, AStoreThatCannotBeOpenedIsSilent) {
  UseMarkedTable();
  TFrmMain& F = Create();
  // Unlike a failed write, a store that does not open does not stop the pick: no error is shown,
  // nothing is stored, and the window is translated all the same.
  Fake.UserStore.FailOpen = true;
  F.MItemClick(1);
  EXPECT_TRUE(Fake.Dialogs.Errors.isEmpty());
  EXPECT_TRUE(Fake.UserStore.Values.isEmpty());
  EXPECT_EQ(Captions(), Expected(QStringLiteral("xx:")));
}

TEST_F(TLanguageMenuTest, EmptyTableGivesAnEmptyMenuAndTheCodeOnTheButton) {
  CurrentLanguageCode = QStringLiteral("fr");
  TFrmMain& F = Create();
  EXPECT_TRUE(Items().isEmpty());
  EXPECT_EQ(Control<QPushButton>("btnLang").text(), "fr");
  // Without a table each caption falls back to its key, which is the English text.
  EXPECT_EQ(Captions(), Expected(QString()));
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Ready");
  Control<QPushButton>("btnLang").click();
  QMenu& Menu = Control<QMenu>("PopupMenuLang");
  EXPECT_TRUE(Menu.isVisible());
  // The popup is closed again so that it does not stay open beyond the test.
  Menu.hide();
}

TEST_F(TLanguageMenuTest, ColumnsWithoutNameAndCodeAreNeverOffered) {
  // What a load that stopped part way can leave behind.
  TranslationTable = {{"English", "en", "Start"}, {"Deutsch"}, {}};
  TFrmMain& F = Create();
  ASSERT_EQ(Items().size(), 1);
  EXPECT_EQ(Items()[0]->text(), "English");
  // Column 1 has a name but no code, column 2 is empty, 3 lies past the end and -1 before the
  // start. Each of these picks has to leave the language and the store as they were.
  for (int Tag : {1, 2, 3, -1}) F.MItemClick(Tag);
  EXPECT_EQ(CurrentLanguageIndex, 0);
  EXPECT_EQ(CurrentLanguageCode, "en");
  EXPECT_EQ(Fake.UserStore.Writes, 0);
}

TEST_F(TLanguageMenuTest, MenuPopsUpAtTheButtonsLowerLeftCorner) {
  UseMarkedTable();
  TFrmMain& F = Create();
  // At the top left of the screen there is the most room for the menu below the button.
  F.move(0, 0);
  F.show();
  F.btnLangClick();
  QMenu& Menu = Control<QMenu>("PopupMenuLang");
  const QPushButton& Button = Control<QPushButton>("btnLang");
  ASSERT_TRUE(Menu.isVisible());
  // The point at the button's full height is the first row below it: with a height of 25 and the
  // top at 100, the menu starts at 125.
  const QPoint Corner = Button.mapToGlobal(QPoint(0, Button.height()));
  EXPECT_EQ(Menu.pos().x(), Corner.x());
  // Where it fits below the button it starts at the corner; otherwise the
  // menu is moved up to stay on the screen.
  if (Corner.y() + Menu.height() <= F.screen()->geometry().bottom()) {
    EXPECT_EQ(Menu.pos().y(), Corner.y());
  }
  Menu.hide();
}

TEST_F(TLanguageMenuTest, ShippedFileSwitchesTheWindowToGerman) {
  QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  // The table is loaded before the window is created, so the menu already lists its languages.
  LoadTranslationText(File.readAll());
  TFrmMain& F = Create();
  ASSERT_GE(Items().size(), 2);
  EXPECT_EQ(Items()[1]->text(), "Deutsch");
  Control<QComboBox>("cbClickType").setCurrentIndex(2);
  Items()[1]->trigger();
  EXPECT_EQ(Control<QPushButton>("btnLang").text(), "de");
  EXPECT_EQ(ControlOf<QPushButton>(F, "btnStart").text(), "Starten");
  EXPECT_EQ(Control<QComboBox>("cbClickType").currentText(), "Halten");
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Bereit");
  // Only the start of the line is compared, as the names of the hotkeys follow it.
  EXPECT_TRUE(ControlOf<QLabel>(F, "lblHotkeys")
                  .text()
                  .startsWith(QString::fromUtf8("Tastenk\u00fcrzel \u2014 Start: ")));
  // Every caption has a German text.
  const QStringList English = Expected(QString());
  const QStringList German = Captions();
  // A key without a German text would show in English and be caught here. So would a German text
  // spelled exactly like the English one.
  for (qsizetype I = 0; I < English.size(); ++I)
    EXPECT_NE(German[I], English[I]) << English[I].toStdString();
}

}  // namespace
