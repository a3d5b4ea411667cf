// The option rules, driven as a user drives them: clicks on radio buttons
// and check boxes, picks in the click-type box.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"

namespace {

// Fixture that works the controls through real events, so that the window's own signal handlers do
// the switching. The tests then read the enabled states, which show which rule ran.
class TOptionRulesTest : public TWindowTest {
 protected:
  // A pick of the user: the box changes its index and says "activated".
  void PickClickType(int AIndex) {
    QComboBox* Box = &Control<QComboBox>("cbClickType");
    // Moves one entry per key press, so going from 0 to 2 also picks 1 on the way, and asking for
    // the current index picks nothing. AIndex must be 0 to 2 and the box enabled: a disabled
    // widget ignores keys, and the loop would not end.
    while (Box->currentIndex() != AIndex) {
      const int Key = Box->currentIndex() < AIndex ? Qt::Key_Down : Qt::Key_Up;
      QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier);
      QCoreApplication::sendEvent(Box, &Press);
    }
  }
  void ClickTarget(QRadioButton* ARadio) { ARadio->click(); }
  bool Enabled(QWidget* AWidget) const { return AWidget->isEnabled(); }
  // The controls that the target rule switches together. seJitterMs, seHoldMs and lblHold are
  // missing on purpose: they also depend on their own options, so a single expected value would
  // not fit them. The names serve the failure messages.
  std::vector<std::pair<QWidget*, const char*>> All() const {
    return {{&Control<QGroupBox>("grpInterval"), "grpInterval"},
            {&Control<TSpinEdit>("seHours"), "seHours"},
            {&Control<TSpinEdit>("seMinutes"), "seMinutes"},
            {&Control<TSpinEdit>("seSeconds"), "seSeconds"},
            {&Control<TSpinEdit>("seMillis"), "seMillis"},
            {&Control<QLabel>("lblH"), "lblH"},
            {&Control<QLabel>("lblM"), "lblM"},
            {&Control<QLabel>("lblS"), "lblS"},
            {&Control<QLabel>("lblMS"), "lblMS"},
            {&Control<QCheckBox>("chkJitter"), "chkJitter"},
            {&Control<QGroupBox>("grpClickType"), "grpClickType"},
            {&Control<QComboBox>("cbButton"), "cbButton"},
            {&Control<QComboBox>("cbClickType"), "cbClickType"}};
  }
};

