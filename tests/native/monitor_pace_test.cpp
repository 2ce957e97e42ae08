// The other monitors' share of the primary's time: painted every frame where
// they are cheap, in turn and less often where each costs what the primary does,
// and never in a burst after a stall.
#include <gtest/gtest.h>

#include "saver/monitor_pace.h"

namespace {

// Paints `frames` primary frames of `primary` seconds beside `monitors` monitors
// of `cost` seconds each, as the saver does; returns the paints of the monitors.
int monitorPaints(int frames, double primary, int monitors, double cost) {
    MonitorPace pace = {};
    int paints = 0;
    for (int frame = 0; frame < frames; ++frame) {
        creditPrimaryFrame(pace, primary);
        for (int turn = 0; turn < monitors && mayPaintAnotherMonitor(pace); ++turn) {
            chargeMonitor(pace, cost);
            ++paints;
        }
    }
    return paints;
}

TEST(MonitorPace, TheOtherMonitorsTakeAtMostHalfThePrimarysTimeAndAllOfItsFramesWhenCheap) {
    const struct {
        const char* name;
        int monitors;
        double cost;  // per monitor, in primary frames
        int paints;   // in 120 primary frames
    } rows[] = {
        {"one monitor, a tenth of the primary's cost: every frame", 1, 0.1, 120},
        {"three monitors, a tenth each: all three every frame", 3, 0.1, 360},
        {"one monitor costing what the primary does: every second frame", 1, 1.0, 60},
        {"two costing what the primary does: each every fourth frame", 2, 1.0, 60},
        {"one costing twice the primary: every fourth frame", 1, 2.0, 30},
        {"no time at all: every monitor every frame", 2, 0.0, 240},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int paints = monitorPaints(120, 0.014, row.monitors, row.cost * 0.014);
        EXPECT_EQ(paints, row.paints);
        EXPECT_LE(paints * row.cost, 120 * kOtherMonitorsShare + 1.0) << "the primary keeps two thirds of its pace";
    }
}

TEST(MonitorPace, ALongPrimaryFrameBuysNoBurstAfterIt) {
    MonitorPace pace = {};
    creditPrimaryFrame(pace, 5.0);  // the primary stalled for five seconds
    int paints = 0;
    while (mayPaintAnotherMonitor(pace) && paints < 1000) {
        chargeMonitor(pace, 0.014);
        ++paints;
    }
    EXPECT_EQ(paints, 179) << "at most one frame's share: 2.5 s of 14 ms monitors";
    creditPrimaryFrame(pace, 0.014);
    EXPECT_LE(pace.creditSeconds, 0.007) << "the next frame brings its own share, no more";

    MonitorPace idle = {};
    for (int frame = 0; frame < 1000; ++frame) creditPrimaryFrame(idle, 0.014);  // no monitor to paint
    EXPECT_DOUBLE_EQ(idle.creditSeconds, 0.007);
    creditPrimaryFrame(idle, -1.0);  // a clock gone back: no time, and nothing held
    EXPECT_EQ(idle.creditSeconds, 0.0);
}

}  // namespace
