/*
 * Asks the sink for its regions on each call and stores none; without regions both rectangles are
 * empty.
 */
#include "platform/eis/TEisScreenMetrics.h"

#include "platform/eis/TEisInputSink.h"
#include "platform/eis/TEisRegions.h"

TRect TEisScreenMetrics::VirtualScreen() { return EisRegionBounds(FSink.Regions()); }

TRect TEisScreenMetrics::PrimaryWorkArea() {
  const std::vector<TRect> Regions = FSink.Regions();
  return Regions.empty() ? TRect{} : Regions.front();
}
