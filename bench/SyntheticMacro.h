#pragma once
// A long recording as a hand makes it, for the macro benchmarks: a wandering
// pointer over a 4K desktop at about 125 events a second, with a click (a
// press, and its release 90 ms later) every AClickEvery events.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <random>

#include "macros/RecordedMacro.h"

inline TRecordedMacro MakeWanderingMacro(const QString& AName, std::size_t AEvents,
                                         std::size_t AClickEvery) {
  TRecordedMacro Macro;
  Macro.SetName(AName);
  std::mt19937 Random(7);
  std::uniform_int_distribution<int> Step(-6, 6);
  std::uniform_int_distribution<int> Pause(4, 12);
  std::int32_t X = 1900;
  std::int32_t Y = 1000;
  std::uint32_t Delta = 0;
  auto& Events = Macro.Events();
  Events.reserve(AEvents);
  while (Events.size() < AEvents) {
    Delta += std::uint32_t(Pause(Random));
    if (Events.size() % AClickEvery == AClickEvery - 1 && Events.size() + 2 <= AEvents) {
      const std::int32_t Button = std::int32_t(Events.size() / AClickEvery % 3);
      Events.push_back({Delta, mekDown, X, Y, Button});
      Events.push_back({Delta + 90, mekUp, X, Y, Button});
      Delta += 90;
      continue;
    }
    X = std::clamp(X + Step(Random), 0, 3839);
    Y = std::clamp(Y + Step(Random), 0, 2159);
    Events.push_back({Delta, mekMove, X, Y, -1});
  }
  Macro.SetDurationMs(Delta);
  return Macro;
}
