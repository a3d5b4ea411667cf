// The virtual keyboard against a private headless sway, checked by an
// independent client that holds the keyboard focus: the key codes, their
// order and the modifier state its wl_keyboard is told of.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TSwaySession.h"
#include "platform/linux/TThreadRunner.h"
#include "platform/wayland/TWaylandKeymap.h"
#include "platform/wayland/TWaylandPlatform.h"
#include "platform/wayland/TWaylandVirtualKeyboard.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

const TSwayOutput Main{1280, 720, 0, 0};

// Real modifier masks, in every XKB keymap's order: Shift, Lock, Control,
// Mod1..Mod5; evdev puts Alt on Mod1 and Super on Mod4.
constexpr std::uint32_t ShiftMask = 1u << 0;
constexpr std::uint32_t LockMask = 1u << 1;
constexpr std::uint32_t ControlMask = 1u << 2;
constexpr std::uint32_t AltMask = 1u << 3;
constexpr std::uint32_t SuperMask = 1u << 6;

// One line of what the watcher's wl_keyboard heard: a key, or the
// modifiers (depressed, locked) it was told of.
struct TSeen {
  bool IsKey;
  std::uint32_t Code;  // key
  bool Pressed;        // key
  std::uint32_t Depressed;
  std::uint32_t Locked;
  bool operator==(const TSeen&) const = default;
};

TSeen Key(std::uint32_t ACode, bool APressed) { return {true, ACode, APressed, 0, 0}; }
TSeen Mods(std::uint32_t ADepressed, std::uint32_t ALocked = 0) {
  return {false, 0, false, ADepressed, ALocked};
}

std::ostream& operator<<(std::ostream& AOut, const TSeen& ASeen) {
  if (ASeen.IsKey) return AOut << "key " << ASeen.Code << (ASeen.Pressed ? " down" : " up");
  return AOut << "modifiers " << ASeen.Depressed << " locked " << ASeen.Locked;
}

class TWaylandKeyboard : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(FSession.Start()); }

  // The keyboard's keys and modifiers from AFrom on, once AKeys keys have
  // come and then nothing for a moment (a modifiers event follows its key).
  std::vector<TSeen> Heard(std::size_t AFrom, std::size_t AKeys) {
    EXPECT_TRUE(FSession.Watcher->WaitFor(
        AFrom,
        [&, Seen = std::size_t(0)](const TWlPointerEvent& AEvent) mutable {
          return AEvent.Kind == TWlEventKind::wekKey && ++Seen == AKeys;
        },
        10000))
        << "fewer than " << AKeys << " keys arrived";
    // A marker after them, so that what came before it is complete.
    const std::size_t Marker = FSession.Watcher->Count();
    FSession.Sink->PressKey(KEY_F24);
    FSession.Sink->ReleaseKey(KEY_F24);
    EXPECT_TRUE(FSession.Watcher->WaitFor(Marker, [](const TWlPointerEvent& AEvent) {
      return AEvent.Kind == TWlEventKind::wekKey && AEvent.Button == KEY_F24 && !AEvent.Pressed;
    }));
    std::vector<TSeen> Result;
    for (const TWlPointerEvent& E : FSession.Watcher->EventsFrom(AFrom)) {
      if (E.Kind == TWlEventKind::wekKey && E.Button == KEY_F24) break;
      if (E.Kind == TWlEventKind::wekKey)
        Result.push_back(Key(E.Button, E.Pressed));
      else if (E.Kind == TWlEventKind::wekModifiers)
        Result.push_back(Mods(E.Modifiers[0], E.Modifiers[2]));
      else
        ADD_FAILURE() << "an event other than a key or the modifiers, kind "
                      << static_cast<int>(E.Kind);
    }
    return Result;
  }

  TSwaySession FSession{{Main}, true};
};

struct TKeyCase {
  const char* Name;
  // Positive: press, negative: release.
  std::vector<int> Sent;
  std::vector<TSeen> Expected;
};

