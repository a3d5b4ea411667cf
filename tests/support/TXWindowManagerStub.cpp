/*
 * Claims the substructure redirect on the root window, then records or grants what clients send
 * there. Pump sorts the queued events: client messages and stacking requests are stored, map
 * requests are carried out. It runs only from WaitForMessages and IsMapped, so a client's window
 * stays unmapped until a test calls one of them. The publishing and property methods talk to the
 * server directly and need an open connection, so IsReady comes first.
 */
#include "support/TXWindowManagerStub.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

struct TXWindowManagerStub::TImpl {
  Display* Dpy = nullptr;
  bool Redirected = false;
};

namespace {
// An Xlib error handler gets no user pointer, so the refusal is passed back to the constructor
// through this variable.
bool GRefused = false;
int NoteRefusal(Display*, XErrorEvent*) {
  GRefused = true;
  return 0;
}
std::string AtomName(Display* ADisplay, Atom AAtom) {
  // None is no valid atom, and asking the server for its name would raise BadAtom.
  if (AAtom == None) return std::string();
  char* Name = XGetAtomName(ADisplay, AAtom);
  std::string Result = Name ? Name : "";
  if (Name) XFree(Name);
  return Result;
}
}  // namespace

TXWindowManagerStub::TXWindowManagerStub(const std::string& ADisplay)
    : F(std::make_unique<TImpl>()) {
  F->Dpy = XOpenDisplay(ADisplay.c_str());
  if (!F->Dpy) return;
  // Settles earlier requests first, so that none of their errors can be taken for a refusal.
  XSync(F->Dpy, False);
  GRefused = false;
  auto* Old = XSetErrorHandler(NoteRefusal);
  // X lets one client at a time select SubstructureRedirectMask on a window; if another holds it,
  // the server answers BadAccess.
  XSelectInput(F->Dpy, DefaultRootWindow(F->Dpy),
               SubstructureRedirectMask | SubstructureNotifyMask);
  // The refusal arrives asynchronously; without this round trip GRefused could be read before the
  // server has answered.
  XSync(F->Dpy, False);
  XSetErrorHandler(Old);
  F->Redirected = !GRefused;
}

TXWindowManagerStub::~TXWindowManagerStub() {
  if (F->Dpy) XCloseDisplay(F->Dpy);
}

bool TXWindowManagerStub::IsReady() const { return F->Dpy && F->Redirected; }

void TXWindowManagerStub::Pump() {
  if (!F->Dpy) return;
  while (XPending(F->Dpy) > 0) {
    XEvent Ev;
    XNextEvent(F->Dpy, &Ev);
    if (Ev.type == ClientMessage) {
      TClientMessage M;
      M.Type = AtomName(F->Dpy, Ev.xclient.message_type);
      M.Window = Ev.xclient.window;
      for (int I = 0; I < 5; ++I) M.Data[I] = Ev.xclient.data.l[I];
      // Only look up values that are atoms on this server.
      if (M.Type == "_NET_WM_STATE") M.Data1Name = AtomName(F->Dpy, static_cast<Atom>(M.Data[1]));
      FMessages.push_back(M);
    } else if (Ev.type == ConfigureRequest) {
      // The bit is set only when the client asked for a stacking change, so plain moves and
      // resizes are not recorded. The request itself is not carried out.
      if (Ev.xconfigurerequest.value_mask & CWStackMode) FRaises.push_back(Ev.xconfigurerequest.window);
    } else if (Ev.type == MapRequest) {
      // Behave like a window manager that maps what asks to be mapped.
      XMapWindow(F->Dpy, Ev.xmaprequest.window);
      XFlush(F->Dpy);
    }
  }
}

bool TXWindowManagerStub::WaitForMessages(std::size_t ACount, int ATimeoutMs) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  for (;;) {
    Pump();
    if (FMessages.size() >= ACount) return true;
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          Deadline - std::chrono::steady_clock::now())
                          .count();
    // Left is cut to whole milliseconds, so with 0.9 ms to go it is 0 and the wait ends.
    if (Left <= 0) return false;
    pollfd Fd{ConnectionNumber(F->Dpy), POLLIN, 0};
    poll(&Fd, 1, static_cast<int>(Left));
  }
}

void TXWindowManagerStub::PublishWorkArea(long AX, long AY, long AWidth, long AHeight) {
  // Xlib expects format 32 data as an array of long, whatever the size of a long.
  const long Values[4] = {AX, AY, AWidth, AHeight};
  XChangeProperty(F->Dpy, DefaultRootWindow(F->Dpy), XInternAtom(F->Dpy, "_NET_WORKAREA", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(Values),
                  4);
  XSync(F->Dpy, False);
}

void TXWindowManagerStub::PublishFrameExtents(unsigned long AWindow, long ALeft, long ARight,
                                              long ATop, long ABottom) {
  const long Values[4] = {ALeft, ARight, ATop, ABottom};
  XChangeProperty(F->Dpy, AWindow, XInternAtom(F->Dpy, "_NET_FRAME_EXTENTS", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(Values), 4);
  XSync(F->Dpy, False);
}

std::vector<std::string> TXWindowManagerStub::WmState(unsigned long AWindow) {
  std::vector<std::string> Names;
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  // The length counts 32-bit units and an atom takes one, so up to 64 states are read.
  if (XGetWindowProperty(F->Dpy, AWindow, XInternAtom(F->Dpy, "_NET_WM_STATE", False), 0, 64,
                         False, XA_ATOM, &Type, &Format, &Count, &After, &Data) == Success &&
      Type == XA_ATOM && Data) {
    const Atom* Atoms = reinterpret_cast<const Atom*>(Data);
    for (unsigned long I = 0; I < Count; ++I) Names.push_back(AtomName(F->Dpy, Atoms[I]));
  }
  if (Data) XFree(Data);
  return Names;
}

void TXWindowManagerStub::RemoveWorkArea() {
  XDeleteProperty(F->Dpy, DefaultRootWindow(F->Dpy), XInternAtom(F->Dpy, "_NET_WORKAREA", False));
  XSync(F->Dpy, False);
}

bool TXWindowManagerStub::IsMapped(unsigned long AWindow) {
  // The sync brings map requests already made into the queue, and Pump grants them. Its XMapWindow
  // goes out before the attribute query on the same connection, so the answer reflects the map.
  XSync(F->Dpy, False);
  Pump();
  XWindowAttributes Attr{};
  if (!XGetWindowAttributes(F->Dpy, AWindow, &Attr)) return false;
  // A window mapped under an unmapped ancestor is IsUnviewable and counts as mapped.
  return Attr.map_state != IsUnmapped;
}
