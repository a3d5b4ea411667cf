#include "platform/x11/TX11MouseHook.h"

#include <poll.h>

#include <QSocketNotifier>
#include <bitset>
#include <chrono>
#include <vector>

#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11ErrorTrap.h"
#include "platform/x11/TX11ServerClock.h"

// X11 headers last: their macros (None, Bool, Status...) clash with Qt's.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

namespace {

// How long Remove waits for the server to confirm the end of the data.
constexpr auto DrainTimeout = std::chrono::seconds(2);

struct TPendingEvent {
  TMouseEvent Event;
  std::uint32_t ServerTime;
};

// X keycodes are the evdev numbers moved up by 8 (the evdev keycodes of
// XKB, which every current server uses; Xvfb's "a" is 38, KEY_A 30).
constexpr int EvdevKeycodeOffset = 8;
// Xlib names buttons up to 5 only.
constexpr int WheelLeftButton = 6;
constexpr int WheelRightButton = 7;

// Core events as the hook reports them. Buttons 1-3 are left, middle and
// right; 4-7 are wheel notches (up, down, left, right), whose releases say
// nothing more; 8 on are side buttons, which the hook does not deliver.
// Keys only when AKeys: else they are not even asked of the server.
bool TranslateEvent(int AType, int ADetail, bool AKeys, TMouseEvent& AEvent) {
  if (AType == MotionNotify) {
    AEvent.Kind = TMouseEventKind::mkMove;
    return true;
  }
  if (AType == KeyPress || AType == KeyRelease) {
    if (!AKeys || ADetail < EvdevKeycodeOffset) return false;
    AEvent.Kind = AType == KeyPress ? TMouseEventKind::mkKeyDown : TMouseEventKind::mkKeyUp;
    AEvent.Key = static_cast<TKeyCode>(ADetail - EvdevKeycodeOffset);
    return true;
  }
  if (AType != ButtonPress && AType != ButtonRelease) return false;
  if (ADetail >= Button4 && ADetail <= WheelRightButton) {
    if (AType != ButtonPress) return false;
    AEvent.Kind = TMouseEventKind::mkWheel;
    AEvent.Axis = ADetail < WheelLeftButton ? TScrollAxis::saVertical : TScrollAxis::saHorizontal;
    // 4 turns up and 7 right: the positive directions.
    const bool Positive = ADetail == Button4 || ADetail == WheelRightButton;
    AEvent.Amount = Positive ? WheelNotch : -WheelNotch;
    return true;
  }
  AEvent.Kind = AType == ButtonPress ? TMouseEventKind::mkPress : TMouseEventKind::mkRelease;
  switch (ADetail) {
    case Button1:
      AEvent.Button = TMouseButton::mbLeft;
      return true;
    case Button2:
      AEvent.Button = TMouseButton::mbMiddle;
      return true;
    case Button3:
      AEvent.Button = TMouseButton::mbRight;
      return true;
    default:
      return false;
  }
}

}  // namespace

