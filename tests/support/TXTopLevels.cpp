/*
 * Lists the root window's children by asking the server afresh on each call. The overload that
 * takes a display name opens a connection, hands it to the overload that does the work, and closes
 * it; WaitForTitle repeats that about every 20 ms until a window matches or the deadline passes.
 * Xlib's error handler is shared by the whole process, so a listing swaps it and puts the old one
 * back at its end.
 */
#include "support/TXTopLevels.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// Windows come and go while we look at them; their errors mean nothing here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Returns the raw bytes of a property, or nullopt when it is absent, has another type or cannot be
// read. The length of 4096 counts 32-bit units, so at most 16384 bytes are fetched.
std::optional<std::string> Property(Display* AConnection, Window AWindow, Atom AName, Atom AType,
                                    int& AFormat, unsigned long& AItems) {
  Atom Type = None;
  unsigned long After = 0;
  unsigned char* Data = nullptr;
  if (XGetWindowProperty(AConnection, AWindow, AName, 0, 4096, False, AType, &Type, &AFormat,
                         &AItems, &After, &Data) != Success ||
      !Data)
    return std::nullopt;
  std::optional<std::string> Result;
  if (Type == AType) {
    // Xlib hands out format 32 items as C longs: with an 8-byte long, one item takes 8 bytes here,
    // not 4.
    const std::size_t Size = AFormat == 32 ? AItems * sizeof(long) : AItems * (AFormat / 8);
    Result.emplace(reinterpret_cast<const char*>(Data), Size);
  }
  XFree(Data);
  return Result;
}

}  // namespace

std::vector<TXTopLevel> TopLevelWindows(_XDisplay* AConnection) {
  std::vector<TXTopLevel> Result;
  if (!AConnection) return Result;
  const XErrorHandler Old = XSetErrorHandler(IgnoreXError);
  const Atom PidAtom = XInternAtom(AConnection, "_NET_WM_PID", False);
  const Atom NameAtom = XInternAtom(AConnection, "_NET_WM_NAME", False);
  const Atom Utf8Atom = XInternAtom(AConnection, "UTF8_STRING", False);
  Window Root = 0, Parent = 0;
  Window* Children = nullptr;
  unsigned Count = 0;
  if (XQueryTree(AConnection, DefaultRootWindow(AConnection), &Root, &Parent, &Children, &Count)) {
    for (unsigned I = 0; I < Count; ++I) {
      XWindowAttributes Attributes;
      // A window destroyed since the tree query fails here and is left out.
      if (!XGetWindowAttributes(AConnection, Children[I], &Attributes)) continue;
      TXTopLevel Window;
      Window.Id = Children[I];
      Window.Viewable = Attributes.map_state == IsViewable;
      int Format = 0;
      unsigned long Items = 0;
      if (auto Name = Property(AConnection, Children[I], NameAtom, Utf8Atom, Format, Items))
        Window.Title = *Name;
      else if (auto Plain = Property(AConnection, Children[I], XA_WM_NAME, XA_STRING, Format, Items))
        Window.Title = *Plain;
      if (auto Pid = Property(AConnection, Children[I], PidAtom, XA_CARDINAL, Format, Items);
          Pid && Format == 32 && Items == 1)
        Window.Pid = *reinterpret_cast<const long*>(Pid->data());
      Result.push_back(Window);
    }
    if (Children) XFree(Children);
  }
  // Errors arrive asynchronously, so those still on their way must come in before the old handler
  // returns.
  XSync(AConnection, False);
  XSetErrorHandler(Old);
  return Result;
}

std::vector<TXTopLevel> TopLevelWindows(const std::string& ADisplay) {
  Display* Connection = XOpenDisplay(ADisplay.c_str());
  if (!Connection) return {};
  std::vector<TXTopLevel> Result = TopLevelWindows(Connection);
  XCloseDisplay(Connection);
  return Result;
}

bool WaitForTitle(const std::string& ADisplay, long APid, const std::string& AText,
                  int ATimeoutMs) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  while (std::chrono::steady_clock::now() < Deadline) {
    for (const TXTopLevel& Window : TopLevelWindows(ADisplay))
      if (Window.Pid == APid && Window.Title.find(AText) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
