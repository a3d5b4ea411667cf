// The connection under the Qt event loop and when the compositor goes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>

#include "TSwaySession.h"
#include "platform/linux/TDisplayLoss.h"
#include "support/QtApp.h"

TEST(WaylandConnection, TheEventLoopKeepsTheLayoutCurrent) {
  EnsureQtApp();
  TSway Sway({TSwayOutput{1280, 720, 0, 0}});
  ASSERT_TRUE(Sway.IsRunning()) << Sway.Error();
  QString Error;
  const auto Connection =
      TWaylandConnection::Open(QString::fromStdString(Sway.SocketPath()), Error);
  ASSERT_TRUE(Connection) << Error.toStdString();
  Connection->WatchFromEventLoop();
  ASSERT_TRUE(Sway.Command("output HEADLESS-1 position -200 -100"));
  // Nothing here reads the socket but the event loop.
  const TRect Moved{-200, -100, 1080, 620};
  QElapsedTimer Clock;
  Clock.start();
  while (Connection->Outputs().Bounds() != Moved && Clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(Connection->Outputs().Bounds(), Moved);
  EXPECT_TRUE(Connection->IsAlive());
}

TEST(WaylandConnection, ACompositorThatGoesEndsInputQuietly) {
  TSwaySession S({TSwayOutput{}});
  ASSERT_NO_FATAL_FAILURE(S.Start());
  S.Sway.Kill();
  // Neither a signal for the closed socket nor a hang: the calls do nothing.
  for (int I = 0; I < 100; ++I) {
    S.Sink->MoveTo({I, I});
    S.Sink->Press(TMouseButton::mbLeft);
    S.Sink->Release(TMouseButton::mbLeft);
  }
  EXPECT_FALSE(S.Connection->IsAlive());
  EXPECT_FALSE(S.Connection->Roundtrip());
}

// The compositor's end is the program's: the connection reports it once
// (not as a warning), however many calls find the socket closed, and the
// watch hears of it at a turn of its event loop.
TEST(WaylandConnection, ACompositorThatGoesIsReportedOnce) {
  EnsureQtApp();
  int Calls = 0;
  TDisplayServer Server = TDisplayServer::dsX11;
  QString Name;
  TDisplayLoss Watch([&](TDisplayServer AServer, const QString& AName) {
    ++Calls;
    Server = AServer;
    Name = AName;
  });
  TSwaySession S({TSwayOutput{}});
  ASSERT_NO_FATAL_FAILURE(S.Start());
  S.Sway.Kill();
  for (int I = 0; I < 100; ++I) {
    S.Sink->MoveTo({I, I});
    S.Sink->Press(TMouseButton::mbLeft);
  }
  EXPECT_FALSE(S.Connection->Roundtrip());
  EXPECT_TRUE(Watch.Reported());
  QElapsedTimer Clock;
  Clock.start();
  while (Calls == 0 && Clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(Server, TDisplayServer::dsWayland);
  EXPECT_EQ(Name.toStdString(), S.Sway.SocketPath());
}