struct TX11MouseHook::TImpl {
  explicit TImpl(TClock& AClock) : Clock(AClock) {}
  TClock& Clock;
  QString DisplayName;
  std::unique_ptr<TX11Connection> ControlConnection;
  std::unique_ptr<TX11Connection> DataConnection;
  Display* Control = nullptr;
  Display* Data = nullptr;
  XRecordContext Context = 0;
  bool Enabled = false;  // XRecordEnableContextAsync accepted
  bool Ended = false;    // end-of-data seen on the data connection
  bool Delivering = false;
  bool KeysWanted = false;    // for the next installation
  bool KeysRecorded = false;  // this installation's
  // Keys down when the recording began, until their release: RECORD sees
  // their auto-repeat as presses, which are no typing of the recording's.
  std::bitset<256> HeldAtStart;
  std::uint64_t Generation = 0;  // one per installation
  int DrainDepth = 0;            // Drain calls under way (the callback may nest)
  THookProc Proc;
  std::vector<TPendingEvent> Pending;
  TX11ServerClock ServerClock;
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
    const auto* Raw = reinterpret_cast<const xEvent*>(AData->data);
    const int Type = Raw->u.u.type & 0x7f;
    const unsigned Detail = Raw->u.u.detail;
    if ((Type == KeyPress || Type == KeyRelease) && HeldAtStart.test(Detail)) {
      if (Type == KeyPress) return;
      HeldAtStart.reset(Detail);
    }
    TPendingEvent Event;
    if (!TranslateEvent(Type, Detail, KeysRecorded, Event.Event)) return;
    Event.Event.Point = TPoint{Raw->u.keyButtonPointer.rootX, Raw->u.keyButtonPointer.rootY};
    Event.ServerTime = Raw->u.keyButtonPointer.time;
    // Xlib hands each event over once it has read it: our tick now is a
    // moment after the event happened.
    ServerClock.Observe(Event.ServerTime, Clock.GetTickCount());
    Pending.push_back(Event);
  }

  bool IsLost() const {
    return (ControlConnection && ControlConnection->IsLost()) ||
           (DataConnection && DataConnection->IsLost());
  }

  void Drain() {
    ++DrainDepth;
    if (!IsLost()) XRecordProcessReplies(Data);
    // A closed socket stays readable: without this the notifier would spin.
    if (IsLost() && Notifier) Notifier->setEnabled(false);
    Deliver();
    --DrainDepth;
  }

  void Deliver() {
    // The callback may remove the hook (or install a new one): check the
    // flag before every event and keep nothing of the batch after that.
    std::vector<TPendingEvent> Batch;
    Batch.swap(Pending);
    // Mapped with the estimate the whole batch gave, before a callback can
    // read more, so the batch keeps the server's spacing.
    for (TPendingEvent& Item : Batch) Item.Event.TimeMs = ServerClock.ToTickCount(Item.ServerTime);
    const std::uint64_t Installation = Generation;
    for (const TPendingEvent& Item : Batch) {
      if (!Delivering || Generation != Installation) return;
      THookProc Call = Proc;  // survives a Remove from inside the call
      Call(Item.Event);
    }
  }

  bool Open() {
    QString Error;
    ControlConnection = TX11Connection::Open(DisplayName, Error);
    if (!ControlConnection) return false;
    Control = ControlConnection->Handle();
    int Major = 0;
    int Minor = 0;
    if (!XRecordQueryVersion(Control, &Major, &Minor)) return false;
    DataConnection = TX11Connection::Open(DisplayName, Error);
    if (!DataConnection) return false;
    Data = DataConnection->Handle();

    XRecordRange* Range = XRecordAllocRange();
    if (!Range) return false;
    // The device events run KeyPress, KeyRelease, ButtonPress,
    // ButtonRelease, MotionNotify: without keys the server sends none.
    KeysRecorded = KeysWanted;
    Range->device_events.first = KeysRecorded ? KeyPress : ButtonPress;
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
    ServerClock.Reset();
    if (!XRecordEnableContextAsync(Data, Context, &TImpl::Intercept,
                                   reinterpret_cast<XPointer>(this))) {
      Delivering = false;
      return false;
    }
    Enabled = true;
    XFlush(Data);
    HeldAtStart.reset();
    if (KeysRecorded) {
      char Keys[32] = {};
      XQueryKeymap(Control, Keys);
      for (unsigned Code = 0; Code < 256; ++Code)
        if (Keys[Code / 8] & (1 << (Code % 8))) HeldAtStart.set(Code);
    }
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
    // With the server gone nothing can be asked of it: the connections are
    // only dropped.
    if (IsLost()) {
      Enabled = false;
      Context = 0;
    }
    if (Enabled) {
      // The disable is only queued on the control connection; once the
      // server has it, it ends the data stream, which we read to its end.
      XRecordDisableContext(Control, Context);
      XSync(Control, False);
      const auto Deadline = std::chrono::steady_clock::now() + DrainTimeout;
      XRecordProcessReplies(Data);
      while (!Ended && !IsLost()) {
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
    if (Context && !IsLost()) {
      XRecordFreeContext(Control, Context);
      XSync(Control, False);
    }
    DataConnection.reset();
    ControlConnection.reset();
    Data = nullptr;
    Control = nullptr;
    Context = 0;
    Enabled = false;
    Ended = false;
    Proc = nullptr;
  }
};

TX11MouseHook::TX11MouseHook(TClock& AClock, const QString& ADisplayName)
    : F(std::make_unique<TImpl>(AClock)) {
  // Taken now, so the hook talks to the display the program started on.
  F->DisplayName = X11DisplayNameFor(ADisplayName);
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
  if (F->ControlConnection || F->DataConnection) F->Close();
}

bool TX11MouseHook::IsInstalled() const { return F->Delivering; }

void TX11MouseHook::SetKeysWanted(bool AWanted) { F->KeysWanted = AWanted; }
