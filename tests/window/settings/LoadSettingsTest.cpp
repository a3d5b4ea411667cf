// Loading settings.ini into the window: values, clamping, defaults and the
// option rules that loading runs.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "support/SettingsFixture.h"
#include "macros/RecordedMacro.h"
#include "support/Controls.h"
#include "widgets/TSpinEdit.h"

namespace {

// Creates the window on a given settings file, or on none, and checks what its controls, hotkeys
// and window placement show afterwards. Several tests then destroy the window and read the file
// back, which shows what a loaded value turns into when saved. Tables cover the number fields and
// the enabled state of dependent controls, and the last fixture adds macro files to check the
// selected row.
TEST_F(TSettingsTest, FirstStartWithoutFileKeepsStartValues) {
  TFrmMain& F = Create();
  EXPECT_TRUE(QDir(AppData.DataFolder()).exists());  // made on the way to the file
  EXPECT_FALSE(QFileInfo::exists(AppData.SettingsFile()));

  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
  EXPECT_FALSE(ControlOf<TSpinEdit>(F, "edtCoordX").isEnabled());
  EXPECT_FALSE(Control<QListWidget>("lbMacroses").isEnabled());
  EXPECT_EQ(Control<TSpinEdit>("seMillis").Value(), 100);
  EXPECT_FALSE(Control<QCheckBox>("chkJitter").isChecked());
  EXPECT_FALSE(Control<TSpinEdit>("seJitterMs").isEnabled());
  EXPECT_TRUE(Control<QRadioButton>("rbUntilStopped").isChecked());
  EXPECT_EQ(Control<TSpinEdit>("seRepeat").Value(), 100);
  EXPECT_FALSE(Control<TSpinEdit>("seRepeat").isEnabled());
  EXPECT_EQ(Control<QComboBox>("cbButton").currentIndex(), 0);
  EXPECT_EQ(Control<QComboBox>("cbClickType").currentIndex(), 0);
  EXPECT_EQ(Control<TSpinEdit>("seHoldMs").Value(), 80);
  EXPECT_FALSE(Control<TSpinEdit>("seHoldMs").isEnabled());
  EXPECT_EQ(Control<TSpinEdit>("seStartDelaySS").Value(), 0);
  // The first number is the key, 0x53, 0x58 and 0x52 being the letters S, X and R; the second
  // holds the modifiers, 6 for Shift+Ctrl.
  EXPECT_EQ(F.StartHotkey(), (THotkeyData{0x53, 6}));
  EXPECT_EQ(F.StopHotkey(), (THotkeyData{0x58, 6}));
  EXPECT_EQ(F.StartMacrosHotkey(), (THotkeyData{0x52, 6}));

  // Compares the whole file, so a new setting or a changed default has to be entered in
  // StartSettings too.
  EXPECT_EQ(DestroyAndRead().toStdString(), StartSettings);
}

// A section missing from the file must leave its settings at their start values, so only the stop
// hotkey changes here.
TEST_F(TSettingsTest, FileWithOnlyStopHotkey) {
  TFrmMain& F = CreateWith("[HotkeyStop]\nvk=65\nmod=1\n");
  EXPECT_EQ(F.StopHotkey(), (THotkeyData{65, 1}));
  EXPECT_EQ(F.StartHotkey(), (THotkeyData{0x53, 6}));
  EXPECT_EQ(F.StartMacrosHotkey(), (THotkeyData{0x52, 6}));
  // Registered again with the loaded value, and shown.
  ASSERT_TRUE(Fake.Hotkeys.Registered.count(StopHotkeyId));
  EXPECT_EQ(Fake.Hotkeys.Registered.at(StopHotkeyId), (TKeyCombination{TKey::keyA, kmAlt}));
  EXPECT_EQ(Fake.Hotkeys.Registered.at(StartHotkeyId).Key, TKey::keyS);
  EXPECT_TRUE(ControlOf<QLabel>(F, "lblHotkeys").text().endsWith("Stop: Alt+A"))
      << ControlOf<QLabel>(F, "lblHotkeys").text().toStdString();

  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
  EXPECT_EQ(Control<TSpinEdit>("seMillis").Value(), 100);
  EXPECT_TRUE(Control<QRadioButton>("rbUntilStopped").isChecked());
  EXPECT_EQ(Control<TSpinEdit>("seRepeat").Value(), 100);
  EXPECT_EQ(Control<TSpinEdit>("seHoldMs").Value(), 80);
  EXPECT_EQ(Control<QComboBox>("cbButton").currentIndex(), 0);
}

// A value in the file and what the spin edit shows after loading.
struct TSpinCase {
  const char* Name;
  const char* File;
  const char* Edit;  // its object name
  int Expected;
};

// A number outside the range is moved to the nearest limit, so 5000 ms becomes 999. Text that is
// no number, an empty value and a number too large for an int leave the start value, so the count
// 99999999999 gives 100 and not the upper limit. Hexadecimal is read too: 0x1F is 31. Section and
// key names ignore case and surrounding spaces.
const TSpinCase SpinCases[] = {
    {"MillisAboveRange", "[Interval]\nms=5000\n", "seMillis", 999},
    {"CountBelowRange", "[Repeat]\ncount=0\n", "seRepeat", 1},
    {"HoursNegative", "[Interval]\nh=-3\n", "seHours", 0},
    {"MillisHex", "[Interval]\nms=0x1F\n", "seMillis", 31},
    {"MillisNotANumber", "[Interval]\nms=fast\n", "seMillis", 100},
    {"MillisEmpty", "[Interval]\nms=\n", "seMillis", 100},
    {"HoldAboveRange", "[Click]\nholdMs=20000\n", "seHoldMs", 10000},
    {"DelayAboveRange", "[Delay]\nstartDelayS=70000\n", "seStartDelaySS", 65535},
    {"CoordNegative", "[Coords]\nx=-5\n", "edtCoordX", 0},
    {"CoordAboveRange", "[Coords]\ny=100001\n", "edtCoordY", 100000},
    {"JitterAboveRange", "[Interval]\njitterMs=1000\n", "seJitterMs", 999},
    {"IntMinClamped", "[Interval]\ns=-2147483648\n", "seSeconds", 0},
    {"OutOfIntIsNoNumber", "[Repeat]\ncount=99999999999\n", "seRepeat", 100},
    {"NamesIgnoreCase", "[INTERVAL]\n MS = 250 \n", "seMillis", 250},
};

class TLoadSpinTest : public TSettingsTest, public testing::WithParamInterface<TSpinCase> {};

TEST_P(TLoadSpinTest, ClampsIntoRange) {
  CreateWith(GetParam().File);
  // Some of these edits are disabled after loading, such as the coordinates while the cursor is
  // the target, but they must hold the loaded value all the same.
  EXPECT_EQ(Control<TSpinEdit>(GetParam().Edit).Value(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TLoadSpinTest, testing::ValuesIn(SpinCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// The count is loaded even though the mode that uses it is off, so it is there when the user
// switches over.
TEST_F(TSettingsTest, UntilStoppedAbsentKeepsCountDisabled) {
  CreateWith("[Repeat]\ncount=5\n");
  EXPECT_TRUE(Control<QRadioButton>("rbUntilStopped").isChecked());
  EXPECT_FALSE(Control<QRadioButton>("rbRepeatCount").isChecked());
  EXPECT_FALSE(Control<TSpinEdit>("seRepeat").isEnabled());
  EXPECT_EQ(Control<TSpinEdit>("seRepeat").Value(), 5);
}

TEST_F(TSettingsTest, UntilStoppedFalseSelectsRepeatCount) {
  CreateWith("[Repeat]\nuntilStopped=0\ncount=5\n");
  EXPECT_FALSE(Control<QRadioButton>("rbUntilStopped").isChecked());
  EXPECT_TRUE(Control<QRadioButton>("rbRepeatCount").isChecked());
  EXPECT_TRUE(Control<TSpinEdit>("seRepeat").isEnabled());
}

// Unlike the number fields, a list index is not moved into range: both 3 and -2 end as -1, nothing
// chosen. With no click type the hold time is disabled, and -1 is what gets saved.
TEST_F(TSettingsTest, ComboIndexOutsideListSelectsNothing) {
  CreateWith("[Click]\nbutton=3\ntype=-2\n");
  EXPECT_EQ(Control<QComboBox>("cbButton").currentIndex(), -1);
  EXPECT_EQ(Control<QComboBox>("cbClickType").currentIndex(), -1);
  EXPECT_FALSE(Control<TSpinEdit>("seHoldMs").isEnabled());
  const std::string Saved = DestroyAndRead().toStdString();
  EXPECT_NE(Saved.find("[Click]\nbutton=-1\ntype=-1\nholdMs=80\n"), std::string::npos) << Saved;
}

TEST_F(TSettingsTest, ModeOutsideRangeKeepsCursorTarget) {
  TFrmMain& F = CreateWith("[Target]\nmode=7\n");
  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
  EXPECT_FALSE(ControlOf<TSpinEdit>(F, "edtCoordX").isEnabled());
  EXPECT_FALSE(ControlOf<QPushButton>(F, "btnCreateMacros").isEnabled());
  // The unknown mode doesn't survive: the file is written with the mode really in use.
  EXPECT_NE(DestroyAndRead().indexOf("[Target]\nmode=0\n"), -1);
}

// The two options exclude each other, and minimizing wins when the file sets both. The placement
// must have been told so as well, not just the check box.
TEST_F(TSettingsTest, TopMostAndMinimizeBothSet) {
  TFrmMain& F = CreateWith("[UI]\ntopMost=1\nminimizeOnStart=1\n");
  EXPECT_TRUE(ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").isChecked());
  EXPECT_FALSE(ControlOf<QCheckBox>(F, "chkTopMost").isChecked());
  ASSERT_TRUE(Fake.Placement.TopMost.count(&F));
  EXPECT_FALSE(Fake.Placement.TopMost.at(&F));
}

// Booleans are read as numbers, so -1 and 0x10, which is 16, both count as set.
TEST_F(TSettingsTest, BooleanAnyNonZeroIsTrue) {
  TFrmMain& F = CreateWith("[Interval]\njitterEnabled=-1\n[UI]\ntopMost=0x10\n");
  EXPECT_TRUE(Control<QCheckBox>("chkJitter").isChecked());
  EXPECT_TRUE(ControlOf<QCheckBox>(F, "chkTopMost").isChecked());
  EXPECT_TRUE(Fake.Placement.TopMost.at(&F));
}

// The rules run while loading, and the target rule last, decide what is
// enabled.
struct TRulesCase {
  const char* Name;
  const char* File;
  // The expected enabled states. Interval also stands for the click type, HoldMs for its label,
  // and Macros for both the list and the create button.
  bool JitterMs, HoldMs, Coords, Interval, Macros;
};

// The last row switches on jitter and a held click, which would enable both edits, but the macro
// target has to disable them again. That only works if the target rule runs after the other two.
const TRulesCase RulesCases[] = {
    {"CursorJitterHold", "[Target]\nmode=0\n[Interval]\njitterEnabled=1\n[Click]\ntype=2\n", true,
     true, false, true, false},
    {"CoordinatesDouble", "[Target]\nmode=1\n[Interval]\njitterEnabled=0\n[Click]\ntype=1\n", false,
     false, true, true, false},
    {"MacrosOverridesJitterAndHold",
     "[Target]\nmode=2\n[Interval]\njitterEnabled=1\n[Click]\ntype=2\n", false, false, false, false,
     true},
};

class TLoadRulesTest : public TSettingsTest, public testing::WithParamInterface<TRulesCase> {};

TEST_P(TLoadRulesTest, EnabledStateFollowsLoadedOptions) {
  const TRulesCase& Case = GetParam();
  TFrmMain& F = CreateWith(Case.File);
  EXPECT_EQ(Control<TSpinEdit>("seJitterMs").isEnabled(), Case.JitterMs);
  EXPECT_EQ(Control<TSpinEdit>("seHoldMs").isEnabled(), Case.HoldMs);
  EXPECT_EQ(Control<QLabel>("lblHold").isEnabled(), Case.HoldMs);
  EXPECT_EQ(ControlOf<TSpinEdit>(F, "edtCoordX").isEnabled(), Case.Coords);
  EXPECT_EQ(ControlOf<TSpinEdit>(F, "edtCoordY").isEnabled(), Case.Coords);
  EXPECT_EQ(Control<TSpinEdit>("seMillis").isEnabled(), Case.Interval);
  EXPECT_EQ(Control<QComboBox>("cbClickType").isEnabled(), Case.Interval);
  EXPECT_EQ(ControlOf<QPushButton>(F, "btnCreateMacros").isEnabled(), Case.Macros);
  EXPECT_EQ(Control<QListWidget>("lbMacroses").isEnabled(), Case.Macros);
  // The expected mode is derived from the row: macros give 2, coordinates 1 and the cursor 0.
  EXPECT_EQ(F.GetTargetMode(), Case.Macros ? 2 : Case.Coords ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TLoadRulesTest, testing::ValuesIn(RulesCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

class TLoadMacroSelectionTest : public TSettingsTest {
 protected:
  // Writes the files m0, m1 and so on, with one move event each. Has to be called before the
  // window is created, since the tests expect the list to be filled and the selection restored by
  // then.
  void AddMacros(int ACount) {
    // No window has run yet to make the folder, so it is created here with its parents.
    QDir().mkpath(AppData.MacrosFolder());
    for (int I = 0; I < ACount; ++I) {
      TRecordedMacro Macro;
      Macro.SetName(QString("Macro %1").arg(I));
      Macro.Events().push_back(TMacroMouseEvent{0, mekMove, 10, 20, -1});
      Macro.SaveToFile(AppData.MacrosFolder() + QString("/m%1.kivomac").arg(I));
    }
  }
};

// Three macros have the rows 0 to 2, so 5 points to none of them; the first row is chosen, not the
// nearest one.
TEST_F(TLoadMacroSelectionTest, SelectedIndexOutOfRangeFallsBackToFirst) {
  AddMacros(3);
  TFrmMain& F = CreateWith("[Target]\nmode=2\n[Macros]\nselected=5\n");
  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbMacros").isChecked());
  EXPECT_EQ(Control<QListWidget>("lbMacroses").count(), 3);
  EXPECT_EQ(Control<QListWidget>("lbMacroses").currentRow(), 0);
}

// The file sets no target, so the list is disabled, yet the stored row must be selected in it.
TEST_F(TLoadMacroSelectionTest, SelectedIndexIsRestoredAndSaved) {
  AddMacros(3);
  CreateWith("[Macros]\nselected=2\n");
  EXPECT_EQ(Control<QListWidget>("lbMacroses").currentRow(), 2);
  // Replaced where it stands, ahead of the sections added after it.
  EXPECT_TRUE(DestroyAndRead().startsWith("[Macros]\nselected=2\n[Target]\n"));
}

}  // namespace
