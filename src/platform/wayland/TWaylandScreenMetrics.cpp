/*
 * Answers from the connection's output layout, calling TakeInEvents before each read so that
 * changes it dispatches count.
 */
#include "platform/wayland/TWaylandScreenMetrics.h"

#include "platform/wayland/TWaylandConnection.h"

TRect TWaylandScreenMetrics::VirtualScreen() {
  FConnection.TakeInEvents();
  return FConnection.Outputs().Bounds();
}

TRect TWaylandScreenMetrics::PrimaryWorkArea() {
  FConnection.TakeInEvents();
  return FConnection.Outputs().Primary();
}
