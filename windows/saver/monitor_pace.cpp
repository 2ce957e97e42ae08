#include "saver/monitor_pace.h"

void creditPrimaryFrame(MonitorPace& pace, double primarySeconds) {
    const double share = kOtherMonitorsShare * (primarySeconds > 0.0 ? primarySeconds : 0.0);
    pace.creditSeconds += share;
    // A long wait for the primary (a stall, another program) must not buy a burst of monitors after it.
    if (pace.creditSeconds > share) pace.creditSeconds = share;
}

bool mayPaintAnotherMonitor(const MonitorPace& pace) { return pace.creditSeconds > 0.0; }

void chargeMonitor(MonitorPace& pace, double seconds) { pace.creditSeconds -= seconds > 0.0 ? seconds : 0.0; }
