/*
 * Carries signals from the handler to the event loop through a non-blocking socket pair. The
 * handler writes one byte per signal, the notifier wakes ReadPending, and that calls FOnSignal
 * outside signal context. The write end is global, so one instance at a time can be installed.
 */
#include "app/TTerminationSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

// The write end, for the handler; one instance at a time owns it.
volatile sig_atomic_t GWriteFd = -1;

// Runs in signal context, so it keeps to write, which is async-signal-safe. errno is restored
// because the interrupted code may be about to read it.
void OnSignalArrived(int ASignal) {
  const int SavedErrno = errno;
  const unsigned char Byte = static_cast<unsigned char>(ASignal);
  if (GWriteFd >= 0) {
    // A full pipe means a notification is already waiting; dropping is fine.
    [[maybe_unused]] const ssize_t Written = ::write(GWriteFd, &Byte, 1);
  }
  errno = SavedErrno;
}

}  // namespace

std::initializer_list<int> TTerminationSignals::DefaultSignals() {
  // Static, because the returned list only points at its array, which must outlive the call.
  static const std::initializer_list<int> Signals{SIGTERM, SIGINT, SIGHUP};
  return Signals;
}

TTerminationSignals::TTerminationSignals(std::function<void(int)> AOnSignal,
                                         std::initializer_list<int> ASignals)
    : FOnSignal(std::move(AOnSignal)), FSignals(ASignals) {
  int Fds[2];
  // On this return FReadFd stays -1 and FPrevious empty, so the destructor leaves the owning
  // instance's handlers and descriptors alone.
  if (GWriteFd >= 0 ||
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, Fds) != 0)
    return;
  FReadFd = Fds[0];
  GWriteFd = Fds[1];
  FNotifier = new QSocketNotifier(FReadFd, QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, [this] { ReadPending(); });
  for (int Signal : FSignals) {
    struct sigaction Action {};
    Action.sa_handler = OnSignalArrived;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    struct sigaction Previous {};
    ::sigaction(Signal, &Action, &Previous);
    FPrevious.push_back(Previous);
  }
}

TTerminationSignals::~TTerminationSignals() {
  // The old handlers come back before the descriptors close, and GWriteFd is cleared before its
  // close.
  for (std::size_t I = 0; I < FPrevious.size(); ++I) {
    ::sigaction(FSignals[I], &FPrevious[I], nullptr);
  }
  if (FReadFd >= 0) {
    delete FNotifier;
    const int WriteFd = GWriteFd;
    GWriteFd = -1;
    ::close(WriteFd);
    ::close(FReadFd);
  }
}

void TTerminationSignals::ReadPending() {
  unsigned char Buffer[64];
  for (;;) {
    const ssize_t Count = ::read(FReadFd, Buffer, sizeof Buffer);
    // An emptied socket gives -1 rather than blocking, which ends the loop.
    if (Count <= 0) break;
    for (ssize_t I = 0; I < Count; ++I)
      if (FOnSignal) FOnSignal(Buffer[I]);
  }
}
