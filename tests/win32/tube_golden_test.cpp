// The Windows build's animation core against the runs recorded by faldune-sim
// on the native build (tests/golden, built into this program as text): same
// start, same settings, same frame clock readings must give the same bits
// here, with this runtime's sine and cosine, its SSE2 relaxation and its
// floating-point environment.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame_clock.h"
#include "golden_files.h"
#include "settings/settings.h"
#include "tube/colour_field.h"
#include "tube/tube.h"
#include "tube/tube_digest.h"
#include "tube/tube_state.h"

namespace {

// One "$ faldune-sim ..." block: its options (faldune-sim's defaults where
// absent) and the lines it printed.
struct GoldenRun {
    std::string where;  // file and line, for failures
    // Counted in milliseconds; clockReading splits the count into the seconds and microseconds of
    // a TimeStamp.
    std::int64_t startMilliseconds = 1700000000000;
    SliderValues values = {150, 150, 150, 75, 75, 75};
    // Each offset counts from the start of the run, not from the frame before it.
    std::vector<std::int64_t> frameOffsets = {0, 16, 33, 50};
    // Holds the tube line, then the rates line, then one line a frame, so the frame at index k of
    // frameOffsets is checked against expected[k + 2].
    std::vector<std::string> expected;
};

// Splits at commas and reads each item as decimal: "0,16,33" gives {0, 16, 33}. Empty text gives
// an empty list, and an item without digits counts as 0, as strtoll returns that.
std::vector<std::int64_t> numberList(const std::string& text) {
    std::vector<std::int64_t> numbers;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) numbers.push_back(std::strtoll(item.c_str(), nullptr, 10));
    return numbers;
}

// Turns SECONDS.MMM into milliseconds without going through floating point. The decimals are
// padded or cut to three digits first, so "5.25" becomes 5 * 1000 + 250 = 5250, and "5" gets "000"
// and becomes 5000.
std::int64_t startReading(const std::string& text) {
    const std::size_t point = text.find('.');
    std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    decimals.resize(3, '0');
    return std::strtoll(text.substr(0, point).c_str(), nullptr, 10) * 1000 + std::atoi(decimals.c_str());
}

// Reads every built-in file line by line. A prompt line opens a new run, and the lines after it
// are that run's expected output; blank lines and those starting with '#' are skipped but still
// counted, so `where` gives the true line number.
std::vector<GoldenRun> goldenRuns() {
    std::vector<GoldenRun> runs;
    const std::string prompt = "$ faldune-sim";
    for (const GoldenFile& file : kGoldenFiles) {
        std::istringstream lines(file.text);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind(prompt, 0) != 0) {
                // Output belongs to the run pushed last, which is why a run goes into the list as
                // soon as its prompt line is read.
                if (!runs.empty()) runs.back().expected.push_back(line);
                continue;
            }
            GoldenRun run;
            run.where = std::string(file.name) + ":" + std::to_string(number);
            std::istringstream words(line.substr(prompt.size()));
            for (std::string option, value; words >> option >> value;) {
                if (option == "--start") {
                    run.startMilliseconds = startReading(value);
                } else if (option == "--values") {
                    // Values are taken in setting order. A short list leaves the remaining
                    // settings at their defaults, and items past SettingCount are ignored.
                    const std::vector<std::int64_t> values = numberList(value);
                    for (int k = 0; k < SettingCount && k < static_cast<int>(values.size()); ++k)
                        run.values[k] = clampSliderValue(values[k]);
                } else if (option == "--frame-ms") {
                    // Replaces the default four offsets as a whole, which also changes how many
                    // expected lines the run must have.
                    run.frameOffsets = numberList(value);
                } else {
                    // ADD_FAILURE records the failure and carries on; the fatal macros return
                    // without a value and would not compile in a function that returns a vector.
                    ADD_FAILURE() << run.where << ": option " << option << " is not known here";
                }
            }
            runs.push_back(run);
        }
    }
    return runs;
}

// 1700000000250 ms becomes 1700000000 s and 250000 microseconds. The remainder is at most 999 for
// a reading from zero up, so the 32-bit product cannot overflow.
TimeStamp clockReading(std::int64_t milliseconds) {
    return TimeStamp{static_cast<std::int32_t>(milliseconds / 1000),
                     static_cast<std::int32_t>(milliseconds % 1000) * 1000};
}

// Each run on a tube as a process starts with it (static, for its size).
TubeState tube;

