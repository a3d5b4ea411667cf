// kivo-wayland-watcher: an independent Wayland client for tests. It covers
// every output with a fullscreen overlay layer surface and prints one line
// per pointer event that reaches it, with layout coordinates, so a test sees
// where input landed as any application under the pointer would. With
// --keyboard its first surface also takes the keyboard focus (which X11
// windows then lose) and it prints the keyboard's events too.
//
//   output <index> <name> <x> <y> <width> <height>   one per output, then
//   ready                                            surfaces are mapped
//   pointer                                          the seat's pointer is ours
//   enter <output> <x> <y> <us>
//   leave <output> <us>
//   motion <output> <x> <y> <time-ms> <us>
//   button <output> <code> <1 pressed|0 released> <time-ms> <us>
//   axissource <source> <us>
//   axis <output> <axis> <value> <time-ms> <us>
//   axisdiscrete <axis> <steps> <us>
//   axisstop <axis> <time-ms> <us>
//   frame <us>
//   keyboard                                         the seat's keyboard is ours
//   kbenter <output> <us>
//   kbleave <us>
//   key <code> <1 pressed|0 released> <time-ms> <us>
//   modifiers <depressed> <latched> <locked> <group> <us>
//
// x, y are layout coordinates (output position + surface position); <us> is
// CLOCK_MONOTONIC when the event was read; <time-ms> is the compositor's
// event time.
#include <wayland-client.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

// One output and the surface that covers it. Index is its place in TWatcher::Outputs and the
// number printed in every line that names an output.
struct TOutput {
  int Index = 0;
  wl_output* Output = nullptr;
  zxdg_output_v1* Xdg = nullptr;
  std::string Name;
  int X = 0, Y = 0, Width = 0, Height = 0;
  wl_surface* Surface = nullptr;
  zwlr_layer_surface_v1* Layer = nullptr;
  wl_buffer* Buffer = nullptr;
  bool Configured = false;
};

// The state shared by the callbacks. It lives in main and is handed to most listeners as their
// data pointer.
struct TWatcher {
  wl_display* Display = nullptr;
  wl_registry* Registry = nullptr;
  wl_compositor* Compositor = nullptr;
  wl_shm* Shm = nullptr;
  wl_seat* Seat = nullptr;
  wl_pointer* Pointer = nullptr;
  wl_keyboard* Keyboard = nullptr;
  bool WantsKeyboard = false;
  zxdg_output_manager_v1* XdgManager = nullptr;
  zwlr_layer_shell_v1* LayerShell = nullptr;
  // Held by pointer so that each TOutput keeps its address while the vector grows: listeners and
  // surface user data store that address.
  std::vector<std::unique_ptr<TOutput>> Outputs;
  // The output under the pointer, null between a leave and the next enter. Motion, button and axis
  // events carry no surface, so they take their output from here.
  TOutput* Focus = nullptr;
  // The last set the seat announced. It is stored because it can arrive before Ready, when no
  // device may be taken yet.
  std::uint32_t Capabilities = 0;
  bool Ready = false;
};

std::int64_t NowUs() {
  timespec T;
  clock_gettime(CLOCK_MONOTONIC, &T);
  // Widened before the multiplication so it is done in 64 bits: 12 s and 345678901 ns give
  // 12345678.
  return std::int64_t(T.tv_sec) * 1000000 + T.tv_nsec / 1000;
}

// Reports on stdout because that is the stream the test parses: Fail("memfd") prints "error
// memfd". The flush is needed, as _Exit does not write out stdio buffers.
[[noreturn]] void Fail(const char* AWhat) {
  std::fprintf(stdout, "error %s\n", AWhat);
  std::fflush(stdout);
  std::_Exit(1);
}

// ---- outputs

