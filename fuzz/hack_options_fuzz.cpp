// The X11 front end's command line: the input split at each zero byte into
// argv[1..], as the daemon, the settings GUI or a user may give it.
#include <cstdint>
#include <cstdlib>

#include "fuzz_argv.h"
#include "x11/frame_pacing.h"
#include "x11/hack_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzArgv args("faldune", data, size);

    const ParseResult result = parseHackOptions(args.argc(), args.argv());
    if (result.outcome == ParseOutcome::Usage && result.error.empty()) std::abort();
    if (result.outcome != ParseOutcome::Run) return 0;

    // What the program relies on: settings in the slider's range, a real window
    // id where one is named, a record length it can hold, a frame schedule
    // that never runs backwards, whatever the delay, and replayed frames that
    // are clock readings.
    const HackOptions& options = result.options;
    for (std::int32_t value : options.values)
        if (value < 0 || value > kSliderMax) std::abort();
    if (options.target == DrawTarget::WindowId && (options.windowId == 0 || options.windowId > kLargestWindowId))
        std::abort();
    if (options.recordFrames < 0 || options.recordFrames > kMaxRecordFrames) std::abort();
    if (options.delayMicroseconds < 0) std::abort();
    const std::int64_t now = monotonicMicroseconds();
    if (nextFrameStart(now, now, options.delayMicroseconds) < now) std::abort();
    if (options.replay) {
        if (options.replayClock.frameOffsets.empty() || options.recordFrames != 0) std::abort();
        for (std::int64_t offset : options.replayClock.frameOffsets) {
            const std::int64_t reading = options.replayClock.startMilliseconds + offset;
            if (reading < 0 || reading / 1000 > INT32_MAX) std::abort();
        }
    }
    return 0;
}