void PrintTo(const TKeyCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

const std::vector<TKeyCase> KeyCases = {
    {"PlainKey", {KEY_A, -KEY_A}, {Key(KEY_A, true), Key(KEY_A, false)}},
    {"ShiftedKey",
     {KEY_LEFTSHIFT, KEY_A, -KEY_A, -KEY_LEFTSHIFT},
     {Key(KEY_LEFTSHIFT, true), Mods(ShiftMask), Key(KEY_A, true), Key(KEY_A, false),
      Key(KEY_LEFTSHIFT, false), Mods(0)}},
    {"ControlAltSuperTogether",
     {KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTMETA, KEY_T, -KEY_T, -KEY_LEFTMETA, -KEY_LEFTALT,
      -KEY_LEFTCTRL},
     {Key(KEY_LEFTCTRL, true), Mods(ControlMask), Key(KEY_LEFTALT, true),
      Mods(ControlMask | AltMask), Key(KEY_LEFTMETA, true), Mods(ControlMask | AltMask | SuperMask),
      Key(KEY_T, true), Key(KEY_T, false), Key(KEY_LEFTMETA, false), Mods(ControlMask | AltMask),
      Key(KEY_LEFTALT, false), Mods(ControlMask), Key(KEY_LEFTCTRL, false), Mods(0)}},
    // The right-hand ones are modifiers as well.
    {"RightShiftAndControl",
     {KEY_RIGHTSHIFT, KEY_RIGHTCTRL, -KEY_RIGHTSHIFT, -KEY_RIGHTCTRL},
     {Key(KEY_RIGHTSHIFT, true), Mods(ShiftMask), Key(KEY_RIGHTCTRL, true),
      Mods(ShiftMask | ControlMask), Key(KEY_RIGHTSHIFT, false), Mods(ControlMask),
      Key(KEY_RIGHTCTRL, false), Mods(0)}},
    // Caps Lock stays on between its taps.
    {"CapsLockLocksUntilTheNextTap",
     {KEY_CAPSLOCK, -KEY_CAPSLOCK, KEY_B, -KEY_B, KEY_CAPSLOCK, -KEY_CAPSLOCK},
     {Key(KEY_CAPSLOCK, true), Mods(LockMask, LockMask), Key(KEY_CAPSLOCK, false),
      Mods(0, LockMask), Key(KEY_B, true), Key(KEY_B, false), Key(KEY_CAPSLOCK, true),
      Mods(LockMask, LockMask), Key(KEY_CAPSLOCK, false), Mods(0)}},
    // A key pressed again while down (a hand-written macro) goes out as
    // asked, and its one release leaves no modifier behind.
    {"APressOfAKeyAlreadyDown",
     {KEY_LEFTSHIFT, KEY_LEFTSHIFT, -KEY_LEFTSHIFT, KEY_C, -KEY_C},
     {Key(KEY_LEFTSHIFT, true), Mods(ShiftMask), Key(KEY_LEFTSHIFT, true),
      Key(KEY_LEFTSHIFT, false), Mods(0), Key(KEY_C, true), Key(KEY_C, false)}},
    // A release of a key never pressed is not sent (nor a second one).
    {"AReleaseOfAKeyNotDown",
     {-KEY_LEFTCTRL, KEY_D, -KEY_D, -KEY_D},
     {Key(KEY_D, true), Key(KEY_D, false)}},
    // Overlapping keys, released out of order, and keys without a letter.
    {"OverlappingKeys",
     {KEY_ENTER, KEY_SPACE, -KEY_ENTER, KEY_F5, -KEY_SPACE, -KEY_F5},
     {Key(KEY_ENTER, true), Key(KEY_SPACE, true), Key(KEY_ENTER, false), Key(KEY_F5, true),
      Key(KEY_SPACE, false), Key(KEY_F5, false)}},
};

class TWaylandKeyCase : public TWaylandKeyboard, public ::testing::WithParamInterface<TKeyCase> {};

}  // namespace

