// The wheel on the virtual pointer against a private headless sway, as the
// watcher's wl_pointer hears it: source, axis, value and notch count.
#include <gtest/gtest.h>

#include <wayland-client-protocol.h>

#include <optional>
#include <string>
#include <vector>

#include "TSwaySession.h"

namespace {

const TSwayOutput Main{1280, 720, 0, 0};

// One scroll as a client hears it between two frames.
struct TScrollSeen {
  std::optional<std::uint32_t> Source;
  std::uint32_t Axis = 0;
  double Value = 0;
  std::optional<std::int32_t> Steps;
  bool operator==(const TScrollSeen&) const = default;
};

std::ostream& operator<<(std::ostream& AOut, const TScrollSeen& ASeen) {
  AOut << "axis " << ASeen.Axis << " value " << ASeen.Value;
  if (ASeen.Source) AOut << " source " << *ASeen.Source;
  if (ASeen.Steps) AOut << " steps " << *ASeen.Steps;
  return AOut;
}

struct TWheelCase {
  const char* Name;
  TScrollAxis Axis;
  std::int32_t Amount;
  TScrollSeen Expected;
};

void PrintTo(const TWheelCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

constexpr std::uint32_t Wheel = WL_POINTER_AXIS_SOURCE_WHEEL;
constexpr std::uint32_t Vertical = WL_POINTER_AXIS_VERTICAL_SCROLL;
constexpr std::uint32_t Horizontal = WL_POINTER_AXIS_HORIZONTAL_SCROLL;

// Our amounts count up and right as positive, Wayland's down and right;
// 15 of value per notch, as libinput gives for a wheel.
const std::vector<TWheelCase> WheelCases = {
    {"OneNotchUp", TScrollAxis::saVertical, 120, {Wheel, Vertical, -15, -1}},
    {"ThreeNotchesDown", TScrollAxis::saVertical, -360, {Wheel, Vertical, 45, 3}},
    {"OneNotchRight", TScrollAxis::saHorizontal, 120, {Wheel, Horizontal, 15, 1}},
    {"TwoNotchesLeft", TScrollAxis::saHorizontal, -240, {Wheel, Horizontal, -30, -2}},
    // Parts of a notch from a fine wheel: the value alone, no notch count.
    {"HalfANotchUp", TScrollAxis::saVertical, 60, {Wheel, Vertical, -7.5, std::nullopt}},
    {"OneAndAHalfNotchesLeft",
     TScrollAxis::saHorizontal,
     -180,
     {Wheel, Horizontal, -22.5, std::nullopt}},
    {"OneStepOfAFineWheel", TScrollAxis::saVertical, -8, {Wheel, Vertical, 1, std::nullopt}},
};

class TWaylandWheel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FSession.Start());
    FSession.MoveAndSee({500, 300});
  }

  // The scrolls heard from AFrom on, one per frame that held one, once
  // ACount have come with their frames.
  std::vector<TScrollSeen> Scrolls(std::size_t AFrom, std::size_t ACount) {
    EXPECT_TRUE(FSession.Watcher->WaitFor(
        AFrom,
        [&, Axes = std::size_t(0)](const TWlPointerEvent& AEvent) mutable {
          if (AEvent.Kind == TWlEventKind::wekAxis) ++Axes;
          return AEvent.Kind == TWlEventKind::wekFrame && Axes == ACount;
        },
        10000))
        << "fewer than " << ACount << " scrolls arrived";
    std::vector<TScrollSeen> Result;
    TScrollSeen Current;
    bool InGroup = false;
    for (const TWlPointerEvent& E : FSession.Watcher->EventsFrom(AFrom, true)) {
      switch (E.Kind) {
        case TWlEventKind::wekAxisSource:
          Current.Source = E.Source;
          InGroup = true;
          break;
        case TWlEventKind::wekAxisDiscrete:
          Current.Steps = E.Steps;
          InGroup = true;
          break;
        case TWlEventKind::wekAxis:
          Current.Axis = E.Axis;
          Current.Value = E.Value;
          InGroup = true;
          break;
        case TWlEventKind::wekFrame:
          if (InGroup) Result.push_back(Current);
          Current = TScrollSeen();
          InGroup = false;
          break;
        default:
          ADD_FAILURE() << "a pointer event other than a scroll, kind " << static_cast<int>(E.Kind);
      }
    }
    return Result;
  }

  TSwaySession FSession{{Main}};
};

class TWaylandWheelCase : public TWaylandWheel, public ::testing::WithParamInterface<TWheelCase> {};

}  // namespace

TEST_P(TWaylandWheelCase, ArrivesAsAWheelsNotches) {
  const std::size_t From = FSession.Watcher->Count();
  FSession.Sink->Scroll(GetParam().Axis, GetParam().Amount);
  EXPECT_EQ(Scrolls(From, 1), std::vector<TScrollSeen>{GetParam().Expected});
}

INSTANTIATE_TEST_SUITE_P(Wheel, TWaylandWheelCase, ::testing::ValuesIn(WheelCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TWaylandWheel, NothingForNoAmountAndEachScrollInAFrameOfItsOwn) {
  const std::size_t From = FSession.Watcher->Count();
  FSession.Sink->Scroll(TScrollAxis::saVertical, 0);
  FSession.Sink->Scroll(TScrollAxis::saHorizontal, 0);
  FSession.Sink->Scroll(TScrollAxis::saVertical, -120);
  FSession.Sink->Scroll(TScrollAxis::saHorizontal, 120);
  EXPECT_EQ(Scrolls(From, 2),
            (std::vector<TScrollSeen>{{Wheel, Vertical, 15, 1}, {Wheel, Horizontal, 15, 1}}));
}
