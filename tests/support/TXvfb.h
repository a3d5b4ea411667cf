#pragma once
#include <QString>
#include <string>
#include <sys/types.h>
#include <vector>

// A private X server for one test: Xvfb on a display number of its own
// (-displayfd), killed when the object goes. More than one screen makes a
// multi-monitor desktop: one root window with the screens side by side, left
// to right, top-aligned, as RandR monitors (the first one primary), which
// Xinerama queries report as well.
struct TXScreenSize {
  int Width;
  int Height;
};

class TXvfb {
 public:
  using TScreenSize = TXScreenSize;

  explicit TXvfb(std::vector<TScreenSize> AScreens = {{1280, 1024}});
  ~TXvfb();
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  bool IsRunning() const { return FPid > 0 && !FDisplay.empty(); }
  // ":N"; empty when the server did not start.
  const std::string& Display() const { return FDisplay; }
  QString DisplayName() const { return QString::fromStdString(FDisplay); }
  // Why the server did not start.
  const std::string& Error() const { return FError; }
  // The size of the root window, all screens together.
  int RootWidth() const;
  int RootHeight() const;
  const std::vector<TScreenSize>& Screens() const { return FScreens; }
  // Ends the server at once, as a crash would (its clients stay); the
  // lock file and socket it leaves are removed.
  void Kill();

 private:
  void Start();
  bool SetMonitors();
  void Stop();
  std::vector<TScreenSize> FScreens;
  pid_t FPid = -1;
  std::string FDisplay;
  std::string FError;
};
