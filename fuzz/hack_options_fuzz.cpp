// The X11 front end's command line: the input split at each zero byte into
// argv[1..], as the daemon, the settings GUI or a user may give it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "x11/frame_pacing.h"
#include "x11/hack_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1, "faldune");
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& each : words) argv.push_back(each.c_str());

    const ParseResult result = parseHackOptions(static_cast<int>(argv.size()), argv.data());
    if (result.outcome == ParseOutcome::Usage && result.error.empty()) std::abort();
    if (result.outcome != ParseOutcome::Run) return 0;

    // What the program relies on: settings in the slider's range, a real window
    // id where one is named, a record length it can hold, and a frame schedule
    // that never runs backwards, whatever the delay.
    const HackOptions& options = result.options;
    for (std::int32_t value : options.values)
        if (value < 0 || value > kSliderMax) std::abort();
    if (options.target == DrawTarget::WindowId && (options.windowId == 0 || options.windowId > kLargestWindowId))
        std::abort();
    if (options.recordFrames < 0 || options.recordFrames > kMaxRecordFrames) std::abort();
    if (options.delayMicroseconds < 0) std::abort();
    const std::int64_t now = monotonicMicroseconds();
    if (nextFrameStart(now, now, options.delayMicroseconds) < now) std::abort();
    return 0;
}
