// What a recording costs: 100,000 pointer moves injected with XTest into a
// private Xvfb and recorded by the recorder through the real RECORD hook.
// Figures: time spent in the recorder's hook callback per event, the whole
// path per event (injection, server, RECORD, draining), memory per recorded
// event, and the save at the end. Then the same for key events (presses and
// releases typed with XTest, keyboard recording on), where the hook delivers
// them; and the recorder's own callback per key event beside its cost per
// move, both fed in-process from a fake hook in the same run.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "PeakMemory.h"
#include "macros/TMacroLibrary.h"
#include "macros/TMacroRecorder.h"
#include "platform/linux/TSteadyClock.h"
#include "platform/x11/TX11MouseHook.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int MoveCount = 100'000;
constexpr int Batch = 1000;

using TSteady = std::chrono::steady_clock;

// Times every call of the callback the recorder installs.
class TTimedHook : public TMouseHook {
 public:
  explicit TTimedHook(TMouseHook& AReal) : FReal(AReal) { Nanos.reserve(MoveCount + 16); }
  bool Install(THookProc AProc) override {
    return FReal.Install([this, AProc](const TMouseEvent& AEvent) {
      const auto Start = TSteady::now();
      AProc(AEvent);
      Nanos.push_back(
          std::chrono::duration_cast<std::chrono::nanoseconds>(TSteady::now() - Start).count());
    });
  }
  void Remove() override { FReal.Remove(); }
  void SetKeysWanted(bool AWanted) override { FReal.SetKeysWanted(AWanted); }
  std::vector<std::int64_t> Nanos;

 private:
  TMouseHook& FReal;
};

double Percentile(std::vector<std::int64_t> AValues, double AFraction) {
  if (AValues.empty()) return 0;
  std::sort(AValues.begin(), AValues.end());
  return double(AValues[std::size_t(AFraction * double(AValues.size() - 1))]);
}

double Mean(const std::vector<std::int64_t>& AValues) {
  if (AValues.empty()) return 0;
  std::int64_t Total = 0;
  for (std::int64_t Value : AValues) Total += Value;
  return double(Total) / double(AValues.size());
}

void PrintCallback(const char* AWhat, const std::vector<std::int64_t>& ANanos) {
  std::printf("  %s: mean %.0f ns, p50 %.0f ns, p99 %.0f ns, max %.0f ns per event\n", AWhat,
              Mean(ANanos), Percentile(ANanos, 0.5), Percentile(ANanos, 0.99),
              Percentile(ANanos, 1.0));
}

constexpr int KeyEventCount = 20'000;  // presses and releases

