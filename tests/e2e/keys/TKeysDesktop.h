#pragma once
// What the keyboard tests of the built program share: a private Xvfb with
// the server's auto-repeat off (so a key held by a test or by playback stays
// one press, and a key nobody released stays down for XQueryKeymap to see),
// a temporary data folder, the program, and an independent X client over the
// whole screen that holds the keyboard focus and logs what reaches it.
//
// The program's hotkeys are pressed with the right-hand Control and Shift,
// which nothing else uses: the log leaves those two keys out.
#include <QByteArray>
#include <QString>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/TPrivateBus.h"
#include "support/TProgramUnderTest.h"
#include "support/TXKeyboard.h"
#include "support/TXMouse.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

// A key or button event as the test client saw it.
struct TSeen {
  TXEventKind Kind;
  int Code;  // X keycode, or X button
  bool operator==(const TSeen&) const = default;
};
void PrintTo(TXEventKind AKind, std::ostream* AOut);
void PrintTo(const TSeen& ASeen, std::ostream* AOut);

class TKeysDesktop {
 public:
  static constexpr int StartTimeoutMs = 20000;

  // Call through ASSERT_NO_FATAL_FAILURE.
  void Begin();
  void WriteSettings(const QString& AIni) const;
  // The offline copy of the program, started with a bus of its own when
  // AWithBus (for its remote control), until its window shows.
  void StartProgram(bool AWithBus = false);
  // A new test client on top of every window, the program's included, with
  // the keyboard focus; the one before goes.
  void NewWatcher();
  // A remote command to the running program ("--record").
  bool SendCommand(const std::string& ACommand) const;

  bool TapStartHotkey() { return Keyboard().Tap("s", {"Control_R", "Shift_R"}); }
  bool TapStopHotkey() { return Keyboard().Tap("x", {"Control_R", "Shift_R"}); }

  // The watcher's key and button events so far, in order, without the
  // right-hand Control and Shift.
  std::vector<TSeen> Seen() const;
  // Pumps the watcher until Seen() holds ACount events or the time-out.
  void WaitForSeen(std::size_t ACount, int ATimeoutMs);
  // Waits until the server holds no key and no button down; false when
  // something stays down. AKeys, AButtons: what was down at the end.
  bool WaitUntilNothingHeld(std::vector<int>& AKeys, unsigned& AButtons, int ATimeoutMs = 3000);
  // SIGTERM, then a clean exit.
  void EndProgram();

  TXvfb& Server() { return FXvfb; }
  TTempAppData& AppData() { return FAppData; }
  TProgramUnderTest& Program() { return FProgram; }
  TXKeyboard& Keyboard() { return *FKeyboard; }
  TXMouse& Mouse() { return *FMouse; }
  TXWatcher& Watcher() { return *FWatcher; }
  // The program's output, for failure messages.
  std::string Output() const { return FProgram.Output(); }

 private:
  TXvfb FXvfb;
  TTempAppData FAppData;
  std::unique_ptr<TPrivateBus> FBus;
  TProgramUnderTest::TEnvironment FEnv;
  std::string FExecutable;
  TProgramUnderTest FProgram;
  std::unique_ptr<TXKeyboard> FKeyboard;
  std::unique_ptr<TXMouse> FMouse;
  std::unique_ptr<TXWatcher> FWatcher;
  std::vector<int> FHotkeyModifiers;  // X keycodes of Control_R and Shift_R
};
