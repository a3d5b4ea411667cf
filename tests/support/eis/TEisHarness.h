#pragma once
#include <QDBusConnection>
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "QtApp.h"
#include "eis/TTestDesktop.h"
#include "platform/eis/TEisInputSink.h"

// The sink under test on a fake desktop, with what it reported.
struct TEisHarness {
  explicit TEisHarness(TFakePortalConfig APortal = {}, TEisServerConfig AServer = {})
      : App((EnsureQtApp(), 0)), Desktop(APortal, AServer), Bus(Desktop.Connect()) {
    NewSink();
  }
  ~TEisHarness() { Sink.reset(); }

  // A fresh sink on the same store, as at the program's next start.
  void NewSink() {
    Sink.reset();
    Sink = std::make_unique<TEisInputSink>(Store, Bus);
    Sink->SetDeviceTimeout(3000);
    Sink->OnFailure = [this](TInputFailure AFailure, const QString& AReason) {
      Failures.emplace_back(AFailure, AReason);
    };
  }

  // Runs Prepare to its answer; AReason gets the sentence on failure.
  bool Prepare(QString* AReason = nullptr) {
    bool Done = false, Ok = false;
    Sink->Prepare([&](bool AOk, const QString& AWhy) {
      Done = true;
      Ok = AOk;
      if (AReason) *AReason = AWhy;
    });
    SpinUntil([&] { return Done; }, 10000);
    return Done && Ok;
  }

  QString StoredToken() {
    return Store.Values.value(QString(TEisInputSink::KeyPath) + "|" + TEisInputSink::TokenName);
  }

  // The input events received so far, one short line each. The keyboard's
  // start is left out: it comes with every pointer's.
  std::vector<std::string> Events(bool AWithFrames = false) {
    std::vector<std::string> Lines;
    for (const TEisRecord& R : Desktop.Server().Records()) {
      const bool Abs = R.Device == TTestEisServer::AbsoluteName;
      const std::string On = Abs ? "" : " on " + R.Device;
      switch (R.Kind) {
        case TEisRecordKind::rkStartEmulating:
          if (R.Device != TTestEisServer::KeyboardName)
            Lines.push_back(Abs ? "start" : "start " + R.Device);
          break;
        case TEisRecordKind::rkKey:
          Lines.push_back("key " + std::to_string(R.Button) + (R.Press ? " down" : " up") +
                          (R.Device == TTestEisServer::KeyboardName ? "" : " on " + R.Device));
          break;
        case TEisRecordKind::rkScrollDiscrete:
          Lines.push_back("wheel " + std::to_string(R.DiscreteX) + "," +
                          std::to_string(R.DiscreteY) + On);
          break;
        case TEisRecordKind::rkScrollDelta:
          Lines.push_back("smooth " + QString::number(R.X).toStdString() + "," +
                          QString::number(R.Y).toStdString() + On);
          break;
        case TEisRecordKind::rkScrollStop:
          Lines.push_back("scroll stop" + On);
          break;
        case TEisRecordKind::rkMotionAbsolute:
          Lines.push_back("abs " + std::to_string(int(R.X)) + "," + std::to_string(int(R.Y)) +
                          (R.X == int(R.X) && R.Y == int(R.Y) ? "" : " (fraction)"));
          break;
        case TEisRecordKind::rkMotionRelative:
          Lines.push_back("rel");
          break;
        case TEisRecordKind::rkButton:
          Lines.push_back(std::to_string(R.Button) + (R.Press ? " down" : " up") +
                          (Abs ? "" : " on " + R.Device));
          break;
        case TEisRecordKind::rkFrame:
          if (AWithFrames) Lines.push_back("frame");
          break;
        default:
          break;
      }
    }
    return Lines;
  }

  // Waits for AEvents input events, then a moment more for any stray ones.
  std::vector<std::string> EventsAfter(std::size_t AEvents, bool AWithFrames = false) {
    SpinUntil([&] { return Events(AWithFrames).size() >= AEvents; });
    SpinFor(100);
    return Events(AWithFrames);
  }

  int App;
  TTestDesktop Desktop;
  QDBusConnection Bus;
  TFakeUserStore Store;
  std::unique_ptr<TEisInputSink> Sink;
  std::vector<std::pair<TInputFailure, QString>> Failures;
};