// Key events typed with XTest into the recorder through the real hook, in
// batches as for the moves. Prints the figures, or that the hook gives none.
void RecordKeys(TMacroRecorder& ARecorder, TTimedHook& AHook, Display* AInjector) {
  AHook.Nanos.clear();
  ARecorder.SetKeysRecorded(true);
  if (ARecorder.BeginRecording() != TMacroRecorder::srStarted) {
    std::printf("  keys: the recording did not start\n");
    return;
  }
  const auto Start = TSteady::now();
  QElapsedTimer Stuck;
  bool Delivered = true;
  for (int Sent = 0; Sent < KeyEventCount && Delivered;) {
    for (int I = 0; I < Batch && Sent < KeyEventCount; I += 2, Sent += 2) {
      // The letter keys q..p (X keycodes 24..33), each pressed and let go.
      const unsigned Code = 24 + unsigned(Sent / 2) % 10;
      XTestFakeKeyEvent(AInjector, Code, True, 0);
      XTestFakeKeyEvent(AInjector, Code, False, 0);
    }
    XSync(AInjector, False);
    Stuck.start();
    while (AHook.Nanos.size() + Batch / 2 < std::size_t(Sent) && Stuck.elapsed() < 2000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    Delivered = !AHook.Nanos.empty();
  }
  Stuck.start();
  while (Delivered && AHook.Nanos.size() < std::size_t(KeyEventCount) && Stuck.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const double PathSeconds = std::chrono::duration<double>(TSteady::now() - Start).count();
  ARecorder.EndRecording();
  const std::size_t Calls = AHook.Nanos.size();
  std::printf("  keys, %d presses and releases typed with XTest, keyboard recording on:\n",
              KeyEventCount);
  if (Calls == 0) {
    std::printf("    this X11 hook delivers no key events\n");
    return;
  }
  std::printf("    hook calls: %zu, events recorded: %zu\n", Calls, ARecorder.Events().size());
  PrintCallback("  hook procedure", AHook.Nanos);
  std::printf("    whole path (inject, server, RECORD, drain, hook): %.2f us per event\n",
              PathSeconds * 1e6 / double(Calls));
}

// The recorder's callback alone, fed from a fake hook: moves to new points,
// then press/release pairs.
void RecorderOnly() {
  constexpr int Count = 200'000;
  TFakeClock Clock;
  TFakeMouseHook Fake(Clock);
  TTimedHook Hook(Fake);
  TFakePointer Pointer;
  TMacroLibrary Library;
  TMacroRecorder Recorder(Hook, Pointer, Clock, Library);
  const auto Measure = [&](bool AKeys) {
    Hook.Nanos.clear();
    Hook.Nanos.reserve(Count);
    Recorder.SetKeysRecorded(AKeys);
    Recorder.BeginRecording();
    for (int I = 0; I < Count; ++I) {
      TMouseEvent Event{TMouseEventKind::mkMove,
                        TMouseButton::mbLeft,
                        {I % 1900, (I / 1900) % 1060},
                        Clock.GetTickCount()};
      if (AKeys) {
        Event.Kind = I % 2 == 0 ? TMouseEventKind::mkKeyDown : TMouseEventKind::mkKeyUp;
        Event.Key = TKeyCode(16 + (I / 2) % 10);
      }
      Fake.Emit(Event);
    }
    Recorder.EndRecording();
    return Hook.Nanos;
  };
  const std::vector<std::int64_t> Moves = Measure(false);
  const std::vector<std::int64_t> Keys = Measure(true);
  std::printf("  the recorder's callback alone, %d events each from a fake hook:\n", Count);
  PrintCallback("  moves", Moves);
  PrintCallback("  keys ", Keys);
  if (Mean(Moves) > 0)
    std::printf("    a key event costs x%.2f a move (mean), x%.2f (p99)\n",
                Mean(Keys) / Mean(Moves), Percentile(Keys, 0.99) / Percentile(Moves, 0.99));
}

}  // namespace

int main() {
  TXvfb Server({{1920, 1080}});
  if (!Server.IsRunning()) {
    std::printf("recording cost: no Xvfb (%s)\n", Server.Error().c_str());
    return 0;
  }
  TTempAppData AppData;
  EnsureQtApp();

  TSteadyClock Clock;
  TX11MouseHook RealHook(Clock, Server.DisplayName());
  TTimedHook Hook(RealHook);
  TFakePointer Pointer;
  TMacroLibrary Library;
  Library.Load(AppData.MacrosFolder());
  TMacroRecorder Recorder(Hook, Pointer, Clock, Library);
  Display* Injector = XOpenDisplay(Server.Display().c_str());
  if (!Injector) {
    std::printf("recording cost: cannot open %s\n", Server.Display().c_str());
    return 0;
  }

  QCoreApplication::processEvents();
  const long BaseKiB = kivobench::BeginPeak();
  if (Recorder.BeginRecording() != TMacroRecorder::srStarted) {
    std::printf("recording cost: the recording did not start\n");
    return 0;
  }

  // Every position differs from the one before, so no move is dropped.
  const auto Start = TSteady::now();
  QElapsedTimer Stuck;
  for (int Sent = 0; Sent < MoveCount;) {
    for (int I = 0; I < Batch && Sent < MoveCount; ++I, ++Sent)
      XTestFakeMotionEvent(Injector, -1, 10 + Sent % 1900, 10 + (Sent / 1900) % 1060, 0);
    XSync(Injector, False);
    // Keep the server's queue for the data connection short, as a hand would.
    Stuck.start();
    while (Hook.Nanos.size() + Batch / 2 < std::size_t(Sent) && Stuck.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  Stuck.start();
  while (Hook.Nanos.size() < std::size_t(MoveCount) && Stuck.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const double PathSeconds = std::chrono::duration<double>(TSteady::now() - Start).count();
  const long HeldKiB = kivobench::StatusKiB("VmRSS:") - BaseKiB;
  const long PeakKiB = kivobench::PeakAbove(BaseKiB);

  const auto StopStart = TSteady::now();
  Recorder.EndRecording();
  const TRecordedMacro& Macro = Recorder.SaveRecording(QDateTime::currentDateTime());
  const double StopMs =
      std::chrono::duration<double, std::milli>(TSteady::now() - StopStart).count();

  const std::size_t Calls = Hook.Nanos.size();
  std::int64_t TotalNs = 0;
  for (std::int64_t Ns : Hook.Nanos) TotalNs += Ns;
  const std::size_t Recorded = Macro.Events().size();
  const qint64 FileBytes = QFileInfo(Macro.FileName()).size();

  std::printf("recording cost, %d moves injected with XTest into Xvfb\n", MoveCount);
  std::printf("  hook calls: %zu, events recorded: %zu\n", Calls, Recorded);
  if (Calls > 0)
    std::printf("  hook procedure: mean %.0f ns, p50 %.0f ns, p99 %.0f ns, max %.0f ns per event\n",
                double(TotalNs) / double(Calls), Percentile(Hook.Nanos, 0.5),
                Percentile(Hook.Nanos, 0.99), Percentile(Hook.Nanos, 1.0));
  std::printf(
      "  whole path (inject, server, RECORD, drain, hook): %.2f us per event, "
      "%.0f events/s\n",
      PathSeconds * 1e6 / double(std::max<std::size_t>(Calls, 1)), double(Calls) / PathSeconds);
  if (Recorded > 0)
    std::printf("  memory: %.1f bytes resident per recorded event (peak %.1f), %zu in the list\n",
                double(HeldKiB) * 1024.0 / double(Recorded),
                double(PeakKiB) * 1024.0 / double(Recorded), sizeof(TMacroMouseEvent));
  std::printf("  stop and save: %.1f ms, %.1f MB file\n", StopMs, double(FileBytes) / 1e6);
  RecordKeys(Recorder, Hook, Injector);
  RecorderOnly();
  XCloseDisplay(Injector);
  return 0;
}
