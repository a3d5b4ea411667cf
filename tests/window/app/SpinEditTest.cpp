// The spin edit, typed into as a user types.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <vector>

#include "support/Controls.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"

namespace {

// Sends synthetic key and focus events straight to a spin edit, so no shown window or real
// keyboard focus is needed, and compares its text with the value read from it. Each fixture test
// starts from the range 0 to 999 and the value 100. Typing and leaving are kept as separate steps,
// because typed text stands as it is until the focus-out event, while a value set from code is
// clamped at once. The last test repeats the typing on a field of the main window.
class TSpinEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    FEdit = std::make_unique<TSpinEdit>();
    // The range goes first, since SetValue clamps to the range in force.
    FEdit->SetRange(0, 999);
    FEdit->SetValue(100);
  }
  void Key(int AKey, const QString& AText = QString()) {
    QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QCoreApplication::sendEvent(FEdit.get(), &Press);
    QKeyEvent Release(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
    QCoreApplication::sendEvent(FEdit.get(), &Release);
  }
  void Type(const QString& AText) {
    // A digit gets its own key code, so '7' is sent as Qt::Key_0 + 7; other characters go out as
    // Key_unknown and can be judged only by their text.
    for (QChar Char : AText)
      Key(Char.isDigit() ? Qt::Key_0 + Char.digitValue() : Qt::Key_unknown, Char);
  }
  void ClearField() {
    FEdit->selectAll();
    Key(Qt::Key_Delete);
  }
  void LeaveField() {
    QFocusEvent Out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(FEdit.get(), &Out);
  }
  std::unique_ptr<TSpinEdit> FEdit;  // made in SetUp, once the application exists
};

TEST_F(TSpinEditTest, TypedValueOutOfRangeIsClampedWhenTheFieldIsLeft) {
  ClearField();
  Type("5000");
  EXPECT_EQ(FEdit->Text(), "5000");
  EXPECT_EQ(FEdit->Value(), 5000);  // read as typed while the field has it
  LeaveField();
  EXPECT_EQ(FEdit->Text(), "999");
  EXPECT_EQ(FEdit->Value(), 999);
}

TEST_F(TSpinEditTest, TextThatIsNoNumberReadsAsTheMinimum) {
  TSpinEdit Repeat;
  // A minimum of 1 tells "reads as the minimum" apart from a plain zero.
  Repeat.SetRange(1, 65535);
  struct TCase {
    const char* Text;
    int Value;
  };
  // Readable numbers are not clamped here: -3 and 70000 come back although they lie outside 1 to
  // 65535. 99999999999 does not fit an int and so counts as no number.
  const std::vector<TCase> Cases{{"", 1},     {"-", 1},        {"1.5", 1}, {"abc", 1},
                                 {"12", 12},  {"+7", 7},       {"-3", -3}, {"99999999999", 1},
                                 {"0x1F", 1}, {"70000", 70000}};
  for (const TCase& Case : Cases) {
    Repeat.SetText(Case.Text);
    EXPECT_EQ(Repeat.Value(), Case.Value) << Case.Text;
  }
}

TEST_F(TSpinEditTest, ClearingReadsAsZeroAndStaysEmptyAfterLeaving) {
  ClearField();
  EXPECT_EQ(FEdit->Text(), "");
  EXPECT_EQ(FEdit->Value(), 0);
  LeaveField();
  EXPECT_EQ(FEdit->Value(), 0);
}

TEST_F(TSpinEditTest, OnlyDigitsSignAndDecimalSeparatorCanBeTyped) {
  ClearField();
  // The filter drops "a", the space and "b" one by one; it does not ask whether the rest makes a
  // number.
  Type("1a2 b-");
  EXPECT_EQ(FEdit->Text(), "12-");
  EXPECT_EQ(FEdit->Value(), 0);  // "12-" is no number
  ClearField();
  Type("-5");
  LeaveField();
  EXPECT_EQ(FEdit->Text(), "0");
}

TEST_F(TSpinEditTest, ValuesFromCodeAreClamped) {
  const std::vector<std::pair<int, int>> Cases{
      {-1, 0}, {0, 0}, {500, 500}, {999, 999}, {1000, 999}};
  for (const auto& [Set, Read] : Cases) {
    FEdit->SetValue(Set);
    EXPECT_EQ(FEdit->Value(), Read) << Set;
    EXPECT_EQ(FEdit->Text(), QString::number(Read)) << Set;
  }
}

TEST_F(TSpinEditTest, ArrowKeysAndButtonsStepByOne) {
  Key(Qt::Key_Up);
  EXPECT_EQ(FEdit->Value(), 101);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(FEdit->Value(), 99);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(FEdit->Value(), 99);
  FEdit->stepUp();
  EXPECT_EQ(FEdit->Value(), 100);
  FEdit->SetValue(999);
  FEdit->stepUp();
  EXPECT_EQ(FEdit->Value(), 999);
  FEdit->SetValue(0);
  FEdit->stepDown();
  EXPECT_EQ(FEdit->Value(), 0);
  // Stepping from a typed value out of range lands inside it.
  ClearField();
  Type("5000");
  // One step down from 5000 gives 999: neither 4999 nor, as clamping before the step would give,
  // 998.
  Key(Qt::Key_Down);
  EXPECT_EQ(FEdit->Value(), 999);
}

TEST_F(TSpinEditTest, ChangingTheRangeKeepsTheTextUntilTheNextValue) {
  FEdit->SetValue(900);
  FEdit->SetRange(0, 59);
  EXPECT_EQ(FEdit->Text(), "900");
  EXPECT_EQ(FEdit->MinValue(), 0);
  EXPECT_EQ(FEdit->MaxValue(), 59);
  // 900 lies above the new maximum of 59 and is corrected only now.
  LeaveField();
  EXPECT_EQ(FEdit->Value(), 59);
}

// The same field inside the window: the milliseconds of the interval.
TEST(TSpinEditInWindowTest, MillisecondsFieldClampsTypedValue) {
  EnsureQtApp();
  TTempAppData AppData;
  TFakePlatform Fake;
  TFrmMain F(Fake.Platform());
  TSpinEdit& Millis = ControlOf<TSpinEdit>(F, "seMillis");
  // With everything selected the first digit replaces the old value instead of joining it.
  Millis.selectAll();
  for (const char* Digit : {"5", "0", "0", "0"}) {
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_0 + (Digit[0] - '0'), Qt::NoModifier, Digit);
    QCoreApplication::sendEvent(&Millis, &Press);
  }
  EXPECT_EQ(Millis.Text(), "5000");
  QFocusEvent Out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(&Millis, &Out);
  EXPECT_EQ(Millis.Text(), "999");
}

}  // namespace
