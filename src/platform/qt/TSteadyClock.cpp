#include "platform/qt/TSteadyClock.h"

#include <QCoreApplication>

std::uint32_t TSteadyClock::GetTickCount() { return 0; }
std::int64_t TSteadyClock::NowUs() { return 0; }
void TSteadyClock::Sleep(std::uint32_t) {}
void TSteadyClock::ProcessMessages() { QCoreApplication::processEvents(); }
bool TSteadyClock::WaitUntil(std::int64_t, const std::function<bool()>&) { return false; }
std::unique_ptr<TTimerSource> TSteadyClock::CreateTimer() { return nullptr; }