void OnXdgPosition(void* AData, zxdg_output_v1*, std::int32_t AX, std::int32_t AY) {
  // The position is in the compositor's layout, so adding a surface position to it gives layout
  // coordinates across all outputs.
  auto* Output = static_cast<TOutput*>(AData);
  Output->X = AX;
  Output->Y = AY;
}
// The logical size, printed in the output line and used as the fallback when a configure event
// leaves the size open.
void OnXdgSize(void* AData, zxdg_output_v1*, std::int32_t AWidth, std::int32_t AHeight) {
  auto* Output = static_cast<TOutput*>(AData);
  Output->Width = AWidth;
  Output->Height = AHeight;
}
// Nothing to do, but the slot must be filled: libwayland aborts when an event arrives for a null
// listener entry.
void OnXdgDone(void*, zxdg_output_v1*) {}
void OnXdgName(void* AData, zxdg_output_v1*, const char* AName) {
  // Copied into the string, since the argument is valid only during the callback.
  static_cast<TOutput*>(AData)->Name = AName;
}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener XdgListener = {OnXdgPosition, OnXdgSize, OnXdgDone, OnXdgName,
                                             OnXdgDescription};

// ---- layer surfaces

// A buffer of one colour over the whole output: a surface without content
// takes no input.
wl_buffer* SolidBuffer(wl_shm* AShm, int AWidth, int AHeight) {
  // Four bytes a pixel with no padding: 1920 x 1080 gives a stride of 7680 and a size of 8294400
  // bytes.
  const int Stride = AWidth * 4;
  const std::size_t Size = std::size_t(Stride) * AHeight;
  const int Fd = memfd_create("kivo-watcher", MFD_CLOEXEC);
  // A new memfd is empty; without ftruncate the writes through the mapping would raise SIGBUS.
  if (Fd < 0 || ftruncate(Fd, static_cast<off_t>(Size)) != 0) Fail("memfd");
  void* Pixels = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
  if (Pixels == MAP_FAILED) Fail("mmap");
  auto* P = static_cast<std::uint32_t*>(Pixels);
  for (std::size_t I = 0; I < Size / 4; ++I) P[I] = 0xff203040;
  // The pixels stay in the memfd, which the compositor maps for itself, so this side's mapping is
  // no longer needed after the fill.
  munmap(Pixels, Size);
  wl_shm_pool* Pool = wl_shm_create_pool(AShm, Fd, static_cast<std::int32_t>(Size));
  wl_buffer* Buffer =
      wl_shm_pool_create_buffer(Pool, 0, AWidth, AHeight, Stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland duplicates the descriptor when it
  // queues the request, so both the pool and Fd can go now.
  wl_shm_pool_destroy(Pool);
  close(Fd);
  return Buffer;
}

// OnLayerConfigure gets a TOutput as its data and reaches the shared wl_shm through this. main
// sets it before any listener can run.
TWatcher* GWatcher = nullptr;

void OnLayerConfigure(void* AData, zwlr_layer_surface_v1* ALayer, std::uint32_t ASerial,
                      std::uint32_t AWidth, std::uint32_t AHeight) {
  auto* Output = static_cast<TOutput*>(AData);
  // Must come before the commit below: layer-shell wants a configure acknowledged before the
  // commit that answers it.
  zwlr_layer_surface_v1_ack_configure(ALayer, ASerial);
  // The buffer is made at the first configure, because layer-shell forbids attaching one earlier.
  // Later configures are acknowledged and committed with the same buffer.
  if (!Output->Buffer) {
    // A zero in a configure leaves that dimension to the client, so the xdg-output size fills in:
    // 0 x 1080 on an output 1920 wide gives 1920 x 1080.
    const int W = AWidth ? int(AWidth) : Output->Width;
    const int H = AHeight ? int(AHeight) : Output->Height;
    Output->Buffer = SolidBuffer(GWatcher->Shm, W, H);
    wl_surface_attach(Output->Surface, Output->Buffer, 0, 0);
    wl_surface_damage(Output->Surface, 0, 0, W, H);
  }
  wl_surface_commit(Output->Surface);
  // main dispatches events until this is set on every output.
  Output->Configured = true;
}
// Without its surface an output would no longer report input, so the program ends with an error
// line rather than go on partly blind.
void OnLayerClosed(void*, zwlr_layer_surface_v1*) { Fail("layer surface closed"); }
const zwlr_layer_surface_v1_listener LayerListener = {OnLayerConfigure, OnLayerClosed};

// Asks for the surface but draws nothing: the compositor answers with a configure event, and
// OnLayerConfigure attaches the buffer. Needs the output's Index to be set already.
void CoverOutput(TWatcher& AWatcher, TOutput& AOutput) {
  AOutput.Surface = wl_compositor_create_surface(AWatcher.Compositor);
  // The way back from a surface in an input event to its output; OutputOf reads it.
  wl_surface_set_user_data(AOutput.Surface, &AOutput);
  AOutput.Layer =
      zwlr_layer_shell_v1_get_layer_surface(AWatcher.LayerShell, AOutput.Surface, AOutput.Output,
                                            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "kivo-watcher");
  zwlr_layer_surface_v1_add_listener(AOutput.Layer, &LayerListener, &AOutput);
  zwlr_layer_surface_v1_set_anchor(
      AOutput.Layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  // Zero leaves the size to the compositor, which is allowed only with opposite edges anchored, as
  // they are above.
  zwlr_layer_surface_v1_set_size(AOutput.Layer, 0, 0);
  // With -1 the surface ignores the space that panels reserve and reaches the output's real edges,
  // so surface position plus output position is the layout position.
  zwlr_layer_surface_v1_set_exclusive_zone(AOutput.Layer, -1);
  // One surface with the focus: sway would move it between several.
  const bool TakesKeys = AWatcher.WantsKeyboard && AOutput.Index == 0;
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      AOutput.Layer, TakesKeys ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                               : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  // This first commit must carry no buffer; it is what makes the compositor send the first
  // configure.
  wl_surface_commit(AOutput.Surface);
}

// ---- pointer

TOutput* OutputOf(wl_surface* ASurface) {
  // libwayland passes null for a surface already destroyed on this side, so callers must handle a
  // null result: they skip the event or print -1.
  return ASurface ? static_cast<TOutput*>(wl_surface_get_user_data(ASurface)) : nullptr;
}

// Sets the focus that later events rely on. With the output at x 1920, a fixed-point AX of 2688 is
// 2688 / 256 = 10.5 and prints as 1930.5000.
void OnEnter(void* AData, wl_pointer*, std::uint32_t, wl_surface* ASurface, wl_fixed_t AX,
             wl_fixed_t AY) {
  auto* W = static_cast<TWatcher*>(AData);
  W->Focus = OutputOf(ASurface);
  if (!W->Focus) return;
  std::printf("enter %d %.4f %.4f %lld\n", W->Focus->Index, W->Focus->X + wl_fixed_to_double(AX),
              W->Focus->Y + wl_fixed_to_double(AY), static_cast<long long>(NowUs()));
}
// Names the output from the surface that was left, not from Focus, then clears Focus so that a
// stray motion is not placed on the old output.
void OnLeave(void* AData, wl_pointer*, std::uint32_t, wl_surface* ASurface) {
  auto* W = static_cast<TWatcher*>(AData);
  const TOutput* Output = OutputOf(ASurface);
  std::printf("leave %d %lld\n", Output ? Output->Index : -1, static_cast<long long>(NowUs()));
  W->Focus = nullptr;
}
void OnMotion(void* AData, wl_pointer*, std::uint32_t ATime, wl_fixed_t AX, wl_fixed_t AY) {
  auto* W = static_cast<TWatcher*>(AData);
  // Without an output there is no origin to add, so no layout position can be given and the event
  // is dropped. Buttons and axes need no position and are printed with -1 instead.
  if (!W->Focus) return;
  std::printf("motion %d %.4f %.4f %u %lld\n", W->Focus->Index,
              W->Focus->X + wl_fixed_to_double(AX), W->Focus->Y + wl_fixed_to_double(AY), ATime,
              static_cast<long long>(NowUs()));
}
void OnButton(void* AData, wl_pointer*, std::uint32_t, std::uint32_t ATime, std::uint32_t AButton,
              std::uint32_t AState) {
  auto* W = static_cast<TWatcher*>(AData);
  std::printf("button %d %u %u %u %lld\n", W->Focus ? W->Focus->Index : -1, AButton, AState, ATime,
              static_cast<long long>(NowUs()));
}
void OnAxis(void* AData, wl_pointer*, std::uint32_t ATime, std::uint32_t AAxis, wl_fixed_t AValue) {
  auto* W = static_cast<TWatcher*>(AData);
  std::printf("axis %d %u %.4f %u %lld\n", W->Focus ? W->Focus->Index : -1, AAxis,
              wl_fixed_to_double(AValue), ATime, static_cast<long long>(NowUs()));
}
// Closes a group of events that belong together. TWlWatcher::WaitForPosition counts on this line
// to know that a position is final.
void OnFrame(void*, wl_pointer*) { std::printf("frame %lld\n", static_cast<long long>(NowUs())); }
// Source, stop and discrete lines name no output; they belong to the axis events of the same
// frame.
void OnAxisSource(void*, wl_pointer*, std::uint32_t ASource) {
  std::printf("axissource %u %lld\n", ASource, static_cast<long long>(NowUs()));
}
void OnAxisStop(void*, wl_pointer*, std::uint32_t ATime, std::uint32_t AAxis) {
  std::printf("axisstop %u %u %lld\n", AAxis, ATime, static_cast<long long>(NowUs()));
}
void OnAxisDiscrete(void*, wl_pointer*, std::uint32_t AAxis, std::int32_t ASteps) {
  std::printf("axisdiscrete %u %d %lld\n", AAxis, ASteps, static_cast<long long>(NowUs()));
}
// Sent from seat version 8 on, and the seat is bound at 5 at most; the entry is there to fill the
// listener struct.
void OnAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener PointerListener = {
    OnEnter, OnLeave,      OnMotion,   OnButton,       OnAxis,
    OnFrame, OnAxisSource, OnAxisStop, OnAxisDiscrete, OnAxisValue120};

// "pointer" only once the compositor has handled get_pointer, so that
// everything sent after the line is read reaches us.
void OnPointerSynced(void*, wl_callback* ACallback, std::uint32_t) {
  // A sync callback fires once, and its proxy is the client's to destroy.
  wl_callback_destroy(ACallback);
  std::printf("pointer\n");
}
const wl_callback_listener PointerSyncListener = {OnPointerSynced};

// Brings the pointer object in line with the announced capabilities. It can be called at any time:
// it does nothing before Ready or when the pointer already matches, so main and OnCapabilities
// both call it.
void UpdatePointer(TWatcher* W) {
  if (!W->Ready) return;
  const bool Has = W->Capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (Has && !W->Pointer) {
    W->Pointer = wl_seat_get_pointer(W->Seat);
    wl_pointer_add_listener(W->Pointer, &PointerListener, W);
    wl_callback_add_listener(wl_display_sync(W->Display), &PointerSyncListener, W);
  } else if (!Has && W->Pointer) {
    wl_pointer_release(W->Pointer);
    W->Pointer = nullptr;
    // A released pointer delivers no leave event, so the focus is cleared by hand.
    W->Focus = nullptr;
    std::printf("nopointer\n");
  }
}

// ---- keyboard

void OnKeymap(void*, wl_keyboard*, std::uint32_t, std::int32_t AFd, std::uint32_t) { close(AFd); }
// The array of keys already held down is not printed, so a key pressed before the focus came
// appears at most as a release.
void OnKeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface* ASurface, wl_array*) {
  const TOutput* Output = OutputOf(ASurface);
  std::printf("kbenter %d %lld\n", Output ? Output->Index : -1, static_cast<long long>(NowUs()));
}
void OnKeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {
  std::printf("kbleave %lld\n", static_cast<long long>(NowUs()));
}
// The keymap is closed unread, so the code is printed just as the compositor sent it, with no
// layout applied.
void OnKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t ATime, std::uint32_t AKey,
           std::uint32_t AState) {
  std::printf("key %u %u %u %lld\n", AKey, AState, ATime, static_cast<long long>(NowUs()));
}
void OnModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t ADepressed,
                 std::uint32_t ALatched, std::uint32_t ALocked, std::uint32_t AGroup) {
  std::printf("modifiers %u %u %u %u %lld\n", ADepressed, ALatched, ALocked, AGroup,
              static_cast<long long>(NowUs()));
}
void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener KeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                               OnKey,    OnModifiers,     OnRepeatInfo};

