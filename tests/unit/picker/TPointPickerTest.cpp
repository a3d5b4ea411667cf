// The pick countdown on the virtual clock: three steps a second apart, the
// pointer read at the end (where it is then), cancels, an immediate pick and
// a pointer that cannot be read.
#include <gtest/gtest.h>

#include "engine/TPointPicker.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

class TPointPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    Picker.OnCountdown = [this](std::int32_t ALeft) {
      Log.push_back(std::to_string(Fake.Clock.NowMs()) + ": " + std::to_string(ALeft));
    };
    Picker.OnPicked = [this](TPoint APoint) {
      Log.push_back(std::to_string(Fake.Clock.NowMs()) + ": at " + std::to_string(APoint.X) +
                    "," + std::to_string(APoint.Y));
    };
    Picker.OnFailed = [this] { Log.push_back(std::to_string(Fake.Clock.NowMs()) + ": failed"); };
  }
  using TLog = std::vector<std::string>;
  TFakePlatform Fake;
  TPointPicker Picker{Fake.Pointer, Fake.Clock};
  TLog Log;
};

TEST_F(TPointPickerTest, CountsDownAndReadsThePointerAtTheEnd) {
  Picker.Start();
  EXPECT_TRUE(Picker.IsCounting());
  // The user moves the pointer during the countdown: the last place counts.
  Fake.Clock.At(2500, [&] { Fake.Pointer.Position = {640, 480}; });
  Fake.Clock.Advance(10'000);
  EXPECT_EQ(Log, (TLog{"0: 3", "1000: 2", "2000: 1", "3000: at 640,480"}));
  EXPECT_FALSE(Picker.IsCounting());
}

TEST_F(TPointPickerTest, ACancelPicksNothingAndAStartBeginsAfresh) {
  Picker.Start();
  Fake.Clock.Advance(1500);
  EXPECT_TRUE(Picker.Cancel());
  EXPECT_FALSE(Picker.Cancel());
  Fake.Clock.Advance(5000);
  EXPECT_EQ(Log, (TLog{"0: 3", "1000: 2"}));
  Log.clear();
  Picker.Start();
  Fake.Clock.Advance(500);
  Picker.Start();  // again during the countdown: from 3
  Fake.Clock.Advance(5000);
  EXPECT_EQ(Log, (TLog{"6500: 3", "7000: 3", "8000: 2", "9000: 1", "10000: at 100,200"}));
}

TEST_F(TPointPickerTest, PickNowEndsTheCountdown) {
  Picker.Start();
  Fake.Clock.Advance(1200);
  Picker.PickNow();
  Fake.Clock.Advance(5000);
  EXPECT_EQ(Log, (TLog{"0: 3", "1000: 2", "1200: at 100,200"}));
}

TEST_F(TPointPickerTest, APointerThatCannotBeReadFails) {
  EXPECT_TRUE(Picker.CanReadPointer());
  Fake.Pointer.Fails = true;
  EXPECT_FALSE(Picker.CanReadPointer());
  Picker.Start();
  Fake.Clock.Advance(5000);
  Picker.PickNow();
  EXPECT_EQ(Log, (TLog{"0: 3", "1000: 2", "2000: 1", "3000: failed", "5000: failed"}));
}

}  // namespace
