/*
 * Turns a replay's text arguments into a start reading, slider values and frame offsets, and those
 * into each frame's elapsed seconds. Offsets are parsed for form only, so a list that reads can
 * still leave the clock's range. replayFramesReadable has to accept the clock before
 * takeReplayFrame or replayFrameSeconds is used, since they add start and offset unchecked.
 */
#include "replay/replay_clock.h"

#include <cstdlib>
#include <cstring>

#include "numeric/decimal_integer.h"

const char* const kReplayStartForm = "SECONDS.MMM";
const char* const kReplayValuesForm = "six integers R,G,B,X,Y,C";
const char* const kReplayFramesForm = "comma-separated milliseconds";

namespace {

// The clock's whole seconds are 32-bit signed: 0..kLastSecond.
constexpr std::int64_t kLastSecond = INT32_MAX;

// An empty text, a doubled comma or a trailing one leaves an empty item, which readDecimalInteger
// refuses, so a list that reads holds at least one number. On failure `result` keeps the items
// before the bad one.
bool parseList(const char* text, std::vector<std::int64_t>* result) {
    result->clear();
    const std::string list = text;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        std::int64_t value;
        const std::string item = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!readDecimalInteger(item.c_str(), &value))
            return false;
        result->push_back(value);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

// A frame `offset` ms after a start at `start` ms is a clock reading. The
// offset's own range is checked first, so that the sum cannot overflow.
bool isClockReading(std::int64_t start, std::int64_t offset) {
    if (offset > kLastSecond * 1000 || offset < -kLastSecond * 1000) return false;
    const std::int64_t reading = start + offset;
    // The sign is tested in milliseconds because division truncates towards zero: -500 / 1000 is 0
    // and would pass as a valid second.
    return reading >= 0 && reading / 1000 <= kLastSecond;
}

}  // namespace

std::string badArgumentMessage(const char* option, const char* text, const char* form) {
    return badArgumentMessage(option, std::string("'") + text + "' (expected " + form + ")");
}

std::string badArgumentMessage(const char* option, const std::string& why) {
    return std::string("bad argument for ") + option + ": " + why;
}

bool parseReplayStart(const char* text, std::int64_t* milliseconds) {
    const std::string reading = text;
    const std::size_t point = reading.find('.');
    const std::string whole = reading.substr(0, point);
    std::string decimals = point == std::string::npos ? "" : reading.substr(point + 1);
    std::int64_t seconds;
    // The '-' needs its own test, as "-0" reads as 0 and would let "-0.5" through as half a
    // second. A leading '+' is accepted.
    if (whole.empty() || whole[0] == '-' || !readDecimalInteger(whole.c_str(), &seconds) || seconds > kLastSecond) return false;
    if (point != std::string::npos && (decimals.empty() || decimals.size() > 3)) return false;
    for (char digit : decimals)
        if (digit < '0' || digit > '9') return false;
    // Padding on the right turns the decimals into milliseconds: "12.5" gives "500" and so 12500,
    // while no decimals give "000".
    decimals.resize(3, '0');
    *milliseconds = seconds * 1000 + std::atoi(decimals.c_str());
    return true;
}

bool parseReplayValues(const char* text, SliderValues* values) {
    std::vector<std::int64_t> list;
    // The count is checked before the first write, so a refused list leaves `values` as it was.
    if (!parseList(text, &list) || list.size() != SettingCount) return false;
    for (int k = 0; k < SettingCount; ++k) (*values)[k] = clampSliderValue(list[k]);
    return true;
}

bool parseReplayFrames(const char* text, std::vector<std::int64_t>* offsets) { return parseList(text, offsets); }

bool replayFramesReadable(const ReplayClock& clock, std::string* error) {
    for (std::int64_t offset : clock.frameOffsets) {
        if (!isClockReading(clock.startMilliseconds, offset)) {
            *error = "offset " + std::to_string(offset) + " puts a frame outside the clock's range";
            return false;
        }
    }
    return true;
}

bool takeReplayFrame(const ReplayClock& clock, std::size_t* shown, float* elapsedSeconds) {
    // Past the last frame neither `shown` nor `elapsedSeconds` changes, so further calls keep
    // returning false.
    if (*shown >= clock.frameOffsets.size()) return false;
    *elapsedSeconds = replayFrameSeconds(clock, (*shown)++);
    return true;
}

float replayFrameSeconds(const ReplayClock& clock, std::size_t frame) {
    return secondsBetween(timeStampAt(clock.startMilliseconds),
                          timeStampAt(clock.startMilliseconds + clock.frameOffsets[frame]));
}
