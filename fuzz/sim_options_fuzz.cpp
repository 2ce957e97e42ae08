// faldune-sim's arguments: the input split at each zero byte into argv[1..].
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_argv.h"
#include "sim/sim_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzArgv args("faldune-sim", data, size);

    SimOptions options;
    std::string error;
    const bool parsed = parseSimOptions(args.argc(), args.argv(), &options, &error);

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
