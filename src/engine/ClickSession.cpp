// The click session: start delay, click timer with jitter, repeat limit, stop.
#include "app/MainForm.h"

void TFrmMain::StartClicking() {}
void TFrmMain::StopClicking(const QString&) {}
void TFrmMain::ScheduleNextClick() {}
std::int32_t TFrmMain::GetIntervalMs() const { return 1; }
void TFrmMain::btnStartClick() { StartClicking(); }
void TFrmMain::btnStopClick() {}
void TFrmMain::TimerDelayTimer() {}
void TFrmMain::TimerClickTimer() {}
