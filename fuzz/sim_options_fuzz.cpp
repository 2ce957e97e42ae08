// faldune-sim's arguments: the input split at each zero byte into argv[1..].
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/sim_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1, "faldune-sim");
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
    for (const std::string& word : words) argv.push_back(word.c_str());

    SimOptions options;
    std::string error;
    const bool parsed = parseSimOptions(static_cast<int>(argv.size()), argv.data(), &options, &error);

    // Accepted options are ones the simulation can run: slider values in range
    // and every frame a clock reading. A refusal always says why.
    if (!parsed) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (std::int32_t value : options.values)
        if (value < 0 || value > kSliderMax) std::abort();
    for (std::int64_t offset : options.frameOffsets) {
        const std::int64_t reading = options.startMilliseconds + offset;
        if (reading < 0 || reading / 1000 > INT32_MAX) std::abort();
    }
    if (options.dumpPath && !*options.dumpPath) std::abort();
    return 0;
}
