// The first click of a session on the Win32 backend under Wine, with the
// sink's warm-up and without, seen by a window that receives the clicks.
// Each round the one click session (10 ms apart, on the window thread's
// event loop, as the program runs it) starts again after the thread has
// idled in its event loop a while, with the receiver the active window or
// with a window of ours active (the first press then activates the
// receiver, as a click on another program does after the user started from
// ours). The rounds take the kinds in turn, so all see the same load, and
// the two warm-up kinds swap places every other block. Per round, against
// the median of the other presses of that round:
//   receipt     how much later the first press reached the window,
//   tick        how much later the timer let the session send it,
//   send        how much longer SendInput took for it,
//   way         how much longer it took from SendInput's return to the window,
//   activating  where the receiver had to activate: from its WM_MOUSEACTIVATE
//               to the press.
// The first round of the process is printed on its own (code paged in once).
// Prints figures; judges nothing.
//   bench_first_click_wine [rounds per kind] [idle ms between rounds] [--verbose]
#include <windows.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TPressReceiver.h"
#include "engine/TClickSession.h"
#include "platform/TEventLoopRunner.h"
#include "platform/win32/TWin32Clock.h"
#include "platform/win32/TWin32InputSink.h"
#include "platform/win32/TWin32Pointer.h"

namespace {

constexpr std::size_t KClicks = 12;

constexpr int KIntervalMs = 10;

// The real sink with the time each press was handed to SendInput and the
// time it returned; WarmUp passed on only when asked to.
class TStampingSink : public TInputSink {
 public:
  TStampingSink(TInputSink& AReal, TClock& AClock) : FReal(AReal), FClock(AClock) {}
  void MoveTo(TPoint APoint) override { FReal.MoveTo(APoint); }
  void Press(TMouseButton AButton) override {
    Entered.push_back(FClock.NowUs());
    FReal.Press(AButton);
    Returned.push_back(FClock.NowUs());
  }
  void Release(TMouseButton AButton) override { FReal.Release(AButton); }
  void WarmUp(bool AKeys) override {
    if (WarmsUp) FReal.WarmUp(AKeys);
  }
  void Clear() {
    Entered.clear();
    Returned.clear();
  }
  bool WarmsUp = false;
  std::vector<std::int64_t> Entered;
  std::vector<std::int64_t> Returned;

 private:
  TInputSink& FReal;
  TClock& FClock;
};

// How much later the first of ATimes came after its deadline than the
// others after theirs (the median of them): deadlines AIntervalMs apart
// from AStartUs on, as the session arms them.
double FirstLateness(const std::vector<std::int64_t>& ATimes, std::int64_t AStartUs) {
  std::vector<double> Rest;
  for (std::size_t I = 1; I < ATimes.size(); ++I)
    Rest.push_back(double(ATimes[I] - AStartUs - std::int64_t(I + 1) * KIntervalMs * 1000));
  std::sort(Rest.begin(), Rest.end());
  return double(ATimes[0] - AStartUs - KIntervalMs * 1000) - Rest[Rest.size() / 2];
}

// The first of the differences AB - AA less the median of the others'.
double FirstExtra(const std::vector<std::int64_t>& AA, const std::vector<std::int64_t>& AB) {
  std::vector<double> Rest;
  for (std::size_t I = 1; I < AA.size(); ++I) Rest.push_back(double(AB[I] - AA[I]));
  std::sort(Rest.begin(), Rest.end());
  return double(AB[0] - AA[0]) - Rest[Rest.size() / 2];
}

struct TRoundFigures {
  double Receipt, Tick, Send, Way;
  double Activating;  // from WM_MOUSEACTIVATE to the press; -1 without
};

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

void Idle(int AMs) {
  QEventLoop Loop;
  QTimer::singleShot(AMs, &Loop, &QEventLoop::quit);
  Loop.exec();
}

void PrintRow(const char* AWhat, const std::vector<TRoundFigures>& ARounds) {
  if (ARounds.empty()) return;
  std::vector<double> Receipt, Tick, Send, Way, Activating;
  for (const TRoundFigures& R : ARounds) {
    if (R.Activating >= 0) Activating.push_back(R.Activating);
    Receipt.push_back(R.Receipt);
    Tick.push_back(R.Tick);
    Send.push_back(R.Send);
    Way.push_back(R.Way);
  }
  std::sort(Receipt.begin(), Receipt.end());
  std::printf(
      "  %-28s %3zu: receipt p50 %+6.0f us p90 %+6.0f us max %+6.0f us | p50 tick %+5.0f "
      "send %+5.0f way %+5.0f us",
      AWhat, ARounds.size(), Receipt[Receipt.size() / 2],
      Receipt[std::min(Receipt.size() - 1, Receipt.size() * 9 / 10)], Receipt.back(),
      Median(Tick), Median(Send), Median(Way));
  if (!Activating.empty())
    std::printf(", activating %zu: p50 %.0f us", Activating.size(), Median(Activating));
  std::printf("\n");
}

}  // namespace

