#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/TGeometry.h"

struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

// One output as the layout places it.
struct TWaylandOutputInfo {
  std::string Name;  // "HEADLESS-1", "DP-2"; empty until the compositor says
  TRect Rect;        // logical pixels of the layout
};

// The compositor's output layout: where every output lies, in the logical
// pixels that the layout (and so the virtual pointer) uses. Positions come
// from xdg-output; without it, from wl_output's position and mode divided by
// its scale. Outputs keep the order the compositor announced them in.
class TWaylandOutputLayout {
 public:
  TWaylandOutputLayout();
  ~TWaylandOutputLayout();
  TWaylandOutputLayout(const TWaylandOutputLayout&) = delete;
  TWaylandOutputLayout& operator=(const TWaylandOutputLayout&) = delete;

  // Takes over the bound wl_output of registry global AGlobal.
  void Add(std::uint32_t AGlobal, wl_output* AOutput);
  // False when AGlobal is not one of ours.
  bool Remove(std::uint32_t AGlobal);
  // Asks xdg-output for the logical place of every output, now and later.
  void SetXdgOutputManager(zxdg_output_manager_v1* AManager);
  void Clear();

  // Outputs whose size is known, in announcement order.
  std::vector<TWaylandOutputInfo> Outputs() const;
  bool IsEmpty() const { return Outputs().empty(); }
  // The bounding box of all outputs; empty without any.
  TRect Bounds() const;
  // The output holding the layout's origin, else the first announced one.
  TRect Primary() const;
  // APoint itself when some output holds it, else the nearest pixel of the
  // nearest output.
  TPoint Nearest(TPoint APoint) const;

  // One bound output and what the compositor said of it (the .cpp has it).
  struct TOutput;

 private:
  void AskXdg(TOutput& AOutput);
  std::vector<std::unique_ptr<TOutput>> FOutputs;
  zxdg_output_manager_v1* FXdgManager = nullptr;
};
