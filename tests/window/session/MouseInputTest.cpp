// What one tick sends, by click type, button and target.
#include "SessionFixture.h"

namespace {

TMouseInputRecord Button(std::uint32_t AFlags) {
  TMouseInputRecord Record;
  Record.dwFlags = AFlags;
  return Record;
}

TMouseInputRecord Move(std::int32_t ADx, std::int32_t ADy) {
  TMouseInputRecord Record;
  Record.dx = ADx;
  Record.dy = ADy;
  Record.dwFlags = 0xC001;
  return Record;
}

enum TTarget { tgCursor, tgCoordinates };

struct TTickCase {
  const char* Name;
  TTarget Target;
  const char* X;
  const char* Y;
  int ButtonIndex;
  int TypeIndex;
  int HoldMs;
  std::vector<TMouseInputRecord> Expected;
};

class TMouseInput : public TSessionTest {
 protected:
  // One session, one tick, then stop.
  std::vector<TMouseInputRecord> OneTick(const TTickCase& ACase) {
    if (ACase.Target == tgCoordinates) {
      Form->rbCoordinates->click();
      Form->edtCoordX->SetText(QString::fromUtf8(ACase.X));
      Form->edtCoordY->SetText(QString::fromUtf8(ACase.Y));
    } else {
      Form->rbCurrentCursorPosition->click();
    }
    Form->cbButton->setCurrentIndex(ACase.ButtonIndex);
    Form->cbClickType->setCurrentIndex(ACase.TypeIndex);
    Form->seHoldMs->SetValue(ACase.HoldMs);
    SetInterval(0, 0, 0, 100);
    Fake.Input.Clear();
    Fake.Clock.Sleeps.clear();
    Form->btnStart->click();
    Fake.Clock.Advance(100);
    Form->btnStop->click();
    EXPECT_EQ(Form->ClicksDone(), 1u) << ACase.Name;
    return Fake.Input.Records();
  }
};

TEST_F(TMouseInput, OneTickSendsTheRecordsOfItsClick) {
  // clang-format off
  const TTickCase Cases[] = {
      {"single left at the cursor", tgCursor, "", "", 0, 0, 0,
       {Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)}},
      {"double right at the cursor", tgCursor, "", "", 1, 1, 0,
       {Button(MOUSEEVENTF_RIGHTDOWN), Button(MOUSEEVENTF_RIGHTUP),
        Button(MOUSEEVENTF_RIGHTDOWN), Button(MOUSEEVENTF_RIGHTUP)}},
      {"held middle", tgCursor, "", "", 2, 2, 50,
       {Button(MOUSEEVENTF_MIDDLEDOWN), Button(MOUSEEVENTF_MIDDLEUP)}},
      {"hold 0 is a plain press and release", tgCursor, "", "", 0, 2, 0,
       {Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)}},
      {"no button chosen means left", tgCursor, "", "", -1, 0, 0,
       {Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)}},
      {"no click type chosen means single", tgCursor, "", "", 1, -1, 0,
       {Button(MOUSEEVENTF_RIGHTDOWN), Button(MOUSEEVENTF_RIGHTUP)}},
      {"coordinates move first", tgCoordinates, "960", "540", 0, 0, 0,
       {Move(32785, 32798), Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)}},
      {"last pixel", tgCoordinates, "1919", "1079", 1, 0, 0,
       {Move(65535, 65535), Button(MOUSEEVENTF_RIGHTDOWN), Button(MOUSEEVENTF_RIGHTUP)}},
      {"text that is no number clicks at 0", tgCoordinates, "abc", "", 0, 0, 0,
       {Move(0, 0), Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)}},
      {"typed values beyond the desktop clamp", tgCoordinates, "250000", "-40", 0, 0, 0,
       {Move(65535, 0), Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)}},
      {"double at coordinates moves once", tgCoordinates, "0", "1079", 0, 1, 0,
       {Move(0, 65535), Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP),
        Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)}},
  };
  // clang-format on
  for (const auto& Case : Cases)
    EXPECT_EQ(DescribeAll(OneTick(Case)), DescribeAll(Case.Expected)) << Case.Name;
}

TEST_F(TMouseInput, AHoldSleepsBetweenPressAndRelease) {
  const auto Records = OneTick({"held", tgCursor, "", "", 0, 2, 250, {}});
  ASSERT_EQ(Fake.Input.Log.size(), 2u);
  EXPECT_EQ(Fake.Input.Log[1].AtUs - Fake.Input.Log[0].AtUs, 250'000);
  EXPECT_EQ(Fake.Clock.Sleeps, (std::vector<std::uint32_t>{250}));

  OneTick({"hold 0", tgCursor, "", "", 0, 2, 0, {}});
  EXPECT_TRUE(Fake.Clock.Sleeps.empty());
}

TEST_F(TMouseInput, TheCursorTargetNeverMovesTheCursor) {
  Fake.Pointer.Position = {321, 654};
  EXPECT_EQ(Form->GetTargetPoint(), (TPoint{321, 654}));
  Form->rbCoordinates->click();
  Form->edtCoordX->SetText("12");
  Form->edtCoordY->SetText("-7");
  EXPECT_EQ(Form->GetTargetPoint(), (TPoint{12, -7}));
  Form->rbMacros->click();
  EXPECT_EQ(Form->GetTargetPoint(), (TPoint{0, 0}));
}

TEST_F(TMouseInput, MovesAcrossADesktopWithAMonitorLeftOfThePrimary) {
  Fake.Screens.Virtual = TRect{-1920, 0, 1920, 1080};
  struct TCase {
    std::int32_t X, Y, Dx, Dy;
  };
  const TCase Cases[] = {{-1920, 0, 0, 0},
                         {1919, 1079, 65535, 65535},
                         {-1921, 1080, 0, 65535},
                         {0, 540, 32776, 32798}};
  for (const auto& Case : Cases) {
    Fake.Input.Clear();
    Form->MoveMouseTo(Case.X, Case.Y);
    EXPECT_EQ(DescribeAll(Fake.Input.Records()), DescribeAll({Move(Case.Dx, Case.Dy)}))
        << Case.X << "," << Case.Y;
  }
}

TEST_F(TMouseInput, AButtonOutsideTheThreeStillSendsAnEmptyRecord) {
  for (int ButtonNumber : {3, -1, 1000}) {
    Fake.Input.Clear();
    Form->MouseDown(ButtonNumber);
    Form->MouseUp(ButtonNumber);
    EXPECT_EQ(DescribeAll(Fake.Input.Records()), DescribeAll({Button(0), Button(0)}))
        << ButtonNumber;
  }
}

}  // namespace
