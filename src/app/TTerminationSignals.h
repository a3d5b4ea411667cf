#pragma once
#include <signal.h>

#include <QObject>
#include <functional>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (or the signals given) into a call on the
// user-interface thread: the handler only writes the signal number into a
// socket pair, and the event loop reads it and calls OnSignal. The previous
// handlers come back when the object goes.
class TTerminationSignals : public QObject {
 public:
  explicit TTerminationSignals(std::function<void(int ASignal)> AOnSignal,
                               std::initializer_list<int> ASignals = DefaultSignals());
  ~TTerminationSignals() override;
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

  bool IsInstalled() const { return FNotifier != nullptr; }
  static std::initializer_list<int> DefaultSignals();

 private:
  void ReadPending();

  std::function<void(int)> FOnSignal;
  std::vector<int> FSignals;
  std::vector<struct sigaction> FPrevious;
  int FReadFd = -1;
  QSocketNotifier* FNotifier = nullptr;
};