// All runs share the one tube, so it is zeroed first: nothing of the run before may reach this
// one. The seed comes from the start reading, which makes the run repeatable.
void startRun(const GoldenRun& run) {
    std::memset(&tube, 0, sizeof tube);
    startTubeState(tube, tubeSeed(clockReading(run.startMilliseconds)), run.values);
}

// Advances the tube to the frame read `offset` ms after the start; returns its elapsedSeconds.
float step(const GoldenRun& run, std::int64_t offset) {
    // Time is measured from the start of the run through two clock readings, so the float comes
    // out of secondsBetween and is itself compared with the recorded t.
    const float elapsed =
        secondsBetween(clockReading(run.startMilliseconds), clockReading(run.startMilliseconds + offset));
    advanceTubeState(tube, elapsed);
    return elapsed;
}

// The recorded line's numbers, read back: %.9g gives every float back exactly.
struct RecordedFrame {
    float elapsed = 0.0f, phase = 0.0f;
    std::uint64_t centres = 0, field = 0;
};

// True only if all five fields were read and the line carries the expected frame number, which
// catches a missing or misplaced line. The fields of `frame` may be partly filled when it returns
// false.
bool readFrameLine(const std::string& line, int number, RecordedFrame* frame) {
    int readNumber = 0;
    return std::sscanf(line.c_str(), "frame %d t=%g phase=%g centres=%" SCNx64 " field=%" SCNx64, &readNumber,
                       &frame->elapsed, &frame->phase, &frame->centres, &frame->field) == 5 &&
           readNumber == number;
}

// Comparing these texts compares bit patterns, so 0 and -0 differ and a NaN equals itself when its
// bits match. A failure then shows both the decimal value and the bits.
std::string bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[48];
    std::snprintf(text, sizeof text, "%.9g (bits %08lx)", value, static_cast<unsigned long>(bits));
    return text;
}

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

}  // namespace

TEST(TubeGolden, EveryRecordedRunComputesTheSameBits) {
    const std::vector<GoldenRun> runs = goldenRuns();
    ASSERT_FALSE(runs.empty()) << "no golden runs were built into the test";
    for (const GoldenRun& run : runs) {
        SCOPED_TRACE(run.where);
        // Must hold before expected is indexed below. With the default four offsets a run needs
        // six lines.
        ASSERT_EQ(run.expected.size(), run.frameOffsets.size() + 2) << "a tube line, a rates line, one line a frame";
        startRun(run);
        int points = 0, rings = 0;
        ASSERT_EQ(std::sscanf(run.expected[0].c_str(), "tube points=%d rings=%d", &points, &rings), 2)
            << run.expected[0];
        EXPECT_EQ(tube.ringPoints, points);
        EXPECT_EQ(tube.ringCount, rings);
        float rates[6] = {};
        ASSERT_EQ(std::sscanf(run.expected[1].c_str(), "rates injection=%g,%g,%g relax=%g,%g,%g", &rates[0], &rates[1],
                              &rates[2], &rates[3], &rates[4], &rates[5]),
                  6)
            << run.expected[1];
        // The line's six numbers sit in one array: injection rates at 0 to 2, relaxation rates at
        // 3 to 5.
        for (int k = 0; k < ColourComponentCount; ++k) {
            EXPECT_EQ(bitsOf(tube.injectionRate[k]), bitsOf(rates[k])) << "injection rate " << k;
            EXPECT_EQ(bitsOf(tube.relaxRate[k]), bitsOf(rates[3 + k])) << "relaxation rate " << k;
        }
        for (std::size_t k = 0; k < run.frameOffsets.size(); ++k) {
            const int number = static_cast<int>(k + 1);
            RecordedFrame recorded;
            ASSERT_TRUE(readFrameLine(run.expected[k + 2], number, &recorded)) << run.expected[k + 2];
            // The tube carries its state from frame to frame, so the offsets must be stepped in
            // recorded order and none left out.
            const float elapsed = step(run, run.frameOffsets[k]);
            SCOPED_TRACE(run.expected[k + 2]);
            EXPECT_EQ(bitsOf(elapsed), bitsOf(recorded.elapsed));
            EXPECT_EQ(bitsOf(tube.twistPhase), bitsOf(recorded.phase));
            EXPECT_EQ(hex(ringCentresDigest(tube)), hex(recorded.centres));
            EXPECT_EQ(hex(frontPlanesDigest(tube)), hex(recorded.field));
            // Returns from the whole test, so later runs are not tried either. HasFailure also
            // sees failures recorded earlier, such as a wrong rate or an unknown option, and then
            // the first frame is the last one checked.
            if (testing::Test::HasFailure()) return;  // the frames after the first wrong one tell nothing new
        }
    }
}
