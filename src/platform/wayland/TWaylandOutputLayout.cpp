/*
 * Gathers what the compositor says of each output into a record and answers geometry questions
 * from those records. Add and SetXdgOutputManager attach listeners with the record's address as
 * their data, and the callbacks fill it in as events are dispatched. Nothing is cached: the
 * queries work from the records at each call, and Bounds, Primary and Nearest see just the outputs
 * that Outputs lets through.
 */
#include "platform/wayland/TWaylandOutputLayout.h"

#include <wayland-client.h>

#include <algorithm>
#include <climits>

#include "xdg-output-unstable-v1-client-protocol.h"

struct TWaylandOutputLayout::TOutput {
  std::uint32_t Global = 0;
  wl_output* Output = nullptr;
  zxdg_output_v1* Xdg = nullptr;
  std::string Name;
  // From xdg-output: the layout's own numbers.
  bool HasLogical = false;
  TPoint LogicalPosition;
  std::int32_t LogicalWidth = 0;
  std::int32_t LogicalHeight = 0;
  // From wl_output, for compositors without xdg-output.
  TPoint Position;
  std::int32_t ModeWidth = 0;
  std::int32_t ModeHeight = 0;
  std::int32_t Scale = 1;

  // Right and Bottom lie one past the last pixel. Without xdg-output, a 3840x2160 mode at scale 2
  // placed at (1920, 0) gives 1920, 0 to 3840, 1080.
  TRect Rect() const {
    if (HasLogical)
      return TRect{LogicalPosition.X, LogicalPosition.Y, LogicalPosition.X + LogicalWidth,
                   LogicalPosition.Y + LogicalHeight};
    // A scale below 1 counts as 1, which also keeps the division from meeting zero.
    const std::int32_t S = std::max(1, Scale);
    return TRect{Position.X, Position.Y, Position.X + ModeWidth / S, Position.Y + ModeHeight / S};
  }
  // Logical position and size come in separate events. After the first alone the size is still 0,
  // so the output stays hidden until the second.
  bool IsKnown() const { return Rect().Width() > 0 && Rect().Height() > 0; }
};

namespace {

using TOutput = TWaylandOutputLayout::TOutput;

void OnGeometry(void* AData, wl_output*, std::int32_t AX, std::int32_t AY, std::int32_t,
                std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
  static_cast<TOutput*>(AData)->Position = TPoint{AX, AY};
}

void OnMode(void* AData, wl_output*, std::uint32_t AFlags, std::int32_t AWidth,
            std::int32_t AHeight, std::int32_t) {
  // An output may announce several modes; just the one in use gives its size.
  if (!(AFlags & WL_OUTPUT_MODE_CURRENT)) return;
  auto* Output = static_cast<TOutput*>(AData);
  Output->ModeWidth = AWidth;
  Output->ModeHeight = AHeight;
}

void OnDone(void*, wl_output*) {}

void OnScale(void* AData, wl_output*, std::int32_t AFactor) {
  static_cast<TOutput*>(AData)->Scale = AFactor;
}

void OnName(void* AData, wl_output*, const char* AName) {
  auto* Output = static_cast<TOutput*>(AData);
  // Fills an empty name only, while OnXdgName overwrites: whichever event comes first, a name from
  // xdg-output wins.
  if (Output->Name.empty() && AName) Output->Name = AName;
}

void OnDescription(void*, wl_output*, const char*) {}

// Filled by position, so the order must stay that of the protocol's events.
const wl_output_listener OutputListener = {OnGeometry, OnMode, OnDone,
                                           OnScale,    OnName, OnDescription};

void OnLogicalPosition(void* AData, zxdg_output_v1*, std::int32_t AX, std::int32_t AY) {
  auto* Output = static_cast<TOutput*>(AData);
  Output->LogicalPosition = TPoint{AX, AY};
  Output->HasLogical = true;
}

void OnLogicalSize(void* AData, zxdg_output_v1*, std::int32_t AWidth, std::int32_t AHeight) {
  auto* Output = static_cast<TOutput*>(AData);
  Output->LogicalWidth = AWidth;
  Output->LogicalHeight = AHeight;
  Output->HasLogical = true;
}

void OnXdgDone(void*, zxdg_output_v1*) {}

void OnXdgName(void* AData, zxdg_output_v1*, const char* AName) {
  static_cast<TOutput*>(AData)->Name = AName ? AName : "";
}

void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener XdgListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone, OnXdgName,
                                             OnXdgDescription};

// Widened before subtracting: an offset of 100000 squares to 10000000000, past what 32 bits hold.
std::int64_t DistanceSquared(TPoint AFrom, TPoint ATo) {
  const std::int64_t Dx = std::int64_t(AFrom.X) - ATo.X;
  const std::int64_t Dy = std::int64_t(AFrom.Y) - ATo.Y;
  return Dx * Dx + Dy * Dy;
}