void OnKeyboardSynced(void*, wl_callback* ACallback, std::uint32_t) {
  wl_callback_destroy(ACallback);
  std::printf("keyboard\n");
}
const wl_callback_listener KeyboardSyncListener = {OnKeyboardSynced};

// Works as UpdatePointer does, but only with --keyboard; otherwise the keyboard is never requested
// and no keyboard line appears.
void UpdateKeyboard(TWatcher* W) {
  if (!W->Ready || !W->WantsKeyboard) return;
  const bool Has = W->Capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (Has && !W->Keyboard) {
    W->Keyboard = wl_seat_get_keyboard(W->Seat);
    wl_keyboard_add_listener(W->Keyboard, &KeyboardListener, W);
    wl_callback_add_listener(wl_display_sync(W->Display), &KeyboardSyncListener, W);
  } else if (!Has && W->Keyboard) {
    wl_keyboard_release(W->Keyboard);
    W->Keyboard = nullptr;
    std::printf("nokeyboard\n");
  }
}

// Comes after the seat is bound and again whenever a device type appears or goes. Before Ready it
// just stores the value.
void OnCapabilities(void* AData, wl_seat*, std::uint32_t ACapabilities) {
  auto* W = static_cast<TWatcher*>(AData);
  W->Capabilities = ACapabilities;
  UpdatePointer(W);
  UpdateKeyboard(W);
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener SeatListener = {OnCapabilities, OnSeatName};

// ---- registry

void OnGlobal(void* AData, wl_registry* ARegistry, std::uint32_t AName, const char* AInterface,
              std::uint32_t AVersion) {
  auto* W = static_cast<TWatcher*>(AData);
  const auto Bind = [&](const wl_interface* AType, std::uint32_t AMax) {
    // Binding above the advertised version is a protocol error, so the lower of the two is used:
    // an offer of 9 with a limit of 5 binds 5, an offer of 3 binds 3.
    return wl_registry_bind(ARegistry, AName, AType, AVersion < AMax ? AVersion : AMax);
  };
  if (!std::strcmp(AInterface, wl_compositor_interface.name)) {
    W->Compositor = static_cast<wl_compositor*>(Bind(&wl_compositor_interface, 4));
  } else if (!std::strcmp(AInterface, wl_shm_interface.name)) {
    W->Shm = static_cast<wl_shm*>(Bind(&wl_shm_interface, 1));
  } else if (!std::strcmp(AInterface, wl_seat_interface.name) && !W->Seat) {
    // Version 5: frames group the events of one change.
    W->Seat = static_cast<wl_seat*>(Bind(&wl_seat_interface, 5));
    // Added before control returns to dispatch, so the first capabilities event is not lost. A
    // second seat fails the test above and is ignored.
    wl_seat_add_listener(W->Seat, &SeatListener, W);
  } else if (!std::strcmp(AInterface, wl_output_interface.name)) {
    auto Output = std::make_unique<TOutput>();
    // Taken before the push, so the first output gets 0 and each index equals its place in the
    // vector.
    Output->Index = static_cast<int>(W->Outputs.size());
    Output->Output = static_cast<wl_output*>(Bind(&wl_output_interface, 3));
    W->Outputs.push_back(std::move(Output));
  } else if (!std::strcmp(AInterface, zxdg_output_manager_v1_interface.name)) {
    W->XdgManager =
        static_cast<zxdg_output_manager_v1*>(Bind(&zxdg_output_manager_v1_interface, 3));
  } else if (!std::strcmp(AInterface, zwlr_layer_shell_v1_interface.name)) {
    W->LayerShell = static_cast<zwlr_layer_shell_v1*>(Bind(&zwlr_layer_shell_v1_interface, 1));
  }
}
// Outputs are fixed at the start; indices already printed keep their meaning.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

}  // namespace

