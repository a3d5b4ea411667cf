// Load and save throughput of the macro file for a recording of a million
// events, and the memory each takes at its peak.
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "PeakMemory.h"
#include "SyntheticMacro.h"
#include "TimeFigures.h"
#include "macros/RecordedMacro.h"

namespace {

constexpr std::size_t EventCount = 1'000'000;
constexpr int Rounds = 5;

}  // namespace

int main() {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("bench.kivomac"));
  // Built once and kept to the end: every save round writes it and every load round is compared
  // with it. Its memory is taken before either loop sets a base.
  TRecordedMacro Macro =
      MakeWanderingMacro(QStringLiteral("2024-05-01 14.03.07 (8000.0s)"), EventCount, 200);

  std::vector<double> SaveSeconds;
  long SavePeakKiB = 0;
  for (int Round = 0; Round < Rounds; ++Round) {
    // The base is set before the clock starts and the peak read after the time is taken, so the
    // memory bookkeeping stays out of the seconds.
    const long Base = kivobench::BeginPeak();
    const auto Start = TClockType::now();
    // Every round writes to the same path, and the load rounds below read what the last one left.
    Macro.SaveToFile(Path);
    SaveSeconds.push_back(SecondsSince(Start));
    SavePeakKiB = std::max(SavePeakKiB, kivobench::PeakAbove(Base));
  }
  const double FileMB = double(QFileInfo(Path).size()) / 1e6;

  std::vector<double> LoadSeconds;
  long LoadPeakKiB = 0;
  std::size_t LoadedBytes = 0;
  std::size_t Loaded = 0;
  bool Same = true;
  for (int Round = 0; Round < Rounds; ++Round) {
    const long Base = kivobench::BeginPeak();
    const auto Start = TClockType::now();
    // Lives for one round only, so the next round's base is set after this macro is destroyed.
    auto Read = TRecordedMacro::LoadFromFile(Path);
    LoadSeconds.push_back(SecondsSince(Start));
    LoadPeakKiB = std::max(LoadPeakKiB, kivobench::PeakAbove(Base));
    // Resident growth would hide pages freed by the round before.
    LoadedBytes = Read->Events().capacity() * sizeof(TMacroMouseEvent);
    Loaded = Read->Events().size();
    // Compared after the time and peak are taken, so neither includes it. One mismatch keeps the
    // flag false for the remaining rounds.
    Same = Same && Read->Events() == Macro.Events();
  }

  std::printf("macro file, %zu events, %.1f MB on disk (%.1f bytes per event)\n", EventCount,
              FileMB, FileMB * 1e6 / double(EventCount));
  // The best rate comes from the shortest round: 12 MB in 0.05 s would print 240 MB/s.
  std::printf("  save: median %.1f ms, %.0f MB/s (best %.0f MB/s); peak memory +%.1f MB\n",
              Median(SaveSeconds) * 1e3, FileMB / Median(SaveSeconds),
              FileMB / *std::min_element(SaveSeconds.begin(), SaveSeconds.end()),
              double(SavePeakKiB) / 1024.0);
  std::printf(
      "  load: median %.1f ms, %.0f MB/s (best %.0f MB/s); peak memory +%.1f MB, "
      "%.1f MB held by the loaded event list\n",
      Median(LoadSeconds) * 1e3, FileMB / Median(LoadSeconds),
      FileMB / *std::min_element(LoadSeconds.begin(), LoadSeconds.end()),
      double(LoadPeakKiB) / 1024.0, double(LoadedBytes) / 1e6);
  std::printf("  in memory: %zu bytes per event; read back %zu events, %s\n",
              sizeof(TMacroMouseEvent), Loaded, Same ? "identical" : "DIFFERENT");
  return 0;
}
