#include "platform/x11/TX11Hotkeys.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11ErrorTrap.h"
#include "platform/x11/TX11KeyMap.h"
#include "platform/x11/TX11OwnModifiers.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

constexpr unsigned CoreModifiers = ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask |
                                   Mod3Mask | Mod4Mask | Mod5Mask;

// Where the usual keymaps put Alt and Super; the grab names the mask, not
// the key, so either side's key matches.
unsigned XModifiersFor(TKeyModifiers AModifiers) {
  unsigned Mods = 0;
  if (AModifiers & kmAlt) Mods |= Mod1Mask;
  if (AModifiers & kmControl) Mods |= ControlMask;
  if (AModifiers & kmShift) Mods |= ShiftMask;
  if (AModifiers & kmMeta) Mods |= Mod4Mask;
  return Mods;
}

struct TEntry {
  int Id = 0;
  KeySym Sym = 0;
  unsigned XMods = 0;
  KeyCode Code = 0;  // 0 while not grabbed
  bool Down = false;
  unsigned Button = 0;  // a mouse button instead of a key (2, 8, 9)
  bool ButtonGrabbed = false;
  // The modifiers of our own input it is grabbed with as well; 0 none.
  unsigned ExtraMods = 0;
  // Down, with the keyboard given back at its press: its release goes to
  // the focused client, so the poll watches for it.
  bool ReleaseUnseen = false;
  // Its modifiers exactly, or with those of our own input.
  bool Matches(unsigned AMods) const {
    return AMods == XMods || (ExtraMods != 0 && AMods == (XMods | ExtraMods));
  }
};

}  // namespace

struct TX11Hotkeys::TImpl {
  TX11Hotkeys& Owner;
  std::unique_ptr<TX11Connection> Connection;
  TX11OwnModifiers* Own = nullptr;
  std::unique_ptr<QObject> Context;  // pending deliveries die with it
  std::unique_ptr<QSocketNotifier> Notifier;
  std::unique_ptr<QTimer> ReleasePoll;
  std::vector<TEntry> Entries;
  // Lock modifiers: each grab is repeated for every combination of them.
  std::vector<unsigned> LockCombos{0};
  unsigned LockBits = 0;
  int XkbEventBase = -1;
  bool DetectableRepeat = false;
  bool RegrabQueued = false;
  // Time of the last release per key code: a press with the same time is
  // the server's auto-repeat, not the user.
  Time LastRelease[256] = {};

  explicit TImpl(TX11Hotkeys& AOwner) : Owner(AOwner) {}
  Display* Dpy() const { return Connection->Handle(); }
  bool IsUsable() const { return Connection && !Connection->IsLost(); }

  void FindLockModifiers();
  bool Grab(TEntry& AEntry);
  void Ungrab(TEntry& AEntry);
  void Regrab();
  // Grabs every combination with the modifiers our input holds now added.
  void FollowOwnModifiers();
  void GrabExtra(TEntry& AEntry, unsigned AExtra);
  // Gives back AEntry's grabs with its extra modifiers, made with ACombos.
  void DropExtra(TEntry& AEntry, const std::vector<unsigned>& ACombos);
  void Drain();
  void QueueDrain();
  void HandleKey(const XKeyEvent& AEvent, bool APress);
  // Ends the active grab a hotkey's press began, so that the releases our
  // input makes now (a stop lets a macro's held keys go) reach the focused
  // client instead of us; the hotkey's own release is then polled for.
  void GiveKeyboardBack(TEntry& AEntry, Time ATime);
  void PollReleases();
  bool GrabButton(TEntry& AEntry);
  void HandleButton(const XButtonEvent& AEvent, bool APress);
  void Deliver(int AId);
  void DeliverRelease(int AId);
  // Lets the pending releases of ACode (of every key: nullopt) end their
  // presses.
  void EndPresses(std::optional<unsigned> ACode);
  // Releases seen in the batch being drained; a press of the same key at the
  // same time after one is the server's auto-repeat, so they wait for the
  // end of the batch.
  std::vector<std::pair<unsigned, Time>> PendingReleases;
};

