#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

#include "platform/wayland/TWaylandConnection.h"
#include "platform/wayland/TWaylandInputSink.h"
#include "platform/wayland/TWaylandPlatform.h"
#include "support/wayland/TSway.h"
#include "support/wayland/TWlWatcher.h"

// Sway, the watcher, and our sink on a connection of its own, ready for
// input: the watcher holds the seat's pointer (and with AWithKeyboard the
// seat's keyboard and its focus) before anything is sent. Call Start under
// ASSERT_NO_FATAL_FAILURE.
class TSwaySession {
 public:
  explicit TSwaySession(std::vector<TSwayOutput> AOutputs, bool AWithKeyboard = false)
      : Sway(std::move(AOutputs)), FWithKeyboard(AWithKeyboard) {}

  void Start() {
    ASSERT_TRUE(Sway.IsRunning()) << Sway.Error();
    Watcher = std::make_unique<TWlWatcher>(Sway, FWithKeyboard);
    ASSERT_TRUE(Watcher->WaitReady()) << Watcher->Error();
    QString Error;
    Connection = TWaylandConnection::Open(QString::fromStdString(Sway.SocketPath()), Error);
    ASSERT_TRUE(Connection) << Error.toStdString();
    Sink = std::make_unique<TWaylandInputSink>(*Connection, Error);
    ASSERT_TRUE(Sink->IsReady()) << Error.toStdString();
    ASSERT_TRUE(Watcher->WaitPointer()) << Watcher->Error();
    if (!FWithKeyboard) return;
    // A headless seat has no keyboard until ours joins.
    ASSERT_TRUE(Sink->PrepareKeyboard(Error)) << Error.toStdString();
    ASSERT_TRUE(Watcher->WaitKeyboard()) << Watcher->Error();
  }

  // Moves and returns where the watcher saw the pointer arrive.
  TWlPointerEvent MoveAndSee(TPoint APoint) {
    const std::size_t From = Watcher->Count();
    Sink->MoveTo(APoint);
    TWlPointerEvent Seen;
    EXPECT_TRUE(Watcher->WaitForPosition(From, Seen))
        << "no pointer event after a move to " << APoint.X << "," << APoint.Y;
    return Seen;
  }

  // The backend as the program opens it on this sway, and the runner's own
  // input beside it. Call under ASSERT_NO_FATAL_FAILURE.
  void OpenBackend() {
    QString Error;
    Platform = TWaylandPlatform::Open(Error, QString::fromStdString(Sway.SocketPath()));
    ASSERT_TRUE(Platform) << Error.toStdString();
    RunnerInput = Platform->OpenInput(Error);
    ASSERT_TRUE(RunnerInput) << Error.toStdString();
  }

  // The index of the watcher's output that holds APoint, -1 for none.
  int OutputAt(TPoint APoint) const {
    const std::vector<TRect> Outputs = Watcher->Outputs();
    for (std::size_t I = 0; I < Outputs.size(); ++I)
      if (APoint.X >= Outputs[I].Left && APoint.X < Outputs[I].Right &&
          APoint.Y >= Outputs[I].Top && APoint.Y < Outputs[I].Bottom)
        return static_cast<int>(I);
    return -1;
  }

  TSway Sway;
  std::unique_ptr<TWlWatcher> Watcher;
  std::unique_ptr<TWaylandConnection> Connection;
  std::unique_ptr<TWaylandInputSink> Sink;
  // From OpenBackend.
  std::unique_ptr<TWaylandPlatform> Platform;
  std::unique_ptr<TInputSink> RunnerInput;

 private:
  bool FWithKeyboard = false;
};
