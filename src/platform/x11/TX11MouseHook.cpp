#include "platform/x11/TX11MouseHook.h"

#include <poll.h>

#include <QByteArray>
#include <QSocketNotifier>
#include <chrono>
#include <vector>

#include "platform/x11/TX11ErrorTrap.h"

// X11 headers last: their macros (None, Bool, Status...) clash with Qt's.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

namespace {

constexpr int HC_ACTION = 0;

// How long Remove waits for the server to confirm the end of the data.
constexpr auto DrainTimeout = std::chrono::seconds(2);

struct TPendingEvent {
  std::uint32_t Message;
  TPoint Point;
};

// Core pointer events as a low-level mouse hook reports them. Buttons 1-3 are
// left, middle and right; 4-7 are wheel notches (one message per press, the
// release has no counterpart); 8 and 9 are the side buttons.
bool MessageForEvent(int AType, int ADetail, std::uint32_t& AMessage) {
  if (AType == MotionNotify) {
    AMessage = WM_MOUSEMOVE;
    return true;
  }
  const bool Press = AType == ButtonPress;
  if (!Press && AType != ButtonRelease) return false;
  switch (ADetail) {
    case Button1:
      AMessage = Press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      return true;
    case Button2:
      AMessage = Press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      return true;
    case Button3:
      AMessage = Press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      return true;
    case Button4:
    case Button5:
      AMessage = WM_MOUSEWHEEL;
      return Press;
    case 6:
    case 7:
      AMessage = WM_MOUSEHWHEEL;
      return Press;
    case 8:
    case 9:
      AMessage = Press ? WM_XBUTTONDOWN : WM_XBUTTONUP;
      return true;
    default:
      return false;
  }
}

}  // namespace

struct TX11MouseHook::TImpl {
  QByteArray DisplayName;
  Display* Control = nullptr;
  Display* Data = nullptr;
  XRecordContext Context = 0;
  bool Enabled = false;  // XRecordEnableContextAsync accepted
  bool Ended = false;    // end-of-data seen on the data connection
  bool Delivering = false;
  std::uint64_t Generation = 0;  // one per installation
  int DrainDepth = 0;            // Drain calls under way (the callback may nest)
  THookProc Proc;
  std::vector<TPendingEvent> Pending;
  std::unique_ptr<QSocketNotifier> Notifier;

  static void Intercept(XPointer AClosure, XRecordInterceptData* AData) {
    auto* Self = reinterpret_cast<TImpl*>(AClosure);
    Self->Take(AData);
    XRecordFreeData(AData);
  }

  // Called from inside Xlib: only queue, the callback runs after Xlib returns.
  void Take(const XRecordInterceptData* AData) {
    if (AData->category == XRecordEndOfData) {
      Ended = true;
      return;
    }
    if (AData->category != XRecordFromServer || !Delivering) return;
    if (AData->data_len * 4 < sizeof(xEvent)) return;
    const auto* Event = reinterpret_cast<const xEvent*>(AData->data);
    std::uint32_t Message = 0;
    if (!MessageForEvent(Event->u.u.type & 0x7f, Event->u.u.detail, Message)) return;
    Pending.push_back(
        {Message, TPoint{Event->u.keyButtonPointer.rootX, Event->u.keyButtonPointer.rootY}});
  }

  void Drain() {
    ++DrainDepth;
    XRecordProcessReplies(Data);
    Deliver();
    --DrainDepth;
  }

  void Deliver() {
    // The callback may remove the hook (or install a new one): check the
    // flag before every event and keep nothing of the batch after that.
    std::vector<TPendingEvent> Batch;
    Batch.swap(Pending);
    const std::uint64_t Installation = Generation;
    for (const TPendingEvent& Event : Batch) {
      if (!Delivering || Generation != Installation) return;
      THookProc Call = Proc;  // survives a Remove from inside the call
      Call(HC_ACTION, Event.Message, Event.Point);
    }
  }

  bool Open() {
    const char* Name = DisplayName.isEmpty() ? nullptr : DisplayName.constData();
    Control = XOpenDisplay(Name);
    if (!Control) return false;
    int Major = 0;
    int Minor = 0;
    if (!XRecordQueryVersion(Control, &Major, &Minor)) return false;
    Data = XOpenDisplay(Name);
    if (!Data) return false;

    XRecordRange* Range = XRecordAllocRange();
    if (!Range) return false;
    Range->device_events.first = ButtonPress;
    Range->device_events.last = MotionNotify;
    XRecordClientSpec Clients = XRecordAllClients;
    bool Refused = false;
    {
      // A refused context shows only as an X error.
      TX11ErrorTrap Trap(Control);
      Context = XRecordCreateContext(Control, 0, &Clients, 1, &Range, 1);
      Refused = Trap.Sync();
    }
    XFree(Range);
    if (Refused) Context = 0;
    if (!Context) return false;

    Delivering = true;
    ++Generation;
    if (!XRecordEnableContextAsync(Data, Context, &TImpl::Intercept,
                                   reinterpret_cast<XPointer>(this))) {
      Delivering = false;
      return false;
    }
    Enabled = true;
    XFlush(Data);
    Notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(Data), QSocketNotifier::Read);
    QObject::connect(Notifier.get(), &QSocketNotifier::activated, [this] { Drain(); });
    // Replies Xlib read while enabling are already in its buffer.
    XRecordProcessReplies(Data);
    return true;
  }

  void Close() {
    Delivering = false;
    ++Generation;
    Pending.clear();
    if (Notifier && DrainDepth > 0) {
      // Inside its activated signal: let Qt delete it once that returns.
      Notifier->setEnabled(false);
      Notifier.release()->deleteLater();
    }
    Notifier.reset();
    if (Enabled) {
      // The disable is only queued on the control connection; once the
      // server has it, it ends the data stream, which we read to its end.
      XRecordDisableContext(Control, Context);
      XSync(Control, False);
      const auto Deadline = std::chrono::steady_clock::now() + DrainTimeout;
      XRecordProcessReplies(Data);
      while (!Ended) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        if (Left.count() <= 0) break;
        pollfd Poll{ConnectionNumber(Data), POLLIN, 0};
        if (poll(&Poll, 1, static_cast<int>(Left.count())) < 0) break;
        if (Poll.revents & (POLLERR | POLLHUP | POLLNVAL)) break;
        XRecordProcessReplies(Data);
      }
      Pending.clear();
    }
    if (Context) {
      XRecordFreeContext(Control, Context);
      XSync(Control, False);
    }
    if (Data) XCloseDisplay(Data);
    if (Control) XCloseDisplay(Control);
    Data = nullptr;
    Control = nullptr;
    Context = 0;
    Enabled = false;
    Ended = false;
    Proc = nullptr;
  }
};

TX11MouseHook::TX11MouseHook(const QString& ADisplayName) : F(std::make_unique<TImpl>()) {
  // Taken now, so the hook talks to the display the program started on.
  F->DisplayName = ADisplayName.isEmpty() ? qgetenv("DISPLAY") : ADisplayName.toLocal8Bit();
}

TX11MouseHook::~TX11MouseHook() { Remove(); }

bool TX11MouseHook::Install(THookProc AProc) {
  Remove();
  F->Proc = std::move(AProc);
  if (F->Open()) return true;
  F->Close();
  return false;
}

void TX11MouseHook::Remove() {
  if (F->Control || F->Data) F->Close();
}

bool TX11MouseHook::IsInstalled() const { return F->Delivering; }