void TX11Hotkeys::TImpl::FindLockModifiers() {
  Display* D = Dpy();
  const KeyCode NumLock = XKeysymToKeycode(D, XK_Num_Lock);
  const KeyCode ScrollLock = XKeysymToKeycode(D, XK_Scroll_Lock);
  unsigned NumMask = 0, ScrollMask = 0;
  std::array<std::uint8_t, 256> ModifierOf{};
  if (XModifierKeymap* Map = XGetModifierMapping(D)) {
    for (int Mod = 0; Mod < 8; ++Mod) {
      for (int K = 0; K < Map->max_keypermod; ++K) {
        const KeyCode Code = Map->modifiermap[Mod * Map->max_keypermod + K];
        if (Code == 0) continue;
        ModifierOf[Code] |= std::uint8_t(1u << Mod);
        if (Code == NumLock) NumMask |= 1u << Mod;
        if (Code == ScrollLock) ScrollMask |= 1u << Mod;
      }
    }
    XFreeModifiermap(Map);
  }
  if (Own) Own->SetModifierMap(ModifierOf);
  std::vector<unsigned> Locks{LockMask};
  for (unsigned Mask : {NumMask, ScrollMask})
    if (Mask && std::find(Locks.begin(), Locks.end(), Mask) == Locks.end()) Locks.push_back(Mask);
  LockBits = 0;
  for (unsigned Mask : Locks) LockBits |= Mask;
  LockCombos.assign(1, 0);
  for (unsigned Mask : Locks) {
    const std::size_t Count = LockCombos.size();
    for (std::size_t I = 0; I < Count; ++I) LockCombos.push_back(LockCombos[I] | Mask);
  }
}

bool TX11Hotkeys::TImpl::GrabButton(TEntry& AEntry) {
  Display* D = Dpy();
  if ((AEntry.XMods & LockBits) != 0) return false;
  const Window Root = DefaultRootWindow(D);
  TX11ErrorTrap Trap(D);
  for (unsigned Locks : LockCombos)
    XGrabButton(D, AEntry.Button, AEntry.XMods | Locks, Root, False,
                ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync, 0, 0);
  if (Trap.Sync()) {
    for (unsigned Locks : LockCombos) XUngrabButton(D, AEntry.Button, AEntry.XMods | Locks, Root);
    Trap.Sync();
    return false;
  }
  AEntry.ButtonGrabbed = true;
  AEntry.Down = false;
  return true;
}

