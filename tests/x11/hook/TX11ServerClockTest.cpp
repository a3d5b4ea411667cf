// Server time stamps put on our tick count, batch by batch as the mouse hook
// reads them. No X server needed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/x11/TX11ServerClock.h"

namespace {

struct TBatch {
  std::uint32_t TickAtRead;
  std::vector<std::uint32_t> ServerTimes;
  std::vector<std::uint32_t> Expected;  // our ticks for ServerTimes
};

struct TCase {
  const char* Name;
  std::vector<TBatch> Batches;
};

const TCase Cases[] = {
    {"one batch keeps its spacing and ends at the read",
     {{5060, {1000, 1010, 1050}, {5010, 5020, 5060}}}},
    {"a batch read sooner after its events tightens the estimate",
     {{5100, {1000}, {5100}}, {6020, {2000}, {6020}}, {7030, {3000}, {7020}}}},
    {"a batch read late does not move the estimate",
     {{5010, {1000}, {5010}}, {9000, {2000, 2005}, {6010, 6015}}, {9100, {2100}, {6110}}}},
    {"server time wrapping round", {{500, {0xFFFFFFF0u, 0x10}, {468, 500}}, {600, {0x70}, {596}}}},
    {"our tick wrapping round", {{5, {100, 200}, {0xFFFFFFA1u, 5}}}},
    {"the offset crossing zero",
     {{1002, {1000}, {1002}}, {1998, {2000}, {1998}}, {3100, {3000}, {2998}}}},
    {"the offset crossing the signed boundary",
     {{0x80000005u, {0}, {0x80000005u}},
      {0x7FFFFFFFu + 100, {100}, {0x7FFFFFFFu + 100}},
      {0x80000100u, {200}, {0x7FFFFFFFu + 200}}}},
};

TEST(TX11ServerClock, MapsEachBatchOntoOurTicks) {
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TX11ServerClock Clock;
    for (std::size_t B = 0; B < C.Batches.size(); ++B) {
      const TBatch& Batch = C.Batches[B];
      // As the hook does: every event of a read observed, then all mapped.
      for (std::uint32_t Time : Batch.ServerTimes) Clock.Observe(Time, Batch.TickAtRead);
      std::vector<std::uint32_t> Got;
      for (std::uint32_t Time : Batch.ServerTimes) Got.push_back(Clock.ToTickCount(Time));
      EXPECT_EQ(Got, Batch.Expected) << "batch " << B;
    }
  }
}

TEST(TX11ServerClock, ResetForgetsTheEstimate) {
  TX11ServerClock Clock;
  Clock.Observe(1000, 5000);
  Clock.Reset();
  // A larger offset than before, which would not have replaced the old one.
  Clock.Observe(1000, 8000);
  EXPECT_EQ(Clock.ToTickCount(1000), 8000u);
}

}  // namespace
