/*
 * Waits by pumping the Qt event loop, sleeping a millisecond between rounds, until a condition or
 * a deadline ends it.
 */
#include "support/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool ProcessEventsUntil(const std::function<bool()>& ACondition, int ATimeoutMs) {
  QDeadlineTimer Deadline(ATimeoutMs);
  // Tested before the deadline, so a zero timeout still succeeds when it already holds.
  while (!ACondition()) {
    if (Deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

void ProcessEventsFor(int AMs) {
  QDeadlineTimer Deadline(AMs);
  while (!Deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
}
