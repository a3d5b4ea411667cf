#pragma once
#include <QByteArray>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "support/TProgramUnderTest.h"
#include "support/TempAppData.h"
#include "support/wayland/TSway.h"
#include "support/wayland/TWlWatcher.h"

// The built program as a client of a private headless sway (with XWayland
// or without), a data folder of its own and the watcher covering every
// output, so that the clicks the program sends are counted where they land.
// Commands for the running program (its remote control) run as a second
// process with the same environment.
class TWaylandProgram {
 public:
  // AWatchKeys: the watcher takes the keyboard focus, before every window
  // (the program's too), and hears the keys.
  explicit TWaylandProgram(bool AWithXWayland, bool AWatchKeys = false);

  // Sway and the watcher are up; Error() says what is not.
  bool IsReady() const { return FReady; }
  const std::string& Error() const { return FError; }
  TSway& Sway() { return FSway; }
  TWlWatcher& Watcher() { return *FWatcher; }
  TTempAppData& AppData() { return FAppData; }

  // The session bus the program and its commands are to use (a private
  // bus of the test's); without it they find none.
  void SetBusAddress(const std::string& AAddress) { FBusAddress = AAddress; }
  // The session as the program sees it: the compositor, XWayland's display
  // where it runs, and the Qt platform left for the program to choose.
  TProgramUnderTest::TEnvironment Environment() const;
  // Writes ASettings as settings.ini and starts the program (an offline
  // copy) with AArguments; waits until its virtual pointer holds the seat,
  // so what it sends from then on reaches the watcher.
  bool StartProgram(const QByteArray& ASettings, const std::vector<std::string>& AArguments = {});
  TProgramUnderTest& Program() { return FProgram; }
  // Runs the program's copy once more with AArguments (--toggle...) and
  // waits for it to end; its exit code, -1 when it did not end in time.
  int RunCommand(const std::vector<std::string>& AArguments, std::string* AOutput = nullptr);

  // Left-button presses the watcher saw after the first AFrom events.
  std::size_t PressesFrom(std::size_t AFrom = 0) const;
  // Waits until ACount presses have come; false on time-out.
  bool WaitForPresses(std::size_t ACount, int ATimeoutMs);

 private:
  TSway FSway;
  std::unique_ptr<TWlWatcher> FWatcher;
  TTempAppData FAppData;
  TProgramUnderTest FProgram;
  std::string FExecutable;
  std::string FBusAddress;
  bool FReady = false;
  std::string FError;
};