int main(int AArgc, char** AArgv) {
  QCoreApplication App(AArgc, AArgv);
  const int Rounds = AArgc > 1 ? std::max(1, std::atoi(AArgv[1])) : 15;
  const int IdleMs = AArgc > 2 ? std::max(0, std::atoi(AArgv[2])) : 300;
  // --verbose: each round's first presses too.
  const bool Verbose = AArgc > 3 && std::string(AArgv[3]) == "--verbose";
  TWin32Clock Clock;
  TWin32InputSink Real;
  TWin32Pointer Pointer;
  const int Width = ::GetSystemMetrics(SM_CXSCREEN);
  const int Height = ::GetSystemMetrics(SM_CYSCREEN);
  TPressReceiver Receiver(Clock, {0, 0, Width, Height}, KClicks);
  ::SetCursorPos(Width / 2, Height / 2);
  // A window of ours in a corner away from the pointer, above the receiver:
  // active when a session starts in half the rounds, as the program's
  // window is when the user starts from it, so that the first press has to
  // activate the receiver.
  HWND Ours = ::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"ours", WS_POPUP | WS_VISIBLE, 0, 0, 40,
                                40, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  Idle(500);

  // By kind: bit 0 the warm-up, bit 1 our window active at the start.
  std::vector<TRoundFigures> Figures[4];
  std::vector<TRoundFigures> FirstOfProcess;
  std::size_t StrayEvents = 0;
  QEventLoop* Waiting = nullptr;
  Receiver.OnEnough = [&] {
    QMetaObject::invokeMethod(qApp, [&] {
      if (Waiting) Waiting->quit();
    }, Qt::QueuedConnection);
  };
  // One session for all rounds, as the program keeps one.
  TStampingSink Sink(Real, Clock);
  TEventLoopRunner Runner(Clock, Sink);
  TClickSession Session(Runner, Pointer);
  TClickOptions Options;
  Options.IntervalMs = KIntervalMs;
  Session.SetOptions(Options);
  for (int Round = 0; Round < 4 * Rounds; ++Round) {
    // Every other block of four takes the warm-up first, so that neither
    // kind always follows the other.
    const bool WarmsUp = ((Round & 1) ^ ((Round >> 2) & 1)) != 0;
    const bool OursActive = (Round & 2) != 0;
    const int Kind = (WarmsUp ? 1 : 0) | (OursActive ? 2 : 0);
    Sink.WarmsUp = WarmsUp;
    Sink.Clear();
    ::SetForegroundWindow(OursActive ? Ours : Receiver.Window());
    Idle(IdleMs);
    Receiver.Mark();
    QEventLoop Loop;
    Waiting = &Loop;
    QTimer::singleShot(3000, &Loop, &QEventLoop::quit);
    const std::int64_t StartUs = Clock.NowUs();
    Session.Start();
    Loop.exec();
    Waiting = nullptr;
    Session.Stop();
    Idle(30);
    const std::vector<std::int64_t> Received = Receiver.Presses();
    StrayEvents += Receiver.Others();
    if (Received.size() < KClicks || Sink.Entered.size() < KClicks) {
      std::printf("  round %d: %zu of %zu presses received\n", Round, Received.size(), KClicks);
      continue;
    }
    std::vector<std::int64_t> Entered(Sink.Entered.begin(), Sink.Entered.begin() + KClicks);
    std::vector<std::int64_t> Returned(Sink.Returned.begin(), Sink.Returned.begin() + KClicks);
    std::vector<std::int64_t> Got(Received.begin(), Received.begin() + KClicks);
    const std::int64_t ActivationUs = Receiver.ActivationUs();
    const TRoundFigures R{FirstLateness(Got, StartUs), FirstLateness(Entered, StartUs),
                          FirstExtra(Entered, Returned), FirstExtra(Returned, Got),
                          ActivationUs ? double(Got[0] - ActivationUs) : -1.0};
    if (Verbose) {
      std::printf("  round %2d %s %s: sent", Round, WarmsUp ? "warm" : "cold",
                  OursActive ? "ours " : "recv ");
      for (std::size_t I = 0; I < 5; ++I)
        std::printf(" %+6lld", static_cast<long long>(Entered[I] - StartUs -
                                                     std::int64_t(I + 1) * KIntervalMs * 1000));
      std::printf(" | received");
      for (std::size_t I = 0; I < 5; ++I)
        std::printf(" %+6lld", static_cast<long long>(Got[I] - StartUs -
                                                     std::int64_t(I + 1) * KIntervalMs * 1000));
      std::printf(" us after their deadlines\n");
    }
    if (Round == 0)
      FirstOfProcess.push_back(R);
    else
      Figures[Kind].push_back(R);
  }
  std::printf("first press of a session, %d ms apart, after %d ms idle, late against the median "
              "of the others:\n", KIntervalMs, IdleMs);
  PrintRow("first session of the process", FirstOfProcess);
  PrintRow("receiver active, no warm-up", Figures[0]);
  PrintRow("receiver active, warm-up", Figures[1]);
  PrintRow("ours active, no warm-up", Figures[2]);
  PrintRow("ours active, warm-up", Figures[3]);
  std::printf("  other mouse or key messages the receiver got: %zu\n", StrayEvents);
  std::fflush(stdout);
  ::DestroyWindow(Ours);
  return 0;
}
