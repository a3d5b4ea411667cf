#pragma once
#include "platform/TClock.h"

// GetTickCount itself (the mouse hook's event times are on its scale), the
// performance counter for deadlines, waitable timers for the event loop.
class TWin32Clock : public TClock {
 public:
  TWin32Clock();
  std::uint32_t GetTickCount() override;
  std::int64_t NowUs() override;
  std::unique_ptr<TTimerSource> CreateTimer() override;

 private:
  std::int64_t FFrequency = 1;
};