void TX11Hotkeys::TImpl::HandleButton(const XButtonEvent& AEvent, bool APress) {
  const unsigned Mods = AEvent.state & CoreModifiers & ~LockBits &
                        ~(Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
  for (TEntry& Entry : Entries) {
    if (!Entry.ButtonGrabbed || Entry.Button != AEvent.button) continue;
    if (APress && Entry.Matches(Mods) && !Entry.Down) {
      Entry.Down = true;
      Deliver(Entry.Id);
    } else if (!APress && Entry.Down) {
      // The modifiers may be let go first; the button alone ends the press.
      Entry.Down = false;
      DeliverRelease(Entry.Id);
    }
  }
}

bool TX11Hotkeys::TImpl::Grab(TEntry& AEntry) {
  Display* D = Dpy();
  if (AEntry.Button != 0) return GrabButton(AEntry);
  const KeyCode Code = XKeysymToKeycode(D, AEntry.Sym);
  if (Code == 0 || (AEntry.XMods & LockBits) != 0) return false;
  const Window Root = DefaultRootWindow(D);
  TX11ErrorTrap Trap(D);
  for (unsigned Locks : LockCombos)
    XGrabKey(D, Code, AEntry.XMods | Locks, Root, False, GrabModeAsync, GrabModeAsync);
  const bool Refused = Trap.Sync();
  if (!IsUsable()) return false;
  if (Refused) {
    // Another client holds some variant: give back the ones we got.
    for (unsigned Locks : LockCombos) XUngrabKey(D, Code, AEntry.XMods | Locks, Root);
    Trap.Sync();
    return false;
  }
  AEntry.Code = Code;
  AEntry.Down = false;
  return true;
}

void TX11Hotkeys::TImpl::Ungrab(TEntry& AEntry) {
  Display* D = Dpy();
  DropExtra(AEntry, LockCombos);
  if (AEntry.ButtonGrabbed) {
    for (unsigned Locks : LockCombos)
      XUngrabButton(D, AEntry.Button, AEntry.XMods | Locks, DefaultRootWindow(D));
    AEntry.ButtonGrabbed = false;
    AEntry.Down = false;
    return;
  }
  if (AEntry.Code == 0) return;
  for (unsigned Locks : LockCombos)
    XUngrabKey(D, AEntry.Code, AEntry.XMods | Locks, DefaultRootWindow(D));
  AEntry.Code = 0;
  AEntry.Down = false;
}

void TX11Hotkeys::TImpl::Regrab() {
  RegrabQueued = false;
  if (!IsUsable()) return;
  // A grab whose key code and lock masks did not change stays in place:
  // releasing it even for a moment lets a press through unseen, and the
  // first XTest key press alone announces a new keyboard.
  Display* D = Dpy();
  const std::vector<unsigned> OldCombos = LockCombos;
  FindLockModifiers();
  const bool LocksChanged = LockCombos != OldCombos;
  for (TEntry& Entry : Entries) {
    if (Entry.Button != 0) {
      // A button grab does not depend on the keymap, only on the lock masks.
      if (!LocksChanged) continue;
      DropExtra(Entry, OldCombos);
      if (Entry.ButtonGrabbed)
        for (unsigned Locks : OldCombos)
          XUngrabButton(D, Entry.Button, Entry.XMods | Locks, DefaultRootWindow(D));
      Entry.ButtonGrabbed = false;
      GrabButton(Entry);
      continue;
    }
    if (!LocksChanged && Entry.Code != 0 && XKeysymToKeycode(D, Entry.Sym) == Entry.Code) continue;
    DropExtra(Entry, OldCombos);
    if (Entry.Code != 0) {
      for (unsigned Locks : OldCombos)
        XUngrabKey(D, Entry.Code, Entry.XMods | Locks, DefaultRootWindow(D));
      Entry.Code = 0;
      Entry.Down = false;
    }
    Grab(Entry);
  }
  FollowOwnModifiers();
  QueueDrain();
}

void TX11Hotkeys::TImpl::FollowOwnModifiers() {
  if (!Own || !IsUsable()) return;
  // The locks are grabbed in every state anyway.
  const unsigned Held = Own->Mask() & CoreModifiers & ~LockBits;
  for (TEntry& Entry : Entries) GrabExtra(Entry, Held & ~Entry.XMods);
}

void TX11Hotkeys::TImpl::GrabExtra(TEntry& AEntry, unsigned AExtra) {
  if (AEntry.ExtraMods == AExtra) return;
  DropExtra(AEntry, LockCombos);
  if (AExtra == 0 || (AEntry.Code == 0 && !AEntry.ButtonGrabbed)) return;
  Display* D = Dpy();
  const Window Root = DefaultRootWindow(D);
  const unsigned Mods = AEntry.XMods | AExtra;
  TX11ErrorTrap Trap(D);
  for (unsigned Locks : LockCombos) {
    if (AEntry.Button != 0)
      XGrabButton(D, AEntry.Button, Mods | Locks, Root, False, ButtonPressMask | ButtonReleaseMask,
                  GrabModeAsync, GrabModeAsync, 0, 0);
    else
      XGrabKey(D, AEntry.Code, Mods | Locks, Root, False, GrabModeAsync, GrabModeAsync);
  }
  if (!Trap.Sync()) {
    AEntry.ExtraMods = AExtra;
    return;
  }
  // Another client holds that combination: ours works again once our keys
  // are up.
  AEntry.ExtraMods = AExtra;
  DropExtra(AEntry, LockCombos);
  Trap.Sync();
}

void TX11Hotkeys::TImpl::DropExtra(TEntry& AEntry, const std::vector<unsigned>& ACombos) {
  if (AEntry.ExtraMods == 0) return;
  Display* D = Dpy();
  const Window Root = DefaultRootWindow(D);
  const unsigned Mods = AEntry.XMods | AEntry.ExtraMods;
  AEntry.ExtraMods = 0;
  for (unsigned Locks : ACombos) {
    if (AEntry.Button != 0)
      XUngrabButton(D, AEntry.Button, Mods | Locks, Root);
    else if (AEntry.Code != 0)
      XUngrabKey(D, AEntry.Code, Mods | Locks, Root);
  }
}

void TX11Hotkeys::TImpl::Deliver(int AId) {
  // Like WM_HOTKEY through the message queue: the handler runs from the
  // event loop, after the key event has been dealt with.
  QMetaObject::invokeMethod(
      Context.get(),
      [this, AId] {
        if (Owner.OnHotkey) Owner.OnHotkey(AId);
      },
      Qt::QueuedConnection);
}

void TX11Hotkeys::TImpl::EndPresses(std::optional<unsigned> ACode) {
  std::erase_if(PendingReleases, [&](const std::pair<unsigned, Time>& ARelease) {
    if (ACode && ARelease.first != *ACode) return false;
    for (TEntry& Entry : Entries)
      if (Entry.Code == ARelease.first && Entry.Down) {
        Entry.Down = false;
        Entry.ReleaseUnseen = false;
        DeliverRelease(Entry.Id);
      }
    return true;
  });
}

void TX11Hotkeys::TImpl::DeliverRelease(int AId) {
  QMetaObject::invokeMethod(
      Context.get(),
      [this, AId] {
        if (Owner.OnHotkeyReleased) Owner.OnHotkeyReleased(AId);
      },
      Qt::QueuedConnection);
}

void TX11Hotkeys::TImpl::HandleKey(const XKeyEvent& AEvent, bool APress) {
  const unsigned Code = AEvent.keycode & 0xFF;
  if (!APress) {
    // The modifiers may be let go first; the key alone ends the press.
    LastRelease[Code] = AEvent.time;
    PendingReleases.emplace_back(Code, AEvent.time);
    return;
  }
  const unsigned Mods = AEvent.state & CoreModifiers & ~LockBits;
  const bool Repeat = !DetectableRepeat && LastRelease[Code] != 0 && LastRelease[Code] == AEvent.time;
  // A repeat takes its release back; a new press ends the press before it.
  if (Repeat)
    std::erase_if(PendingReleases, [&](const std::pair<unsigned, Time>& ARelease) {
      return ARelease.first == Code && ARelease.second == AEvent.time;
    });
  else
    EndPresses(Code);
  for (TEntry& Entry : Entries) {
    if (Entry.Code != Code || !Entry.Matches(Mods)) continue;
    const bool Held = Entry.Down || Repeat;
    Entry.Down = true;
    // Only while our input holds keys: otherwise the grab stays until the
    // release, which then comes to us on the spot.
    if (Entry.ReleaseUnseen || (Own && Own->HoldsKeys())) GiveKeyboardBack(Entry, AEvent.time);
    if (!Held) Deliver(Entry.Id);
  }
}

void TX11Hotkeys::TImpl::GiveKeyboardBack(TEntry& AEntry, Time ATime) {
  XUngrabKeyboard(Dpy(), ATime);
  // Before the handler runs and a stop sends its releases.
  XFlush(Dpy());
  AEntry.ReleaseUnseen = true;
  if (!ReleasePoll) {
    ReleasePoll = std::make_unique<QTimer>();
    ReleasePoll->setInterval(10);
    QObject::connect(ReleasePoll.get(), &QTimer::timeout, Context.get(),
                     [this] { PollReleases(); });
  }
  if (!ReleasePoll->isActive()) ReleasePoll->start();
}

void TX11Hotkeys::TImpl::PollReleases() {
  bool Waiting = false;
  char Keys[32] = {};
  if (IsUsable()) XQueryKeymap(Dpy(), Keys);
  for (TEntry& Entry : Entries) {
    if (!Entry.ReleaseUnseen) continue;
    const bool Up = !IsUsable() || (Keys[Entry.Code / 8] & (1 << (Entry.Code % 8))) == 0;
    if (!Up) {
      Waiting = true;
      continue;
    }
    Entry.ReleaseUnseen = false;
    if (Entry.Down) {
      Entry.Down = false;
      DeliverRelease(Entry.Id);
    }
  }
  if (!Waiting) ReleasePoll->stop();
}

void TX11Hotkeys::TImpl::Drain() {
  Display* D = Dpy();
  while (IsUsable() && XPending(D) > 0) {
    XEvent Ev;
    XNextEvent(D, &Ev);
    if (Ev.type == KeyPress || Ev.type == KeyRelease) {
      HandleKey(Ev.xkey, Ev.type == KeyPress);
    } else if (Ev.type == ButtonPress || Ev.type == ButtonRelease) {
      HandleButton(Ev.xbutton, Ev.type == ButtonPress);
    } else if (Ev.type == MappingNotify) {
      XRefreshKeyboardMapping(&Ev.xmapping);
      if (Ev.xmapping.request != MappingPointer && !RegrabQueued) {
        RegrabQueued = true;
        QTimer::singleShot(0, Context.get(), [this] { Regrab(); });
      }
    } else if (XkbEventBase >= 0 && Ev.type == XkbEventBase) {
      const auto* Xkb = reinterpret_cast<const XkbAnyEvent*>(&Ev);
      if (Xkb->xkb_type == XkbMapNotify)
        XkbRefreshKeyboardMapping(reinterpret_cast<XkbMapNotifyEvent*>(&Ev));
      if ((Xkb->xkb_type == XkbMapNotify || Xkb->xkb_type == XkbNewKeyboardNotify) &&
          !RegrabQueued) {
        RegrabQueued = true;
        QTimer::singleShot(0, Context.get(), [this] { Regrab(); });
      }
    }
  }
  EndPresses(std::nullopt);
  // A closed socket stays readable: without this the notifier would spin.
  if (!IsUsable() && Notifier) Notifier->setEnabled(false);
}

void TX11Hotkeys::TImpl::QueueDrain() {
  // A round trip of ours may have read events into Xlib's queue, where the
  // socket notifier cannot see them.
  QTimer::singleShot(0, Context.get(), [this] { Drain(); });
}

TX11Hotkeys::TX11Hotkeys(const QString& ADisplayName, QString& AError, TX11OwnModifiers* AOwn)
    : F(std::make_unique<TImpl>(*this)) {
  F->Connection = TX11Connection::Open(ADisplayName, AError);
  if (!F->Connection) return;
  Display* D = F->Dpy();
  F->Context = std::make_unique<QObject>();
  F->Own = AOwn;
  int Opcode, Error, Major = XkbMajorVersion, Minor = XkbMinorVersion;
  if (XkbQueryExtension(D, &Opcode, &F->XkbEventBase, &Error, &Major, &Minor)) {
    // Only on this connection: held keys then repeat as presses alone.
    Bool Supported = False;
    XkbSetDetectableAutoRepeat(D, True, &Supported);
    F->DetectableRepeat = Supported;
    XkbSelectEvents(D, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                    XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
  } else {
    F->XkbEventBase = -1;
  }
  F->FindLockModifiers();
  if (F->Own)
    // From the sending thread: the grabs follow on ours.
    F->Own->SetOnChanged([Impl = F.get()] {
      QMetaObject::invokeMethod(
          Impl->Context.get(), [Impl] { Impl->FollowOwnModifiers(); }, Qt::QueuedConnection);
    });
  XSync(D, False);
  F->Notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(D), QSocketNotifier::Read);
  QObject::connect(F->Notifier.get(), &QSocketNotifier::activated, F->Context.get(),
                   [this] { F->Drain(); });
  F->QueueDrain();
}

TX11Hotkeys::~TX11Hotkeys() {
  if (F->Own) F->Own->SetOnChanged(nullptr);
  F->Notifier.reset();
  if (!F->IsUsable()) return;
  for (TEntry& Entry : F->Entries) F->Ungrab(Entry);
  XSync(F->Dpy(), False);
}

bool TX11Hotkeys::IsOpen() const { return F->Connection != nullptr; }

bool TX11Hotkeys::Register(int AId, const TKeyCombination& ACombination) {
  if (!F->IsUsable()) return false;
  TEntry Entry;
  Entry.Id = AId;
  Entry.XMods = XModifiersFor(ACombination.Modifiers);
  if (IsMouseButton(ACombination.Key)) {
    Entry.Button = ACombination.Key == TKey::keyMouseMiddle ? 2
                   : ACombination.Key == TKey::keyMouseBack ? 8
                                                            : 9;
    for (const TEntry& Other : F->Entries)
      if (Other.ButtonGrabbed && Other.Button == Entry.Button && Other.XMods == Entry.XMods)
        return false;
    const bool Ok = F->Grab(Entry);
    if (Ok) F->Entries.push_back(Entry);
    if (Ok) F->FollowOwnModifiers();
    F->QueueDrain();
    return Ok;
  }
  Entry.Sym = X11KeysymFor(ACombination.Key);
  if (Entry.Sym == 0) return false;
  const KeyCode Code = XKeysymToKeycode(F->Dpy(), Entry.Sym);
  for (const TEntry& Other : F->Entries)
    if (Other.Code != 0 && Other.Code == Code && Other.XMods == Entry.XMods) return false;
  const bool Ok = F->Grab(Entry);
  if (Ok) F->Entries.push_back(Entry);
  if (Ok) F->FollowOwnModifiers();
  F->QueueDrain();
  return Ok;
}

bool TX11Hotkeys::Unregister(int AId) {
  if (!F->IsUsable()) return false;
  bool Found = false;
  for (auto It = F->Entries.begin(); It != F->Entries.end();) {
    if (It->Id == AId) {
      F->Ungrab(*It);
      It = F->Entries.erase(It);
      Found = true;
    } else {
      ++It;
    }
  }
  XSync(F->Dpy(), False);
  F->QueueDrain();
  return Found;
}
