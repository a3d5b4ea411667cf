// The macro editor's model on a million-event macro: opening it (file read,
// steps built, the table over them) and saving it (steps to events, file
// written), with time and peak memory; then playback timing at 400% and 25%
// on the production clock: how late each event comes after its scaled due
// time, and where the last one lands.
#include <QCoreApplication>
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
#include "macros/TMacroPlayer.h"
#include "macros/TMacroSteps.h"
#include "platform/TEventLoopRunner.h"
#include "platform/linux/TSteadyClock.h"
#include "window/TMacroStepTable.h"

namespace {

constexpr std::size_t EventCount = 1'000'000;
constexpr int Rounds = 3;

// Two shapes: a recording (a wandering pointer, a click every 200 events)
// folds into few rows; a click sequence (a move and a click, over and over)
// is the most rows a million events give.
TRecordedMacro MakeMacro(bool AClicks) {
  return MakeWanderingMacro(QStringLiteral("bench"), EventCount, AClicks ? 3 : 200);
}

void BenchEditor(const char* AShape, bool AClicks, const QString& APath) {
  MakeMacro(AClicks).SaveToFile(APath);
  const QByteArray Original = [&] {
    QFile File(APath);
    File.open(QIODevice::ReadOnly);
    return File.readAll();
  }();
  std::vector<double> OpenSeconds, SaveSeconds;
  long OpenPeakKiB = 0, SavePeakKiB = 0;
  std::size_t Rows = 0;
  bool Same = true;
  for (int Round = 0; Round < Rounds; ++Round) {
    TMacroSteps Steps;
    long Base = kivobench::BeginPeak();
    auto Start = TClockType::now();
    auto Macro = TRecordedMacro::LoadFromFile(APath);
    TMacroStepTable Table(Steps);
    Steps.Load(*Macro);
    // What a view asks first: the row count and the rows it shows.
    Rows = std::size_t(Table.rowCount());
    for (int Row = 0; Row < 30; ++Row)
      for (int Column = 0; Column < TMacroStepTable::tcCount; ++Column)
        (void)Table.data(Table.index(Row, Column), Qt::DisplayRole);
    OpenSeconds.push_back(SecondsSince(Start));
    OpenPeakKiB = std::max(OpenPeakKiB, kivobench::PeakAbove(Base));

    Base = kivobench::BeginPeak();
    Start = TClockType::now();
    TRecordedMacro Edited;
    Edited.SetName(Macro->Name());
    Steps.StoreInto(Edited);
    Edited.SaveToFile(APath);
    SaveSeconds.push_back(SecondsSince(Start));
    SavePeakKiB = std::max(SavePeakKiB, kivobench::PeakAbove(Base));
    QFile File(APath);
    File.open(QIODevice::ReadOnly);
    Same = Same && File.readAll() == Original;
  }
  std::printf("editor, %s: %zu events in %zu rows, %.1f MB file\n", AShape, EventCount, Rows,
              double(QFileInfo(APath).size()) / 1e6);
  std::printf("  open (read, steps, table): median %.0f ms; peak memory +%.1f MB\n",
              Median(OpenSeconds) * 1e3, double(OpenPeakKiB) / 1024.0);
  std::printf("  save (steps to events, write): median %.0f ms; peak memory +%.1f MB; %s\n",
              Median(SaveSeconds) * 1e3, double(SavePeakKiB) / 1024.0,
              Same ? "file unchanged" : "FILE CHANGED");
}

// Stamps every input with the clock.
class TStampingSink : public TInputSink {
 public:
  explicit TStampingSink(TClock& AClock) : FClock(AClock) {}
  void MoveTo(TPoint) override { Times.push_back(FClock.NowUs()); }
  void Press(TMouseButton) override {}
  void Release(TMouseButton) override {}
  std::vector<std::int64_t> Times;

 private:
  TClock& FClock;
};

void BenchSpeed(std::int32_t APercent, std::uint32_t AWaitMs, std::size_t ACount) {
  TSteadyClock Clock;
  TStampingSink Sink(Clock);
  TEventLoopRunner Runner(Clock, Sink);
  TMacroPlayer Player(Runner);
  TRecordedMacro Macro;
  for (std::size_t I = 1; I <= ACount; ++I)
    Macro.Events().push_back({std::uint32_t(I * AWaitMs), mekMove, 1, 1, -1});
  bool Finished = false;
  Player.OnFinished = [&] { Finished = true; };
  Player.SetSpeedPercent(APercent);
  const std::int64_t StartUs = Clock.NowUs();
  Player.Play(Macro, false, 1);
  while (!Finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  std::vector<double> LateUs;
  for (std::size_t I = 0; I < Sink.Times.size(); ++I) {
    const std::int64_t DueUs = std::int64_t(I + 1) * AWaitMs * 100'000 / APercent;
    LateUs.push_back(double(Sink.Times[I] - StartUs - DueUs));
  }
  std::sort(LateUs.begin(), LateUs.end());
  const double EndUs = double(Sink.Times.back() - StartUs);
  const double DueEndUs = double(std::int64_t(ACount) * AWaitMs * 100'000 / APercent);
  std::printf(
      "playback at %d%%: %zu events, %u ms recorded waits played as %.2f ms; late by median "
      "%.0f us, p99 %.0f us, max %.0f us; last event %.2f ms after its due time (of %.0f ms)\n",
      APercent, ACount, AWaitMs, double(AWaitMs) * 100.0 / APercent, LateUs[LateUs.size() / 2],
      LateUs[LateUs.size() * 99 / 100], LateUs.back(), (EndUs - DueEndUs) / 1000.0,
      DueEndUs / 1000.0);
}

}  // namespace

int main(int AArgc, char** AArgv) {
  QCoreApplication App(AArgc, AArgv);
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("bench.kivomac"));
  BenchEditor("a recording", false, Path);
  BenchEditor("a click sequence", true, Path);
  BenchSpeed(400, 20, 1000);
  BenchSpeed(25, 10, 100);
  return 0;
}
