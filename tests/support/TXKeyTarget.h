#pragma once
// Xvfb with a client of ours holding the keyboard focus, where keys and
// buttons sent to the server arrive and are logged in order.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "support/TXKeyboard.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"

// A key event as its X keycode, a button event as its X button.
struct TXSeen {
  TXEventKind Kind;
  int Code;
  bool operator==(const TXSeen&) const = default;
};

inline void PrintTo(const TXSeen& ASeen, std::ostream* AOut) {
  static const char* const Kinds[] = {"press", "release", "motion", "key press", "key release"};
  *AOut << "{" << Kinds[int(ASeen.Kind)] << " " << ASeen.Code << "}";
}

// What a key or button event says; not for motion.
inline TXSeen SeenOf(const TXPointerEvent& AEvent) {
  const bool IsKey =
      AEvent.Kind == TXEventKind::xekKeyPress || AEvent.Kind == TXEventKind::xekKeyRelease;
  return {AEvent.Kind, IsKey ? AEvent.Keycode : AEvent.Button};
}

class TXKeyTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FServer.IsRunning()) << FServer.Error();
    FKeyboard = std::make_unique<TXKeyboard>(FServer.Display());
    ASSERT_TRUE(FKeyboard->IsOpen());
    // A held key would repeat after some 660 ms, more on a slow machine.
    FKeyboard->SetAutoRepeat(false);
    FWatcher = std::make_unique<TXWatcher>(FServer.Display());
    ASSERT_TRUE(FWatcher->IsReady());
    FWatcher->TakeFocus();
  }

  TXvfb FServer;
  std::unique_ptr<TXKeyboard> FKeyboard;
  std::unique_ptr<TXWatcher> FWatcher;
};
