/*
 * Prints a run's digests to stdout as it plays and keeps each frame's clock offset for the replay
 * command printed at the end. recordStart must come first: it resets the count and sets the time
 * that offsets are measured from.
 */
#include "x11/tube_record.h"

#include <cinttypes>
#include <cstdio>

#include "settings/settings.h"
#include "tube/tube_digest.h"
#include "tube/tube_state.h"

namespace {
struct RecordState {
    TimeStamp start;
    int frames;
    std::int64_t frameMilliseconds[kMaxRecordFrames];  // each frame's reading, from the start's
};
RecordState record;
}  // namespace

void recordStart(const TimeStamp& start) {
    record.start = start;
    record.frames = 0;
    writeTubeRecord(stdout);
}

void recordFrame(const TimeStamp& frameTime, float elapsedSeconds) {
    // Frames beyond the array get neither a slot nor a digest line, so both outputs cover the same
    // frames.
    if (record.frames == kMaxRecordFrames) return;
    // Readings are whole milliseconds, so the offset is exact.
    record.frameMilliseconds[record.frames] =
        (static_cast<std::int64_t>(frameTime.seconds) - record.start.seconds) * 1000 +
        (frameTime.microseconds - record.start.microseconds) / 1000;
    ++record.frames;
    writeFrameRecord(stdout, record.frames, elapsedSeconds);
}

void recordEnd() {
    std::printf("replay: --start %" PRId32 ".%03" PRId32 " --values", record.start.seconds,
                record.start.microseconds / 1000);
    const SliderValues& values = tubeState().values;  // what the tube really ran with
    for (int k = 0; k < SettingCount; ++k) std::printf("%c%" PRId32, k ? ',' : ' ', values[k]);
    std::printf(" --frame-ms");
    for (int i = 0; i < record.frames; ++i) std::printf("%c%" PRId64, i ? ',' : ' ', record.frameMilliseconds[i]);
    std::printf("\n");
    std::fflush(stdout);
}
