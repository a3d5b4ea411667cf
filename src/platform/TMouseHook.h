#pragma once
#include <cstdint>
#include <functional>
#include "platform/TGeometry.h"

inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_XBUTTONDOWN = 0x020B;
inline constexpr std::uint32_t WM_XBUTTONUP = 0x020C;
inline constexpr std::uint32_t WM_MOUSEHWHEEL = 0x020E;

// The low-level mouse hook over all desktop input. The callback gets the
// hook code, the mouse message number and the point in root coordinates, on
// the user-interface thread. Remove stops delivery at once.
using THookProc = std::function<void(int ACode, std::uint32_t AMessage, TPoint APoint)>;

class TMouseHook {
 public:
  virtual ~TMouseHook() = default;
  virtual bool Install(THookProc AProc) = 0;
  virtual void Remove() = 0;
};
