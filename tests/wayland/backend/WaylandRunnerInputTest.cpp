// The runner's own Wayland input: a connection and a virtual pointer of
// their own, made on this thread and then used by the runner's thread alone,
// beside the backend's connection, which keeps working.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <memory>

#include "TSwaySession.h"
#include "platform/linux/TDisplayLoss.h"
#include "platform/linux/TThreadRunner.h"
#include "platform/wayland/TWaylandPlatform.h"
#include "support/QtApp.h"

namespace {

const TSwayOutput Main{1280, 720, 0, 0};

TEST(WaylandRunnerInput, ClicksFromTheRunnerThreadLandWhereAimed) {
  TSwaySession S({Main});
  ASSERT_NO_FATAL_FAILURE(S.Start());
  ASSERT_NO_FATAL_FAILURE(S.OpenBackend());

  constexpr int Clicks = 5;
  const TPoint At{421, 233};
  const std::size_t From = S.Watcher->Count();
  {
    TThreadRunner Runner(std::move(S.RunnerInput));
    std::atomic<int> Sent = 0;
    std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
    Timer->OnTimeout = [&] {
      // Stopped before the last click goes out: once that click is seen,
      // this thread resets Timer, which nulls it before its destructor
      // waits for this tick to end.
      if (++Sent == Clicks) Timer->Stop();
      Runner.Input().MoveTo(At);
      Runner.Input().Press(TMouseButton::mbLeft);
      Runner.Input().Release(TMouseButton::mbLeft);
    };
    {
      const auto Lock = Runner.Lock();
      Timer->Start(5);
    }
    ASSERT_TRUE(S.Watcher->WaitFor(
        From,
        [Seen = 0](const TWlPointerEvent& AEvent) mutable {
          return AEvent.Kind == TWlEventKind::wekButton && !AEvent.Pressed && ++Seen == Clicks;
        },
        10000))
        << "fewer than " << Clicks << " clicks arrived";
    Timer.reset();  // takes the runner's lock itself
  }
  int Presses = 0;
  for (const TWlPointerEvent& E : S.Watcher->EventsFrom(From)) {
    if (E.Kind == TWlEventKind::wekButton) {
      EXPECT_EQ(E.Button, std::uint32_t(BTN_LEFT));
      Presses += E.Pressed;
    } else if (E.IsPosition()) {
      EXPECT_EQ(E.X, At.X);
      EXPECT_EQ(E.Y, At.Y);
    }
  }
  EXPECT_EQ(Presses, Clicks);
  // The backend's own connection is untouched by the runner's going.
  const TWlPointerEvent Seen = S.MoveAndSee({At.X + 7, At.Y});
  EXPECT_EQ(Seen.X, At.X + 7);
  EXPECT_TRUE(S.Sway.IsAlive());
}

// A compositor that goes while the runner clicks: its connection reports
// the loss from the runner's thread, the watch hears of it on this one, and
// the runner goes on turning and ends without waiting on the dead socket.
TEST(WaylandRunnerInput, ACompositorThatGoesWhileTheRunnerClicksIsReported) {
  EnsureQtApp();
  std::atomic<int> Calls = 0;
  TDisplayLoss Watch([&](TDisplayServer AServer, const QString&) {
    ++Calls;
    EXPECT_EQ(AServer, TDisplayServer::dsWayland);
  });
  TSwaySession S({Main});
  ASSERT_NO_FATAL_FAILURE(S.Start());
  ASSERT_NO_FATAL_FAILURE(S.OpenBackend());
  TThreadRunner Runner(std::move(S.RunnerInput));
  std::atomic<int> Ticks = 0;
  std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
  Timer->OnTimeout = [&] {
    Runner.Input().MoveTo({Ticks % 100, 50});
    Runner.Input().Press(TMouseButton::mbLeft);
    Runner.Input().Release(TMouseButton::mbLeft);
    ++Ticks;
  };
  {
    const auto Lock = Runner.Lock();
    Timer->Start(1);
  }
  QElapsedTimer Clock;
  Clock.start();
  while (Ticks < 20 && Clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_GE(Ticks, 20);
  S.Sway.Kill();
  while (Calls == 0 && Clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(Calls, 1);
  const int Seen = Ticks;
  while (Ticks < Seen + 20 && Clock.elapsed() < 15000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_GE(Ticks, Seen + 20) << "the runner stopped turning after the loss";
  Timer.reset();
}

}  // namespace