TEST_F(TOptionRulesTest, TargetRulesSetTheWholeState) {
  TFrmMain& F = Create();
  struct TCase {
    const char* Radio;
    bool ClickControls, Coordinates, Macros;
  };
  // The order matters, since all rows run in one window. Starting from the cursor position, the
  // rows make five of the six possible changes between targets, and some targets come up twice
  // after different predecessors. The result must depend on the chosen target alone, not on the
  // one before.
  const std::vector<TCase> Cases{
      {"rbMacros", false, false, true},
      {"rbCoordinates", true, true, false},
      {"rbCurrentCursorPosition", true, false, false},
      {"rbMacros", false, false, true},
      {"rbCurrentCursorPosition", true, false, false},
      {"rbCoordinates", true, true, false},
  };
  for (const TCase& Case : Cases) {
    QRadioButton* Radio = &ControlOf<QRadioButton>(F, Case.Radio);
    SCOPED_TRACE(Radio->objectName().toStdString());
    ClickTarget(Radio);
    // Without the check mark the rest of the row would test the previous target.
    ASSERT_TRUE(Radio->isChecked());
    for (const auto& [Widget, Name] : All()) EXPECT_EQ(Enabled(Widget), Case.ClickControls) << Name;
    // The casts give the list a single element type, which the loop needs because the controls are
    // of different classes.
    for (QWidget* Widget : {static_cast<QWidget*>(&ControlOf<TSpinEdit>(F, "edtCoordX")),
                            static_cast<QWidget*>(&ControlOf<QLabel>(F, "Label3")),
                            static_cast<QWidget*>(&ControlOf<TSpinEdit>(F, "edtCoordY"))})
      EXPECT_EQ(Enabled(Widget), Case.Coordinates) << Widget->objectName().toStdString();
    for (QWidget* Widget : {static_cast<QWidget*>(&ControlOf<QPushButton>(F, "btnCreateMacros")),
                            static_cast<QWidget*>(&Control<QPushButton>("bRemove")),
                            static_cast<QWidget*>(&Control<QPushButton>("bRename")),
                            static_cast<QWidget*>(&Control<QListWidget>("lbMacroses"))})
      EXPECT_EQ(Enabled(Widget), Case.Macros) << Widget->objectName().toStdString();
    // Never touched by a target rule.
    for (QWidget* Widget :
         {static_cast<QWidget*>(&Control<QGroupBox>("grpDelay")),
          static_cast<QWidget*>(&Control<TSpinEdit>("seStartDelaySS")),
          static_cast<QWidget*>(&Control<QGroupBox>("grpClicks")),
          static_cast<QWidget*>(&Control<QRadioButton>("rbRepeatCount")),
          static_cast<QWidget*>(&ControlOf<QGroupBox>(F, "grpSafety")),
          static_cast<QWidget*>(&ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart")),
          static_cast<QWidget*>(&ControlOf<QCheckBox>(F, "chkTopMost")),
          static_cast<QWidget*>(&ControlOf<QPushButton>(F, "btnStart")),
          static_cast<QWidget*>(&Control<QPushButton>("btnLang")),
          static_cast<QWidget*>(&ControlOf<QPushButton>(F, "Button1"))})
      EXPECT_TRUE(Enabled(Widget)) << Widget->objectName().toStdString();
    // Only one target at a time.
    EXPECT_EQ(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked() +
                  ControlOf<QRadioButton>(F, "rbCoordinates").isChecked() +
                  ControlOf<QRadioButton>(F, "rbMacros").isChecked(),
              1);
  }
}

// Back from "Macros:", the jitter and hold-time controls follow their own
// options, not what they were before.
TEST_F(TOptionRulesTest, LeavingMacrosRestoresDependentControlsFromTheirOptions) {
  struct TCase {
    bool Jitter;
    int ClickType;
    bool JitterEdit, HoldEdit;
  };
  // JitterEdit equals Jitter, and HoldEdit is true for type 2, "Hold". In the third row jitter is
  // on with type 0, so the two edits must come back differently, which a rule that enables
  // everything would fail.
  const std::vector<TCase> Cases{{false, 1, false, false},
                                 {true, 2, true, true},
                                 {true, 0, true, false},
                                 {false, 2, false, true}};
  TFrmMain& F = Create();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "jitter " << Case.Jitter << " type " << Case.ClickType);
    // Puts each row on a target that leaves the click controls enabled, which PickClickType needs
    // to move the box.
    ClickTarget(&ControlOf<QRadioButton>(F, "rbCurrentCursorPosition"));
    Control<QCheckBox>("chkJitter").setChecked(Case.Jitter);
    PickClickType(Case.ClickType);
    ClickTarget(&ControlOf<QRadioButton>(F, "rbMacros"));
    // All three are off under "Macros:" whatever the row says, even in the second row, where both
    // options are on.
    EXPECT_FALSE(Control<TSpinEdit>("seJitterMs").isEnabled());
    EXPECT_FALSE(Control<TSpinEdit>("seHoldMs").isEnabled());
    EXPECT_FALSE(Control<QLabel>("lblHold").isEnabled());
    for (QRadioButton* Back : {&ControlOf<QRadioButton>(F, "rbCurrentCursorPosition"),
                               &ControlOf<QRadioButton>(F, "rbCoordinates")}) {
      // On the second pass the target is the cursor position, so "Macros:" has to be chosen again
      // to make the way back a real change. On the first pass it is already chosen and the click
      // changes nothing.
      ClickTarget(&ControlOf<QRadioButton>(F, "rbMacros"));
      ClickTarget(Back);
      EXPECT_EQ(Control<TSpinEdit>("seJitterMs").isEnabled(), Case.JitterEdit);
      EXPECT_EQ(Control<TSpinEdit>("seHoldMs").isEnabled(), Case.HoldEdit);
      EXPECT_EQ(Control<QLabel>("lblHold").isEnabled(), Case.HoldEdit);
    }
  }
}

TEST_F(TOptionRulesTest, HoldTimeFollowsTheUsersPick) {
  Create();
  // Enters type 2 repeatedly and leaves it for both other types. It ends on 2, so that the hold
  // time is enabled when the selection is changed by code below.
  for (int Type : {2, 0, 2, 1, 2}) {
    PickClickType(Type);
    EXPECT_EQ(Control<TSpinEdit>("seHoldMs").isEnabled(), Type == 2) << Type;
    EXPECT_EQ(Control<QLabel>("lblHold").isEnabled(), Type == 2) << Type;
  }
  // A selection made by code runs no rule.
  Control<QComboBox>("cbClickType").setCurrentIndex(0);
  // The index is now 0, yet the edit is still enabled: the rule hangs on the box's "activated"
  // signal, which setCurrentIndex does not send. Code that selects a type must therefore update
  // these controls itself.
  EXPECT_TRUE(Control<TSpinEdit>("seHoldMs").isEnabled());
}

