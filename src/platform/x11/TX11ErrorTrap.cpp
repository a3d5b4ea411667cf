#include "platform/x11/TX11ErrorTrap.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>

namespace {
// Traps nest; everything runs on the user-interface thread.
TX11ErrorTrap* GInnermost = nullptr;
}  // namespace

struct TX11ErrorTrapAccess {
  static int Handle(Display* ADisplay, XErrorEvent* AEvent) {
    for (TX11ErrorTrap* Trap = GInnermost; Trap; Trap = Trap->FOuter) {
      if (Trap->FDisplay == ADisplay) {
        ++Trap->FErrors;
        Trap->FLastCode = AEvent->error_code;
        return 0;
      }
    }
    return 0;
  }
};

namespace {
int QuietHandler(Display* ADisplay, XErrorEvent* AEvent) {
  return TX11ErrorTrapAccess::Handle(ADisplay, AEvent);
}
}  // namespace

void TX11ErrorTrap::InstallQuietHandler() {
  // Another component may swap the handler for a moment and put ours back;
  // install again whenever ours is not the current one.
  XSetErrorHandler(QuietHandler);
}

TX11ErrorTrap::TX11ErrorTrap(_XDisplay* ADisplay) : FDisplay(ADisplay), FOuter(GInnermost) {
  InstallQuietHandler();
  // Errors of earlier requests belong to nobody here.
  XSync(FDisplay, False);
  FErrors = 0;
  GInnermost = this;
}

TX11ErrorTrap::~TX11ErrorTrap() {
  XSync(FDisplay, False);
  GInnermost = FOuter;
}

bool TX11ErrorTrap::Sync() {
  XSync(FDisplay, False);
  return Failed();
}
