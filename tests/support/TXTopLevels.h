#pragma once
// The top-level windows of an X display as any other client sees them: the
// root's children with their title and owning process (no window manager
// runs under the tests, so these are the programs' own windows).
#include <string>
#include <vector>

struct _XDisplay;

struct TXTopLevel {
  unsigned long Id = 0;  // the X window
  std::string Title;     // _NET_WM_NAME (UTF-8), else WM_NAME
  bool Viewable = false;
  long Pid = -1;  // _NET_WM_PID, -1 when the window carries none
};

std::vector<TXTopLevel> TopLevelWindows(_XDisplay* AConnection);
// On a connection of its own, opened and closed for the call.
std::vector<TXTopLevel> TopLevelWindows(const std::string& ADisplay);
// Polls until a top-level window of APid carries a title that holds AText;
// false on time-out.
bool WaitForTitle(const std::string& ADisplay, long APid, const std::string& AText, int ATimeoutMs);
