#pragma once
#include <cstdint>

// One mouse input record, laid out as the Windows MOUSEINPUT the engine was
// designed around; a backend turns it into real input.
struct TMouseInputRecord {
  std::uint32_t type = 0;  // always INPUT_MOUSE
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::uint32_t mouseData = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t time = 0;
  std::uintptr_t dwExtraInfo = 0;
  bool operator==(const TMouseInputRecord&) const = default;
};

inline constexpr std::uint32_t INPUT_MOUSE = 0;
inline constexpr std::uint32_t MOUSEEVENTF_MOVE = 0x0001;
inline constexpr std::uint32_t MOUSEEVENTF_LEFTDOWN = 0x0002;
inline constexpr std::uint32_t MOUSEEVENTF_LEFTUP = 0x0004;
inline constexpr std::uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008;
inline constexpr std::uint32_t MOUSEEVENTF_RIGHTUP = 0x0010;
inline constexpr std::uint32_t MOUSEEVENTF_MIDDLEDOWN = 0x0020;
inline constexpr std::uint32_t MOUSEEVENTF_MIDDLEUP = 0x0040;
inline constexpr std::uint32_t MOUSEEVENTF_VIRTUALDESK = 0x4000;
inline constexpr std::uint32_t MOUSEEVENTF_ABSOLUTE = 0x8000;

// SendInput: one record per call. Absolute moves carry dx/dy on the
// 0..65535 scale over the whole virtual desktop. Results are not reported.
class TInputSink {
 public:
  virtual ~TInputSink() = default;
  virtual void SendInput(const TMouseInputRecord& ARecord) = 0;
};