TEST_F(TOptionRulesTest, JitterAndRepeatCountFollowTheirOptions) {
  TFrmMain& F = Create();
  // The box starts unchecked, so the first click turns jitter on and the second turns it off
  // again.
  Control<QCheckBox>("chkJitter").click();
  EXPECT_TRUE(Control<TSpinEdit>("seJitterMs").isEnabled());
  Control<QCheckBox>("chkJitter").click();
  EXPECT_FALSE(Control<TSpinEdit>("seJitterMs").isEnabled());
  // Code that changes the state runs the rule as a click does.
  Control<QCheckBox>("chkJitter").setChecked(true);
  EXPECT_TRUE(Control<TSpinEdit>("seJitterMs").isEnabled());

  // Checking one button of the set unchecks the other, and seRepeat has to follow in both
  // directions, by click and by setChecked.
  Control<QRadioButton>("rbRepeatCount").click();
  EXPECT_TRUE(Control<TSpinEdit>("seRepeat").isEnabled());
  EXPECT_FALSE(Control<QRadioButton>("rbUntilStopped").isChecked());
  Control<QRadioButton>("rbUntilStopped").click();
  EXPECT_FALSE(Control<TSpinEdit>("seRepeat").isEnabled());
  Control<QRadioButton>("rbRepeatCount").setChecked(true);
  EXPECT_TRUE(Control<TSpinEdit>("seRepeat").isEnabled());
  // The repeat set is independent of the target set.
  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
}

// A desktop that stacks every window itself: the check box is not silently
// ignored, the status line says why nothing happened.
TEST_F(TOptionRulesTest, TopMostTheDesktopRefusesIsSaidInTheStatusLine) {
  // The first pass is the counterpart: when the desktop agrees, the status line must stay as it
  // was.
  for (bool Refused : {false, true}) {
    SCOPED_TRACE(Refused);
    Fake.Placement.TopMostFails = Refused;
    TFrmMain& F = Create();
    // Read before the click, so the test does not depend on what the line says at the start.
    const QString Before = ControlOf<QLabel>(F, "Label1").text();
    ControlOf<QCheckBox>(F, "chkTopMost").click();
    EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(),
              Refused ? QString("Always on top is not available: this desktop does not let a "
                                "program keep its window on top.")
                      : Before);
    // Switching it off asks nothing of the user.
    ControlOf<QLabel>(F, "Label1").setText(Before);
    // This click must switch the option off. Had the box unchecked itself after the refusal, the
    // click would check it again and bring the message back, so the check below also shows that
    // the box stays checked.
    ControlOf<QCheckBox>(F, "chkTopMost").click();
    EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), Before);
    Form.reset();
  }
}

TEST_F(TOptionRulesTest, TrayAndTopMostExcludeEachOther) {
  struct TCase {
    bool TopMostFirst;  // which of the two is checked first
    bool ExpectTray, ExpectTopMost, ExpectWindowTopMost;
  };
  // In the first row top-most is checked, then tray: tray stays, and both the top-most box and the
  // window's state are cleared. The second row is the mirror image.
  const std::vector<TCase> Cases{
      {true, true, false, false},  // tray checked last wins
      {false, false, true, true},  // top-most checked last wins
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.TopMostFirst ? "top-most first" : "tray first");
    TFrmMain& F = Create();
    Fake.Placement.Calls.clear();
    if (Case.TopMostFirst) {
      ControlOf<QCheckBox>(F, "chkTopMost").click();
      EXPECT_TRUE(Fake.Placement.TopMost[&F]);
      ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").click();
    } else {
      ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").click();
      ControlOf<QCheckBox>(F, "chkTopMost").click();
    }
    EXPECT_EQ(ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").isChecked(), Case.ExpectTray);
    EXPECT_EQ(ControlOf<QCheckBox>(F, "chkTopMost").isChecked(), Case.ExpectTopMost);
    // Clearing the box is not enough: the window itself must also have been taken off the top,
    // which the fake placement records.
    EXPECT_EQ(Fake.Placement.TopMost[&F], Case.ExpectWindowTopMost);
    Form.reset();
  }
}

TEST_F(TOptionRulesTest, EveryTopMostChangeReachesThePlacement) {
  TFrmMain& F = Create();
  // Drops whatever was recorded while the window was created, so that the list compared below
  // holds just the calls made by this test.
  Fake.Placement.Calls.clear();
  ControlOf<QCheckBox>(F, "chkTopMost").click();
  ControlOf<QCheckBox>(F, "chkTopMost").click();
  ControlOf<QCheckBox>(F, "chkTopMost").setChecked(true);
  ControlOf<QCheckBox>(F, "chkTopMost").setChecked(true);  // no change, no call
  // Four actions give three calls: the two clicks report true and false, the first setChecked
  // reports true, and the second finds the box already checked, where Qt sends no toggled signal.
  const std::vector<std::pair<std::string, bool>> Expected{
      {"topmost", true}, {"topmost", false}, {"topmost", true}};
  EXPECT_EQ(Fake.Placement.Calls, Expected);
  // Unchecking the tray option leaves always-on-top alone.
  ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").setChecked(true);
  // Checking the tray option has just cleared always-on-top. Unchecking it must not bring that
  // back, so both the box and the window's state stay false.
  ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").setChecked(false);
  EXPECT_FALSE(ControlOf<QCheckBox>(F, "chkTopMost").isChecked());
  EXPECT_FALSE(Fake.Placement.TopMost[&F]);
}

}  // namespace