// ARect must not be empty, or clamp's lower bound would exceed its upper one; Outputs drops such
// rectangles. For a width of 0 to 1920, X 2500 becomes 1919, the last pixel inside.
TPoint ClampInto(const TRect& ARect, TPoint APoint) {
  return TPoint{std::clamp(APoint.X, ARect.Left, ARect.Right - 1),
                std::clamp(APoint.Y, ARect.Top, ARect.Bottom - 1)};
}

}  // namespace

TWaylandOutputLayout::TWaylandOutputLayout() = default;

TWaylandOutputLayout::~TWaylandOutputLayout() { Clear(); }

void TWaylandOutputLayout::Add(std::uint32_t AGlobal, wl_output* AOutput) {
  // Held on the heap because the listeners keep its address: FOutputs may move its pointers when
  // it grows or shrinks, but the record stays put.
  auto Output = std::make_unique<TOutput>();
  Output->Global = AGlobal;
  Output->Output = AOutput;
  wl_output_add_listener(AOutput, &OutputListener, Output.get());
  if (FXdgManager) AskXdg(*Output);
  FOutputs.push_back(std::move(Output));
}

void TWaylandOutputLayout::AskXdg(TOutput& AOutput) {
  AOutput.Xdg = zxdg_output_manager_v1_get_xdg_output(FXdgManager, AOutput.Output);
  zxdg_output_v1_add_listener(AOutput.Xdg, &XdgListener, &AOutput);
}

bool TWaylandOutputLayout::Remove(std::uint32_t AGlobal) {
  const auto It = std::find_if(FOutputs.begin(), FOutputs.end(),
                               [&](const auto& AOutput) { return AOutput->Global == AGlobal; });
  if (It == FOutputs.end()) return false;
  // The xdg object was made from the wl_output, so it goes first.
  if ((*It)->Xdg) zxdg_output_v1_destroy((*It)->Xdg);
  if (wl_output_get_version((*It)->Output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
    wl_output_release((*It)->Output);
  else
    wl_output_destroy((*It)->Output);
  // The record is freed last, once both proxies that carry its address are gone and no callback
  // can reach it.
  FOutputs.erase(It);
  return true;
}

// The manager may be announced before or after the outputs: those already here are asked now,
// later ones in Add. One that has its xdg object is passed over, so it is not asked twice.
void TWaylandOutputLayout::SetXdgOutputManager(zxdg_output_manager_v1* AManager) {
  FXdgManager = AManager;
  for (auto& Output : FOutputs)
    if (!Output->Xdg) AskXdg(*Output);
}

void TWaylandOutputLayout::Clear() {
  while (!FOutputs.empty()) Remove(FOutputs.front()->Global);
  // Forgets the manager without destroying it; outputs added afterwards use wl_output's numbers
  // until a manager is set again.
  FXdgManager = nullptr;
}

std::vector<TWaylandOutputInfo> TWaylandOutputLayout::Outputs() const {
  std::vector<TWaylandOutputInfo> Result;
  for (const auto& Output : FOutputs)
    if (Output->IsKnown()) Result.push_back(TWaylandOutputInfo{Output->Name, Output->Rect()});
  return Result;
}

TRect TWaylandOutputLayout::Bounds() const {
  const std::vector<TWaylandOutputInfo> All = Outputs();
  if (All.empty()) return TRect{};
  // Starts from a real output, since starting from zeros would pull the origin into a layout that
  // does not touch it.
  TRect Box = All.front().Rect;
  for (const TWaylandOutputInfo& Output : All) {
    Box.Left = std::min(Box.Left, Output.Rect.Left);
    Box.Top = std::min(Box.Top, Output.Rect.Top);
    Box.Right = std::max(Box.Right, Output.Rect.Right);
    Box.Bottom = std::max(Box.Bottom, Output.Rect.Bottom);
  }
  return Box;
}

TRect TWaylandOutputLayout::Primary() const {
  const std::vector<TWaylandOutputInfo> All = Outputs();
  if (All.empty()) return TRect{};
  // Wayland has no primary output; the one at the origin is where desktops
  // put their panel and new windows, which is what callers want it for.
  for (const TWaylandOutputInfo& Output : All)
    if (Output.Rect.Left <= 0 && 0 < Output.Rect.Right && Output.Rect.Top <= 0 &&
        0 < Output.Rect.Bottom)
      return Output.Rect;
  return All.front().Rect;
}

// A point inside an output clamps to itself at distance 0. With one 1920x1080 output at the
// origin, (2000, 500) gives (1919, 500), at 81 squared, 6561. Without known outputs APoint comes
// back unchanged.
TPoint TWaylandOutputLayout::Nearest(TPoint APoint) const {
  TPoint Best = APoint;
  std::int64_t BestDistance = LLONG_MAX;
  for (const TWaylandOutputInfo& Output : Outputs()) {
    const TPoint Candidate = ClampInto(Output.Rect, APoint);
    const std::int64_t Distance = DistanceSquared(APoint, Candidate);
    // Strictly less, so on a tie the output announced first is kept.
    if (Distance < BestDistance) {
      Best = Candidate;
      BestDistance = Distance;
    }
  }
  return Best;
}
