#include "sim/sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The clock's whole seconds are 32-bit signed: 0..kLastSecond.
constexpr std::int64_t kLastSecond = INT32_MAX;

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
    if (whole.empty() || whole[0] == '-' || !parseInteger(whole, &seconds) || seconds > kLastSecond) return false;
    if (point != std::string::npos && (decimals.empty() || decimals.size() > 3)) return false;
    for (char digit : decimals)
        if (digit < '0' || digit > '9') return false;
    decimals.resize(3, '0');
    *milliseconds = seconds * 1000 + std::atoi(decimals.c_str());
    return true;
}

// A frame `offset` ms after a start at `start` ms is a clock reading. The
// offset's own range is checked first, so that the sum cannot overflow.
bool isClockReading(std::int64_t start, std::int64_t offset) {
    if (offset > kLastSecond * 1000 || offset < -kLastSecond * 1000) return false;
    const std::int64_t reading = start + offset;
    return reading >= 0 && reading / 1000 <= kLastSecond;
}

std::string badArgument(const char* option, const char* text, const char* expected) {
    return std::string("bad argument for ") + option + ": '" + text + "' (expected " + expected + ")";
}

}  // namespace

const char* const kSimUsage =
    "usage: faldune-sim [--start SECONDS.MMM] [--values R,G,B,X,Y,C] [--frame-ms LIST] [--dump FILE]\n"
    "\n"
    "Runs the animation core without a window, exactly as the saver would for this\n"
    "start, these settings and these frame clock readings, and prints its digest.\n"
    "\n"
    "  --start SECONDS.MMM   the clock reading at the start (default 1700000000.000);\n"
    "                        its whole seconds seed the colours\n"
    "  --values R,G,B,X,Y,C  the six slider values Red, Green, Blue, XRes, YRes, Colour,\n"
    "                        each held in 0..150 (default 150,150,150,75,75,75)\n"
    "  --frame-ms LIST       the frame clock readings, comma-separated milliseconds after\n"
    "                        the start (default 0,16,33,50)\n"
    "  --dump FILE           writes the final front colour planes to FILE as little-endian\n"
    "                        32-bit floats, in the order of the field digest\n"
    "  --help                prints this text\n"
    "\n"
    "The digest: once, at the start,\n"
    "  tube points=P rings=N\n"
    "    points     points on each ring, 30..150 (from XRes)\n"
    "    rings      rings along the tube, 30..150 (from YRes)\n"
    "  rates injection=R,G,B relax=R,G,B\n"
    "    injection  per colour, the rate of the swing of the amount poured in past the last ring\n"
    "    relax      per colour, the rate of the swing of the relaxation's divisor\n"
    "then one line per frame clock reading,\n"
    "  frame F t=T phase=D centres=HEX field=HEX\n"
    "    frame      the frame's number, from 1\n"
    "    t          seconds since the start, as the saver computes them (a float)\n"
    "    phase      the twist's phase after the frame, whole degrees -359..359\n"
    "    centres    FNV-1a 64-bit digest of the ring centres' x and y floats\n"
    "    field      FNV-1a 64-bit digest of the front colour planes, red, green, blue: in\n"
    "               each, every ring point's row of the rings and the column past them\n"
    "Floats print with 9 significant digits, which tells any two floats apart: two runs\n"
    "compute the same frames, bit for bit, exactly when they print the same lines.\n"
    "\n"
    "Exit code: 0; 1 if the dump cannot be written; 2 for a bad argument.\n";

bool parseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (!std::strcmp(option, "--help") || !std::strcmp(option, "-h")) {
            *options = SimOptions{};  // nothing runs: what came before is dropped, not half checked
            options->help = true;
            return true;
        }
        const bool known = !std::strcmp(option, "--start") || !std::strcmp(option, "--values") ||
                           !std::strcmp(option, "--frame-ms") || !std::strcmp(option, "--dump");
        if (!known) {
            *error = std::string(std::strncmp(option, "--", 2) ? "unexpected argument" : "unknown option") + " '" +
                     option + "'";
            return false;
        }
        if (i + 1 == argc) {
            *error = std::string("option ") + option + " needs a value";
            return false;
        }
        const char* text = argv[++i];
        if (!std::strcmp(option, "--start")) {
            if (!parseStart(text, &options->startMilliseconds)) {
                *error = badArgument(option, text, "SECONDS.MMM");
                return false;
            }
        } else if (!std::strcmp(option, "--values")) {
            std::vector<std::int64_t> values;
            if (!parseList(text, &values) || values.size() != SettingCount) {
                *error = badArgument(option, text, "six integers R,G,B,X,Y,C");
                return false;
            }
            // Held in the slider's range, as stored settings are when loaded.
            for (int k = 0; k < SettingCount; ++k) options->values[k] = clampSliderValue(values[k]);
        } else if (!std::strcmp(option, "--frame-ms")) {
            if (!parseList(text, &options->frameOffsets)) {
                *error = badArgument(option, text, "comma-separated milliseconds");
                return false;
            }
        } else {
            if (!*text) {
                *error = badArgument(option, text, "a file name");
                return false;
            }
            options->dumpPath = text;
        }
    }
    for (std::int64_t offset : options->frameOffsets) {
        if (!isClockReading(options->startMilliseconds, offset)) {
            *error = "bad argument for --frame-ms: offset " + std::to_string(offset) +
                     " puts a frame outside the clock's range";
            return false;
        }
    }
    return true;
}