TEST_P(TWaylandKeyCase, ArriveExactlyAndInOrder) {
  const std::size_t From = FSession.Watcher->Count();
  for (int Sent : GetParam().Sent) {
    if (Sent > 0)
      FSession.Sink->PressKey(static_cast<TKeyCode>(Sent));
    else
      FSession.Sink->ReleaseKey(static_cast<TKeyCode>(-Sent));
  }
  const std::vector<TSeen>& Expected = GetParam().Expected;
  const auto Keys = static_cast<std::size_t>(
      std::count_if(Expected.begin(), Expected.end(), [](const TSeen& A) { return A.IsKey; }));
  EXPECT_EQ(Heard(From, Keys), Expected);
  ASSERT_NE(FSession.Sink->Keyboard(), nullptr);
  EXPECT_TRUE(FSession.Sink->Keyboard()->KeysDown().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, TWaylandKeyCase, ::testing::ValuesIn(KeyCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TWaylandKeyboard, BurstOfKeysAllArriveInOrder) {
  // Well past what libwayland's buffer and the socket hold at once.
  constexpr int Taps = 3000;
  const std::vector<TKeyCode> Letters = {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U};
  const std::size_t From = FSession.Watcher->Count();
  for (int I = 0; I < Taps; ++I) {
    FSession.Sink->PressKey(Letters[I % Letters.size()]);
    FSession.Sink->ReleaseKey(Letters[I % Letters.size()]);
  }
  const std::vector<TSeen> Got = Heard(From, 2 * Taps);
  ASSERT_EQ(Got.size(), std::size_t(2 * Taps));
  std::size_t Wrong = 0;
  for (std::size_t I = 0; I < Got.size(); ++I)
    if (Got[I] != Key(Letters[(I / 2) % Letters.size()], I % 2 == 0)) ++Wrong;
  EXPECT_EQ(Wrong, 0u);
  EXPECT_TRUE(FSession.Connection->IsAlive());
  EXPECT_TRUE(FSession.Sway.IsAlive());
}

TEST_F(TWaylandKeyboard, NoKeyIsSentForKeyZero) {
  const std::size_t From = FSession.Watcher->Count();
  FSession.Sink->PressKey(0);
  FSession.Sink->ReleaseKey(0);
  FSession.Sink->PressKey(KEY_Z);
  FSession.Sink->ReleaseKey(KEY_Z);
  EXPECT_EQ(Heard(From, 2), (std::vector<TSeen>{Key(KEY_Z, true), Key(KEY_Z, false)}));
}

// A sink that goes with keys and a button down leaves nothing held: the
// client hears the releases and the modifiers cleared.
TEST_F(TWaylandKeyboard, ASinkThatGoesReleasesWhatItHeld) {
  const std::size_t From = FSession.Watcher->Count();
  FSession.Sink->PressKey(KEY_LEFTSHIFT);
  FSession.Sink->PressKey(KEY_K);
  FSession.Sink->Press(TMouseButton::mbLeft);
  ASSERT_TRUE(FSession.Watcher->WaitFor(
      From, [](const TWlPointerEvent& AEvent) { return AEvent.Kind == TWlEventKind::wekButton; }));
  FSession.Sink.reset();
  // The device itself goes as well, and with it the seat's keyboard: the
  // watcher's keyboard may go before its last events are read, but these
  // come first.
  const auto Released = [&](TWlEventKind AKind, std::uint32_t ACode) {
    return FSession.Watcher->WaitFor(From, [&](const TWlPointerEvent& AEvent) {
      return AEvent.Kind == AKind && AEvent.Button == ACode && !AEvent.Pressed;
    });
  };
  EXPECT_TRUE(Released(TWlEventKind::wekKey, KEY_K));
  EXPECT_TRUE(Released(TWlEventKind::wekKey, KEY_LEFTSHIFT));
  EXPECT_TRUE(Released(TWlEventKind::wekButton, BTN_LEFT));
  std::vector<TSeen> Keys;
  for (const TWlPointerEvent& E : FSession.Watcher->EventsFrom(From)) {
    if (E.Kind == TWlEventKind::wekKey) Keys.push_back(Key(E.Button, E.Pressed));
    if (E.Kind == TWlEventKind::wekModifiers) Keys.push_back(Mods(E.Modifiers[0]));
  }
  // Last pressed, first released.
  EXPECT_EQ(Keys, (std::vector<TSeen>{Key(KEY_LEFTSHIFT, true), Mods(ShiftMask), Key(KEY_K, true),
                                      Key(KEY_K, false), Key(KEY_LEFTSHIFT, false), Mods(0)}));
  EXPECT_TRUE(FSession.Sway.IsAlive());
}

// The backend's sink on the window's thread and the runner's own
// connection on the runner's thread, each with a keyboard of its own that
// its first key brings; the runner's wheel as well.
TEST(WaylandKeyboardConnections, KeysFromTheBackendAndTheRunnerConnectionArrive) {
  TSwaySession S({Main}, true);
  ASSERT_NO_FATAL_FAILURE(S.Start());
  ASSERT_NO_FATAL_FAILURE(S.OpenBackend());

  const auto Sees = [&](std::size_t AFrom, TWlEventKind AKind, std::uint32_t ACode) {
    return S.Watcher->WaitFor(AFrom, [&](const TWlPointerEvent& AEvent) {
      return AEvent.Kind == AKind && AEvent.Button == ACode && !AEvent.Pressed;
    });
  };
  const auto TapOnTheBackend = [&](TKeyCode AKey) {
    const std::size_t From = S.Watcher->Count();
    S.Platform->Input().PressKey(AKey);
    S.Platform->Input().ReleaseKey(AKey);
    return Sees(From, TWlEventKind::wekKey, AKey);
  };
  // sway offers the virtual keyboard: no notice that keys go nowhere.
  EXPECT_TRUE(S.Platform->Input().SendsKeys());
  EXPECT_TRUE(TapOnTheBackend(KEY_G));
  {
    TThreadRunner Runner(std::move(S.RunnerInput));
    EXPECT_TRUE(Runner.Input().SendsKeys());
    std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
    Timer->OnTimeout = [&] {
      // Stopped first: once the events are seen, this thread resets Timer.
      Timer->Stop();
      Runner.Input().PressKey(KEY_H);
      Runner.Input().ReleaseKey(KEY_H);
      Runner.Input().Scroll(TScrollAxis::saVertical, -WheelNotch);
    };
    const std::size_t From = S.Watcher->Count();
    {
      const auto Lock = Runner.Lock();
      Timer->Start(5);
    }
    EXPECT_TRUE(Sees(From, TWlEventKind::wekKey, KEY_H));
    EXPECT_TRUE(S.Watcher->WaitFor(From, [](const TWlPointerEvent& AEvent) {
      return AEvent.Kind == TWlEventKind::wekAxisDiscrete && AEvent.Steps == 1;
    }));
    Timer.reset();
  }
  // And the backend's again, after the runner's keyboard had the seat.
  EXPECT_TRUE(TapOnTheBackend(KEY_J));
  EXPECT_TRUE(S.Sway.IsAlive());
}

namespace {

// The keyboard of another program, with a layout of its own, made the
// seat's keyboard by a tap of a key nobody reads.
class TOtherKeyboard {
 public:
  TOtherKeyboard(const std::string& ASocket, const char* ALayout) {
    QString Error;
    FConnection = TWaylandConnection::Open(QString::fromStdString(ASocket), Error);
    if (!FConnection || !FConnection->VirtualKeyboardManager()) return;
    xkb_context* Context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names Names = {"evdev", "pc105", ALayout, "", ""};
    xkb_keymap* Keymap = xkb_keymap_new_from_names(Context, &Names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* Text = Keymap ? xkb_keymap_get_as_string(Keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    const int File = memfd_create("test-keymap", MFD_CLOEXEC);
    if (Text && File >= 0) {
      const std::size_t Size = std::strlen(Text) + 1;
      if (write(File, Text, Size) == ssize_t(Size)) {
        FKeyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
            FConnection->VirtualKeyboardManager(), FConnection->Seat());
        zwp_virtual_keyboard_v1_keymap(FKeyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, File,
                                       std::uint32_t(Size));
        FConnection->Roundtrip();
        for (std::uint32_t State : {WL_KEYBOARD_KEY_STATE_PRESSED, WL_KEYBOARD_KEY_STATE_RELEASED})
          zwp_virtual_keyboard_v1_key(FKeyboard, 0, KEY_F23, State);
        FConnection->Roundtrip();
      }
    }
    if (File >= 0) close(File);
    std::free(Text);
    xkb_keymap_unref(Keymap);
    xkb_context_unref(Context);
  }
  ~TOtherKeyboard() {
    if (!FKeyboard) return;
    // Not at once: sway 1.7 is not to see a device go right after it came.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    zwp_virtual_keyboard_v1_destroy(FKeyboard);
    FConnection->Roundtrip();
  }
  bool IsReady() const { return FKeyboard != nullptr; }

 private:
  std::unique_ptr<TWaylandConnection> FConnection;
  zwp_virtual_keyboard_v1* FKeyboard = nullptr;
};

struct TKeymapCase {
  const char* Name;
  const char* OtherLayout;  // null: the seat has no keyboard before ours
  bool FromTheSeat;
  xkb_keysym_t KeyY;  // what the key in the Y place types
};

void PrintTo(const TKeymapCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TWaylandKeymapCase : public ::testing::TestWithParam<TKeymapCase> {};

}  // namespace

// Keys are replayed by their place, so the keymap says what they type: the
// seat's (the user's layout) where there is one.
TEST_P(TWaylandKeymapCase, TheKeymapIsTheSeatsWhenItHasOne) {
  TSwaySession S({Main});
  ASSERT_NO_FATAL_FAILURE(S.Start());
  std::unique_ptr<TOtherKeyboard> Other;
  if (GetParam().OtherLayout) {
    Other = std::make_unique<TOtherKeyboard>(S.Sway.SocketPath(), GetParam().OtherLayout);
    ASSERT_TRUE(Other->IsReady());
  }
  QString Error;
  ASSERT_TRUE(S.Sink->PrepareKeyboard(Error)) << Error.toStdString();
  const TWaylandVirtualKeyboard& Keyboard = *S.Sink->Keyboard();
  EXPECT_EQ(Keyboard.HasTheSeatsKeymap(), GetParam().FromTheSeat);
  xkb_state* State = xkb_state_new(Keyboard.Keymap().Keymap());
  ASSERT_NE(State, nullptr);
  EXPECT_EQ(xkb_state_key_get_one_sym(State, KEY_Y + 8), GetParam().KeyY);
  xkb_state_unref(State);
  // What is handed over is a whole keymap with its NUL.
  const QByteArray& Text = Keyboard.Keymap().Text();
  ASSERT_FALSE(Text.isEmpty());
  EXPECT_EQ(Text.back(), '\0');
  EXPECT_TRUE(Text.startsWith("xkb_keymap"));
}

INSTANTIATE_TEST_SUITE_P(Keymaps, TWaylandKeymapCase,
                         ::testing::Values(TKeymapCase{"NoKeyboardBefore", nullptr, false,
                                                       XKB_KEY_y},
                                           TKeymapCase{"AGermanKeyboard", "de", true, XKB_KEY_z},
                                           TKeymapCase{"AUsKeyboard", "us", true, XKB_KEY_y}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });
