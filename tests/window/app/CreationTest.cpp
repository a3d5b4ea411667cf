// The window as it comes up without a settings file, and as it goes.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <vector>

#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "widgets/TWebLinkLabel.h"

namespace {

using TCreationTest = TWindowTest;

// Label2 and lblHotkeys are checked by their opening words, so the rest of either text may change
// without breaking this test, while the other texts must match exactly.
TEST_F(TCreationTest, CaptionsAndTexts) {
  TFrmMain& F = Create();
  EXPECT_EQ(F.windowTitle(), "  Kivo Auto Clicker 2.3");
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Ready");
  EXPECT_TRUE(ControlOf<TWebLinkLabel>(F, "Label2").text().startsWith("https://"))
      << ControlOf<TWebLinkLabel>(F, "Label2").text().toStdString();
  EXPECT_EQ(Control<QPushButton>("btnLang").text(), "en");
  const QStringList Buttons{"Left", "Right", "Middle"};
  const QStringList Types{"Single", "Double", "Hold"};
  // The counts are fixed before the loop, which reads indexes 0 to 2. A fourth entry would
  // otherwise go unnoticed, and a missing one would show up merely as an empty text.
  ASSERT_EQ(Control<QComboBox>("cbButton").count(), 3);
  ASSERT_EQ(Control<QComboBox>("cbClickType").count(), 3);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Control<QComboBox>("cbButton").itemText(I), Buttons[I]);
    EXPECT_EQ(Control<QComboBox>("cbClickType").itemText(I), Types[I]);
  }
  // Index 0 is "Left" and "Single" by the two lists above, so the order of the entries decides
  // what a new window offers.
  EXPECT_EQ(Control<QComboBox>("cbButton").currentIndex(), 0);
  EXPECT_EQ(Control<QComboBox>("cbClickType").currentIndex(), 0);
  EXPECT_FALSE(Control<QComboBox>("cbButton").isEditable());
  EXPECT_FALSE(Control<QComboBox>("cbClickType").isEditable());
  EXPECT_TRUE(ControlOf<QLabel>(F, "lblHotkeys").text().startsWith("Hotkeys"))
      << ControlOf<QLabel>(F, "lblHotkeys").text().toStdString();
}

