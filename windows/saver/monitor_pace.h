#pragma once
// How often the other monitors' tubes are painted: together they may take, on
// average, half as long as the primary's own frames, so the primary keeps at
// least two thirds of the pace it has alone. Where painting them is cheap (a
// graphics card) every monitor is painted every frame; where it costs as much
// as the primary's (a software renderer, a swap that waits for the display),
// they are painted in turn, less often.

constexpr double kOtherMonitorsShare = 0.5;

struct MonitorPace {
    double creditSeconds;  // what the other monitors may still take; negative: time they took ahead
};

// After a frame of the primary that took `primarySeconds`: its share is
// credited, though never more than one frame's share is held.
void creditPrimaryFrame(MonitorPace& pace, double primarySeconds);

// Whether one more monitor may be painted after this frame of the primary.
bool mayPaintAnotherMonitor(const MonitorPace& pace);

// After painting one monitor in `seconds`.
void chargeMonitor(MonitorPace& pace, double seconds);
