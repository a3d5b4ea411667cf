/*
 * Records each move under the lock before forwarding it unlocked, so the record comes first.
 */
#include "engine/TInputTap.h"

void TInputTap::MoveTo(TPoint APoint) {
  {
    const std::lock_guard Guard(FLock);
    if (FSent.size() == Capacity) FSent.pop_front();
    FSent.push_back(APoint);
  }
  FTarget.MoveTo(APoint);
}

void TInputTap::Forget() {
  const std::lock_guard Guard(FLock);
  FSent.clear();
}
