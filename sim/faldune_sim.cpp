// faldune-sim: runs the animation core headlessly and prints a digest per frame,
// so a run can be reproduced exactly and compared with another implementation.
//
//   faldune-sim [--start SECONDS.MMM] [--values R,G,B,X,Y,C] [--frame-ms LIST] [--dump FILE]
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_clock.h"
#include "settings/settings.h"
#include "tube/tube.h"
#include "tube/tube_digest.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kCannotWrite = 1;

struct Options {
    std::int64_t startMilliseconds = 1700000000000;
    std::int32_t values[SettingCount] = {150, 150, 150, 75, 75, 75};
    std::vector<std::int64_t> frameOffsets = {0, 16, 33, 50};
    const char* dumpPath = nullptr;
};

[[noreturn]] void badArgument(const char* option, const char* text, const char* expected) {
    std::fprintf(stderr, "faldune-sim: bad argument for %s: '%s' (expected %s)\n", option, text, expected);
    std::exit(kBadArguments);
}

// A decimal integer with an optional minus sign, nothing else around it.
bool parseInteger(const std::string& text, std::int64_t* result) {
    if (text.empty()) return false;
    const std::size_t digitsFrom = text[0] == '-' ? 1 : 0;
    if (digitsFrom == text.size()) return false;
    for (std::size_t i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    *result = value;
    return true;
}

bool parseList(const char* text, std::vector<std::int64_t>* result) {
    result->clear();
    const std::string list = text;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        std::int64_t value;
        if (!parseInteger(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from), &value))
            return false;
        result->push_back(value);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

// Whole seconds, optionally followed by a point and one to three decimals of a second.
bool parseStart(const char* text, std::int64_t* milliseconds) {
    const std::string reading = text;
    const std::size_t point = reading.find('.');
    const std::string whole = reading.substr(0, point);
    std::string decimals = point == std::string::npos ? "" : reading.substr(point + 1);
    std::int64_t seconds;
    if (whole.empty() || whole[0] == '-' || !parseInteger(whole, &seconds) || seconds > INT32_MAX) return false;
    if (point != std::string::npos && (decimals.empty() || decimals.size() > 3)) return false;
    for (char digit : decimals)
        if (digit < '0' || digit > '9') return false;
    decimals.resize(3, '0');
    *milliseconds = seconds * 1000 + std::atoi(decimals.c_str());
    return true;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        const bool known = !std::strcmp(option, "--start") || !std::strcmp(option, "--values") ||
                           !std::strcmp(option, "--frame-ms") || !std::strcmp(option, "--dump");
        if (!known) {
            const char* what = std::strncmp(option, "--", 2) ? "unexpected argument" : "unknown option";
            std::fprintf(stderr, "faldune-sim: %s '%s'\n", what, option);
            std::exit(kBadArguments);
        }
        if (i + 1 == argc) {
            std::fprintf(stderr, "faldune-sim: option %s needs a value\n", option);
            std::exit(kBadArguments);
        }
        const char* text = argv[++i];
        if (!std::strcmp(option, "--start")) {
            if (!parseStart(text, &options.startMilliseconds)) badArgument(option, text, "SECONDS.MMM");
        } else if (!std::strcmp(option, "--values")) {
            std::vector<std::int64_t> values;
            if (!parseList(text, &values) || values.size() != SettingCount)
                badArgument(option, text, "six integers R,G,B,X,Y,C");
            // Held in the slider's range, as stored settings are when loaded.
            for (int k = 0; k < SettingCount; ++k) options.values[k] = clampSliderValue(values[k]);
        } else if (!std::strcmp(option, "--frame-ms")) {
            if (!parseList(text, &options.frameOffsets)) badArgument(option, text, "comma-separated milliseconds");
        } else {
            if (!*text) badArgument(option, text, "a file name");
            options.dumpPath = text;
        }
    }
    // Every frame reading must be a clock reading: 0..2^31-1 whole seconds.
    for (std::int64_t offset : options.frameOffsets) {
        const std::int64_t reading = options.startMilliseconds + offset;
        if (offset > INT32_MAX * 1000LL || offset < -INT32_MAX * 1000LL || reading < 0 || reading / 1000 > INT32_MAX) {
            std::fprintf(stderr, "faldune-sim: bad argument for --frame-ms: offset %" PRId64
                                 " puts a frame outside the clock's range\n", offset);
            std::exit(kBadArguments);
        }
    }
    return options;
}

TimeStamp clockReading(std::int64_t milliseconds) {
    return TimeStamp{static_cast<std::int32_t>(milliseconds / 1000),
                     static_cast<std::int32_t>(milliseconds % 1000) * 1000};
}

bool writeDump(const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool written = true;
    forEachFrontCell([&](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        written = written && std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    });
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);

    for (int k = 0; k < SettingCount; ++k) Settings[k].value = options.values[k];

    // The creation sequence: seed with the start's whole seconds.
    const TimeStamp start = clockReading(options.startMilliseconds);
    startTube(static_cast<std::uint32_t>(start.seconds));
    writeTubeRecord(stdout);

    int frame = 0;
    for (std::int64_t offset : options.frameOffsets) {
        const float elapsedSeconds = secondsBetween(start, clockReading(options.startMilliseconds + offset));
        advanceTube(elapsedSeconds);
        writeFrameRecord(stdout, ++frame, elapsedSeconds);
    }

    if (options.dumpPath && !writeDump(options.dumpPath)) {
        std::fprintf(stderr, "faldune-sim: cannot write %s: %s\n", options.dumpPath, std::strerror(errno));
        return kCannotWrite;
    }
    return 0;
}