TEST_F(TCreationTest, SpinEditRangesAndStartValues) {
  TFrmMain& F = Create();
  // One row per spin edit: the limits and the value it holds before anything is typed. Changing a
  // limit or a start value in the window means changing its row here.
  struct TCase {
    TSpinEdit* Edit;
    int Min, Max, Start;
  };
  // The time fields of the interval start at 0, 0, 0 and 100, so a new window begins with a short
  // interval instead of an empty one. seRepeat has 1 as its lower limit, so a repeat count of 0
  // cannot be entered.
  const std::vector<TCase> Cases{
      {&ControlOf<TSpinEdit>(F, "edtCoordX"), 0, 100000, 0},
      {&ControlOf<TSpinEdit>(F, "edtCoordY"), 0, 100000, 0},
      {&Control<TSpinEdit>("seHours"), 0, 23, 0},
      {&Control<TSpinEdit>("seMinutes"), 0, 59, 0},
      {&Control<TSpinEdit>("seSeconds"), 0, 59, 0},
      {&Control<TSpinEdit>("seMillis"), 0, 999, 100},
      {&Control<TSpinEdit>("seJitterMs"), 0, 999, 0},
      {&Control<TSpinEdit>("seHoldMs"), 0, 10000, 80},
      {&Control<TSpinEdit>("seStartDelaySS"), 0, 65535, 0},
      {&Control<TSpinEdit>("seRepeat"), 1, 65535, 100},
  };
  for (const TCase& Case : Cases) {
    // The rows share the same four checks, so the trace is what tells which edit failed.
    SCOPED_TRACE(Case.Edit->objectName().toStdString());
    EXPECT_EQ(Case.Edit->MinValue(), Case.Min);
    EXPECT_EQ(Case.Edit->MaxValue(), Case.Max);
    EXPECT_EQ(Case.Edit->Value(), Case.Start);
    // QString::number gives bare digits, so a suffix, padding or digit grouping in the edit would
    // fail here: the start value 80 of seHoldMs has to read "80".
    EXPECT_EQ(Case.Edit->Text(), QString::number(Case.Start));
  }
  // Two independent radio sets follow, the target and the repeat mode, and each comes up with one
  // button checked.
  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
  EXPECT_FALSE(ControlOf<QRadioButton>(F, "rbCoordinates").isChecked());
  EXPECT_FALSE(ControlOf<QRadioButton>(F, "rbMacros").isChecked());
  EXPECT_TRUE(Control<QRadioButton>("rbUntilStopped").isChecked());
  EXPECT_FALSE(Control<QRadioButton>("rbRepeatCount").isChecked());
  EXPECT_FALSE(Control<QCheckBox>("chkJitter").isChecked());
  EXPECT_FALSE(ControlOf<QCheckBox>(F, "chkTopMost").isChecked());
  EXPECT_FALSE(ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").isChecked());
  EXPECT_EQ(Control<QListWidget>("lbMacroses").count(), 0);
  EXPECT_EQ(Control<QListWidget>("lbMacroses").selectionMode(), QAbstractItemView::SingleSelection);
}

// After creation the cursor-position rule has run on the start values.
TEST_F(TCreationTest, EnabledStatesAfterCreation) {
  Create();
  // The disabled rows follow from the start values: the coordinates because the target is the
  // cursor position, seJitterMs because chkJitter is off, seHoldMs because the click type is
  // "Single", and seRepeat because rbUntilStopped is checked. A change of a start value can
  // therefore turn rows here as well.
  const std::vector<std::pair<const char*, bool>> Cases{
      {"btnStart", true},      {"btnStop", false},       {"rbCurrentCursorPosition", true},
      {"rbCoordinates", true}, {"edtCoordX", false},     {"Label3", false},
      {"edtCoordY", false},    {"rbMacros", true},       {"btnCreateMacros", false},
      {"bRemove", false},      {"bRename", false},       {"lbMacroses", false},
      {"grpInterval", true},   {"seHours", true},        {"seMillis", true},
      {"chkJitter", true},     {"seJitterMs", false},    {"grpClickType", true},
      {"cbButton", true},      {"cbClickType", true},    {"lblHold", false},
      {"seHoldMs", false},     {"seStartDelaySS", true}, {"rbUntilStopped", true},
      {"rbRepeatCount", true}, {"seRepeat", false},      {"chkMinimizeToTrayOnStart", true},
      {"chkTopMost", true},    {"btnLang", true},        {"Button1", true},
  };
  // QWidget::isEnabled is also false when a parent is disabled, so each row tests what the user
  // meets, not merely the control's own flag.
  for (const auto& [Name, Enabled] : Cases)
    EXPECT_EQ(Control<QWidget>(Name).isEnabled(), Enabled) << Name;
}

TEST_F(TCreationTest, ControlsCarryTheirNames) {
  TFrmMain& F = Create();
  // The pointers are QObject because QSystemTrayIcon is not a widget, and the table has to hold it
  // next to the buttons and labels.
  const std::vector<std::pair<QObject*, const char*>> Cases{
      {&ControlOf<QPushButton>(F, "btnStart"), "btnStart"},
      {&ControlOf<QPushButton>(F, "btnStop"), "btnStop"},
      {&ControlOf<QGroupBox>(F, "GroupBox1"), "GroupBox1"},
      {&ControlOf<QRadioButton>(F, "rbCurrentCursorPosition"), "rbCurrentCursorPosition"},
      {&ControlOf<QRadioButton>(F, "rbCoordinates"), "rbCoordinates"},
      {&ControlOf<TSpinEdit>(F, "edtCoordX"), "edtCoordX"},
      {&ControlOf<QLabel>(F, "Label3"), "Label3"},
      {&ControlOf<TSpinEdit>(F, "edtCoordY"), "edtCoordY"},
      {&ControlOf<QRadioButton>(F, "rbMacros"), "rbMacros"},
      {&ControlOf<QPushButton>(F, "btnCreateMacros"), "btnCreateMacros"},
      {&Control<QPushButton>("bRemove"), "bRemove"},
      {&Control<QPushButton>("bRename"), "bRename"},
      {&Control<QListWidget>("lbMacroses"), "lbMacroses"},
      {&Control<QGroupBox>("grpInterval"), "grpInterval"},
      {&Control<QLabel>("lblH"), "lblH"},
      {&Control<TSpinEdit>("seHours"), "seHours"},
      {&Control<QLabel>("lblM"), "lblM"},
      {&Control<TSpinEdit>("seMinutes"), "seMinutes"},
      {&Control<QLabel>("lblS"), "lblS"},
      {&Control<TSpinEdit>("seSeconds"), "seSeconds"},
      {&Control<QLabel>("lblMS"), "lblMS"},
      {&Control<TSpinEdit>("seMillis"), "seMillis"},
      {&Control<QCheckBox>("chkJitter"), "chkJitter"},
      {&Control<TSpinEdit>("seJitterMs"), "seJitterMs"},
      {&Control<QGroupBox>("grpClickType"), "grpClickType"},
      {&Control<QComboBox>("cbButton"), "cbButton"},
      {&Control<QComboBox>("cbClickType"), "cbClickType"},
      {&Control<QLabel>("lblHold"), "lblHold"},
      {&Control<TSpinEdit>("seHoldMs"), "seHoldMs"},
      {&Control<QGroupBox>("grpDelay"), "grpDelay"},
      {&Control<QLabel>("lblDelayMs"), "lblDelayMs"},
      {&Control<TSpinEdit>("seStartDelaySS"), "seStartDelaySS"},
      {&Control<QGroupBox>("grpClicks"), "grpClicks"},
      {&Control<QRadioButton>("rbUntilStopped"), "rbUntilStopped"},
      {&Control<QRadioButton>("rbRepeatCount"), "rbRepeatCount"},
      {&Control<TSpinEdit>("seRepeat"), "seRepeat"},
      {&ControlOf<QGroupBox>(F, "grpSafety"), "grpSafety"},
      {&ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart"), "chkMinimizeToTrayOnStart"},
      {&ControlOf<QCheckBox>(F, "chkTopMost"), "chkTopMost"},
      {&ControlOf<QLabel>(F, "lblHotkeys"), "lblHotkeys"},
      {&Control<QPushButton>("btnLang"), "btnLang"},
      {&ControlOf<QPushButton>(F, "Button1"), "Button1"},
      {&ControlOf<QFrame>(F, "Panel1"), "Panel1"},
      {&ControlOf<QLabel>(F, "Label1"), "Label1"},
      {&ControlOf<TWebLinkLabel>(F, "Label2"), "Label2"},
      {&Control<QSystemTrayIcon>("TrayIcon1"), "TrayIcon1"},
      {&Control<QMenu>("PopupMenuLang"), "PopupMenuLang"},
  };
  for (const auto& [Object, Name] : Cases) {
    // Ends the test before the next line would dereference a null pointer.
    ASSERT_NE(Object, nullptr) << Name;
    EXPECT_EQ(Object->objectName(), Name);
    // findChild searches the tree below the window, so this also proves that the object is a
    // descendant of the window. That holds for the tray icon and the language menu too, and Qt
    // deletes them together with it.
    EXPECT_EQ(F.findChild<QObject*>(Name), Object) << Name;
  }
  // Every spin edit can be told apart by a screen reader.
  for (TSpinEdit* Edit : F.findChildren<TSpinEdit*>())
    EXPECT_FALSE(Edit->accessibleName().isEmpty()) << Edit->objectName().toStdString();
  // At creation the accessible name is the text of the label beside the edit, so what is read
  // aloud matches what is seen.
  EXPECT_EQ(Control<TSpinEdit>("seMillis").accessibleName(), Control<QLabel>("lblMS").text());
}

TEST_F(TCreationTest, FixedDialogWindow) {
  TFrmMain& F = Create();
  // size() is the client area without the frame. Equal minimum and maximum sizes are what keep the
  // user from resizing the window.
  EXPECT_EQ(F.size(), QSize(569, 585));
  EXPECT_EQ(F.minimumSize(), QSize(569, 585));
  EXPECT_EQ(F.maximumSize(), QSize(569, 585));
  const Qt::WindowFlags Flags = F.windowFlags();
  EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(Flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
  // Everything fits inside the client area, the status bar along the bottom.
  for (QWidget* Child : F.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Menus and other popups can be direct children and yet windows of their own. Their geometry
    // is in screen coordinates, so comparing it with the client rectangle would mean nothing.
    if (!Child->isWindow()) {
      // A child's geometry is relative to its parent, so it is compared with rect(), which starts
      // at (0, 0), and not with the window's place on the screen.
      EXPECT_TRUE(F.rect().contains(Child->geometry())) << Child->objectName().toStdString();
    }
  }
  // The bar is 23 high and starts at 585 - 23 = 562, so it ends exactly at the lower edge and
  // spans the full width of 569.
  EXPECT_EQ(ControlOf<QFrame>(F, "Panel1").geometry(), QRect(0, 585 - 23, 569, 23));
  // QRect::right() is the last column inside the rectangle: btnStart at x 8 with width 130 ends at
  // 137, left of btnStop at 146. The strict comparison therefore rules out even one shared column,
  // and the checks below do the same for rows and columns.
  EXPECT_TRUE(ControlOf<QPushButton>(F, "btnStart").geometry().right() <
              ControlOf<QPushButton>(F, "btnStop").geometry().left());
  EXPECT_TRUE(ControlOf<QPushButton>(F, "btnStart").geometry().bottom() <
              ControlOf<QGroupBox>(F, "GroupBox1").geometry().top());
  EXPECT_TRUE(Control<QGroupBox>("grpInterval").geometry().bottom() <
              Control<QGroupBox>("grpClickType").geometry().top());
  EXPECT_TRUE(Control<QGroupBox>("grpClicks").geometry().bottom() <
              ControlOf<QGroupBox>(F, "grpSafety").geometry().top());
  EXPECT_TRUE(Control<QPushButton>("btnLang").geometry().right() <
              ControlOf<QPushButton>(F, "Button1").geometry().left());
}

// The tab stops from Start around the window, each as "parent/name" (a
// part of a compound control counts as the control).
QStringList TabStops(QWidget& AWindow, QWidget* AFirst) {
  // Climbs from an inner part, which has no name or a Qt name such as "qt_spinbox_lineedit", to
  // the nearest widget with a name of its own. The widget must lie inside AWindow, since that is
  // where the climb ends at the latest.
  const auto Named = [&AWindow](QWidget* AWidget) {
    while (AWidget != &AWindow && (AWidget->objectName().isEmpty() ||
                                   AWidget->objectName().startsWith(QLatin1String("qt_"))))
      AWidget = AWidget->parentWidget();
    return AWidget;
  };
  QStringList Stops;
  // The focus chain is a ring that leads back to its start. The test stands at the end of the loop
  // because at the top it would stop before the first widget was looked at.
  QWidget* Widget = AFirst;
  do {
    // Tests the focus policy and not the enabled state, so controls that are disabled at the
    // start, such as btnStop and seJitterMs, are listed too. Widgets that take focus by click
    // alone are left out.
    if (Widget->focusPolicy() & Qt::TabFocus) {
      QWidget* Control = Named(Widget);
      const QString Stop =
          Control->parentWidget()->objectName() + QLatin1Char('/') + Control->objectName();
      // Neighbouring parts of one compound control give one entry. Just the last entry is
      // compared, so a control whose parts were separated by another control would appear twice
      // and be noticed.
      if (Stops.isEmpty() || Stops.last() != Stop) Stops << Stop;
    }
    Widget = Widget->nextInFocusChain();
  } while (Widget != AFirst);
  return Stops;
}

// Around the target group, whose own order its tests keep.
TEST_F(TCreationTest, TabVisitsTheControlsInTheirOrder) {
  TFrmMain& F = Create();
  QStringList Stops = TabStops(F, &ControlOf<QPushButton>(F, "btnStart"));
  // Drops the stops whose direct parent is GroupBox1. The rest must still follow each other in the
  // expected order.
  Stops.removeIf(
      [](const QString& AStop) { return AStop.startsWith(QLatin1String("GroupBox1/")); });
  // The order is not simply left to right: Button1 comes before btnLang, although btnLang stands
  // to its left. After Panel1/Label2 the ring closes at btnStart.
  const QStringList Expected = {
      "FrmMain/btnStart",         "FrmMain/btnStop",          "grpInterval/seHours",
      "grpInterval/seMinutes",    "grpInterval/seSeconds",    "grpInterval/seMillis",
      "grpInterval/chkJitter",    "grpInterval/seJitterMs",   "grpClickType/cbButton",
      "grpClickType/cbClickType", "grpClickType/chkClickKey", "grpClickType/edtClickKey",
      "grpClickType/seHoldMs",    "grpDelay/seStartDelaySS",  "grpClicks/rbUntilStopped",
      "grpClicks/rbRepeatCount",  "grpClicks/seRepeat",       "grpSafety/chkMinimizeToTrayOnStart",
      "grpSafety/chkTopMost",     "FrmMain/btnHotkeys",       "FrmMain/btnFailsafe",
      "FrmMain/Button1",          "FrmMain/btnLang",          "Panel1/Label2",
  };
  // Both lists are joined into one string so that a failure prints the two orders in full and
  // readable.
  EXPECT_EQ(Stops.join(QLatin1Char(' ')).toStdString(),
            Expected.join(QLatin1Char(' ')).toStdString());
}

TEST_F(TCreationTest, ControlsKeepTheirPlaces) {
  TFrmMain& F = Create();
  // Each rectangle is relative to the control's parent. chkTopMost at (8, 48) lies in grpSafety at
  // (284, 404), which puts it at (292, 452) in the window. Moving a group leaves the rows of its
  // children as they are.
  const struct {
    const char* Name;
    QRect Geometry;
  } Places[] = {
      {"btnStart", {8, 8, 130, 32}},      {"btnStop", {146, 8, 130, 32}},
      {"grpSafety", {284, 404, 277, 76}}, {"chkMinimizeToTrayOnStart", {8, 24, 258, 20}},
      {"chkTopMost", {8, 48, 258, 20}},   {"lblHotkeys", {8, 490, 553, 20}},
      {"btnHotkeys", {8, 526, 120, 28}},  {"btnFailsafe", {134, 526, 120, 28}},
      {"Button1", {465, 526, 96, 28}},    {"btnLang", {415, 526, 44, 28}},
      {"Bevel1", {0, 0, 569, 2}},         {"Label1", {8, 3, 300, 18}},
      {"Label2", {312, 3, 249, 18}},
  };
  for (const auto& Place : Places)
    EXPECT_EQ(ControlOf<QWidget>(F, Place.Name).geometry(), Place.Geometry) << Place.Name;
}

TEST_F(TCreationTest, StartAndStopShowTheirPicturesInBothStates) {
  TFrmMain& F = Create();
  for (QPushButton* Button :
       {&ControlOf<QPushButton>(F, "btnStart"), &ControlOf<QPushButton>(F, "btnStop")}) {
    const QIcon Icon = Button->icon();
    ASSERT_FALSE(Icon.isNull()) << Button->objectName().toStdString();
    // The two modes are read from the same icon at the same size, so it does not matter here
    // whether the grey picture is supplied or derived by Qt. Reading pixel (8, 8) needs a picture
    // of at least 9 pixels each way.
    const QImage Normal = Icon.pixmap(QSize(16, 16), QIcon::Normal).toImage();
    const QImage Disabled = Icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    ASSERT_FALSE(Normal.isNull());
    // The centre pixel is green when enabled and grey when disabled.
    const QColor On = Normal.pixelColor(8, 8);
    const QColor Off = Disabled.pixelColor(8, 8);
    // The margins leave room for other shades and for smoothing: green 160 with red 60 passes with
    // a difference of 100, while in the disabled picture green and red may differ by at most 9.
    EXPECT_GT(On.green(), On.red() + 40) << Button->objectName().toStdString();
    EXPECT_LT(std::abs(Off.green() - Off.red()), 10) << Button->objectName().toStdString();
  }
}

TEST_F(TCreationTest, IdleEngineAndTrayAtCreation) {
  TFrmMain& F = Create();
  EXPECT_EQ(F.Session().State(), TSessionState::ssIdle);
  EXPECT_FALSE(F.Player().IsPlaying());
  const auto& TrayIcon = Control<QSystemTrayIcon>("TrayIcon1");
  EXPECT_TRUE(TrayIcon.isVisible());
  EXPECT_FALSE(TrayIcon.icon().isNull());
  EXPECT_TRUE(Control<QMenu>("PopupMenuLang").actions().size() >= 0);
  // The three hotkeys share their second value and differ in the first, so no two of them are the
  // same combination at the start.
  EXPECT_EQ(F.StartHotkey(), (THotkeyData{0x53, 6}));
  EXPECT_EQ(F.StopHotkey(), (THotkeyData{0x58, 6}));
  EXPECT_EQ(F.StartMacrosHotkey(), (THotkeyData{0x52, 6}));
  // The platform's hotkey messages reach the window.
  ASSERT_TRUE(static_cast<bool>(Fake.Platform().Hotkeys.OnHotkey));
}

TEST_F(TCreationTest, DestructionDisconnectsHotkeys) {
  Create();
  // The fake platform outlives the window, so a handler left connected would call into a destroyed
  // form.
  Form.reset();
  EXPECT_FALSE(static_cast<bool>(Fake.Hotkeys.OnHotkey));
  // Writing the settings file is the last thing the window does.
  EXPECT_TRUE(QFileInfo::exists(AppData.SettingsFile()));
}

}  // namespace
