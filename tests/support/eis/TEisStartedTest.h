#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eis/TEisHarness.h"

// A sink prepared on the fake desktop, its pointer started, and nothing
// recorded yet: each test sees only what it sends itself.
class TEisStartedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(H.Prepare());
    ASSERT_EQ(H.EventsAfter(1), std::vector<std::string>{"start"});
    H.Desktop.Server().ClearRecords();
  }
  TEisHarness H;
};