// Each stage needs the one before: globals, then output geometry, then surfaces, then input
// devices. Events arrive only inside the roundtrip and dispatch calls, which run the callbacks on
// this one thread.
int main(int AArgc, char** AArgv) {
  TWatcher W;
  GWatcher = &W;
  W.WantsKeyboard = AArgc > 1 && std::strcmp(AArgv[1], "--keyboard") == 0;
  W.Display = wl_display_connect(nullptr);
  if (!W.Display) Fail("cannot connect");
  W.Registry = wl_display_get_registry(W.Display);
  wl_registry_add_listener(W.Registry, &RegistryListener, &W);
  // Returns once the compositor has answered everything sent so far, so the globals are all bound
  // when the next line checks them.
  wl_display_roundtrip(W.Display);
  if (!W.Compositor || !W.Shm || !W.Seat || !W.XdgManager || !W.LayerShell || W.Outputs.empty())
    Fail("missing globals");
  for (auto& Output : W.Outputs) {
    Output->Xdg = zxdg_output_manager_v1_get_xdg_output(W.XdgManager, Output->Output);
    zxdg_output_v1_add_listener(Output->Xdg, &XdgListener, Output.get());
  }
  // Fills in the names, positions and sizes that the loop below prints and CoverOutput's callbacks
  // use.
  wl_display_roundtrip(W.Display);
  for (auto& Output : W.Outputs) {
    // An empty name becomes "-" because the test splits the line at spaces; a gap would shift x
    // into the name's place.
    std::printf("output %d %s %d %d %d %d\n", Output->Index,
                Output->Name.empty() ? "-" : Output->Name.c_str(), Output->X, Output->Y,
                Output->Width, Output->Height);
    CoverOutput(W, *Output);
  }
  // The pointer only after the surfaces, so its first enter finds them.
  bool AllConfigured = false;
  while (!AllConfigured) {
    // Blocks until events come and also sends the queued requests, the first commits among them.
    // One batch may configure only some outputs, so all are checked again after each.
    if (wl_display_dispatch(W.Display) < 0) Fail("connection lost");
    AllConfigured = true;
    for (auto& Output : W.Outputs) AllConfigured = AllConfigured && Output->Configured;
  }
  // Buffers are committed; one more round trip and the compositor has
  // mapped them.
  wl_display_roundtrip(W.Display);
  std::printf("ready\n");
  // Stdout into a pipe is fully buffered, so without this the line could sit here while the test
  // waits for it.
  std::fflush(stdout);
  // Opens the gate in the two update functions. They are called by hand because the seat's
  // capabilities may have come during the round trips and are not repeated unless they change.
  W.Ready = true;
  UpdatePointer(&W);
  UpdateKeyboard(&W);
  // Full buffering, flushed once per batch of events: a burst of clicks
  // must not cost a write per line.
  while (wl_display_dispatch(W.Display) >= 0) std::fflush(stdout);
  // Needs no flush of its own: returning from main writes out stdio buffers.
  std::printf("error connection lost\n");
  return 0;
}
