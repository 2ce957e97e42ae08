// The X11 front end's command line: what XScreenSaver, its settings GUI and a
// user type, and what each gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "x11/hack_options.h"

namespace {

// Puts a program name at argv[0], where a real command line has it, so the arguments start at
// index 1. The array ends at the count passed; no null pointer follows it.
ParseResult parse(std::initializer_list<const char*> arguments) {
    std::vector<const char*> argv = {"faldune"};
    argv.insert(argv.end(), arguments);
    return parseHackOptions(static_cast<int>(argv.size()), argv.data());
}

// What a successful parse must yield, compared field by field with the result's options.
struct ExpectedRun {
    DrawTarget target;
    unsigned long windowId;
    // In microseconds; it is compared with delayMicroseconds.
    std::int64_t delay;
    // In the order red, green, blue, x-res, y-res, colour, the same order that --values takes.
    std::int32_t values[SettingCount];
};

// An initializer_list only refers to its array. The arrays of these rows last because the rows are
// initialized in place at namespace scope; a list assigned later from a temporary would dangle.
struct RunRow {
    const char* what;
    std::initializer_list<const char*> arguments;
    ExpectedRun expected;
};

// A row states the whole outcome, so settings it does not pass must show their defaults. The rows
// with huge numbers tell clamping from wrapping: +18446744073709551616 is 2 to the 64th, which
// would wrap to 0 but must give 150, and -2147483649 would wrap to a large positive 32-bit number
// but must give 0.
const RunRow kRunRows[] = {
    {"no options: own window, defaults", {}, {DrawTarget::OwnWindow, 0, 16667, {150, 150, 150, 75, 75, 75}}},
    {"the daemon", {"--root"}, {DrawTarget::Root, 0, 16667, {150, 150, 150, 75, 75, 75}}},
    {"the settings GUI: --window-id after --root wins",
     {"--root", "--red", "20", "--window-id", "0x1a00007"},
     {DrawTarget::WindowId, 0x1a00007, 16667, {20, 150, 150, 75, 75, 75}}},
    {"--root after --window-id does not take over",
     {"--window-id", "123", "--root", "--window"},
     {DrawTarget::WindowId, 123, 16667, {150, 150, 150, 75, 75, 75}}},
    {"single dashes",
     {"-root", "-delay", "0", "-green", "7", "-x-res", "150", "-window-id", "4194311"},
     {DrawTarget::WindowId, 4194311, 0, {150, 7, 150, 150, 75, 75}}},
    {"double dashes, every setting",
     {"--red", "1", "--green", "2", "--blue", "3", "--x-res", "4", "--y-res", "5", "--colour", "6", "--delay", "100"},
     {DrawTarget::OwnWindow, 0, 100, {1, 2, 3, 4, 5, 6}}},
    {"values clamp into 0..150 as stored values do",
     {"--red", "-5", "--blue", "200", "--colour", "150", "--y-res", "0"},
     {DrawTarget::OwnWindow, 0, 16667, {0, 150, 150, 75, 0, 150}}},
    {"however far beyond 32 or 64 bits",
     {"--red", "99999999999999999999", "--green", "-99999999999999999999", "--blue", "2147483648", "--x-res",
      "-2147483649", "--y-res", "+18446744073709551616"},
     {DrawTarget::OwnWindow, 0, 16667, {150, 0, 150, 0, 150, 75}}},
    {"a delay beyond 64 bits waits as long as a clock can",
     {"--delay", "99999999999999999999"},
     {DrawTarget::OwnWindow, 0, INT64_MAX, {150, 150, 150, 75, 75, 75}}},
    {"--values sets the six at once, clamped as the others are",
     {"--red", "9", "--values", "1,2,3,200,-4,6"},
     {DrawTarget::OwnWindow, 0, 16667, {1, 2, 3, 150, 0, 6}}},
    {"stock options are accepted",
     {"--install", "--visual", "default", "--fps", "--window"},
     {DrawTarget::OwnWindow, 0, 16667, {150, 150, 150, 75, 75, 75}}},
};

// Runs each row through parse and compares every field of ExpectedRun. The outcome is asserted
// first because the options mean something only for a run; a row that fails there ends the test,
// with the parser's error in the message.
TEST(HackOptions, RunsAsTheArgumentsSay) {
    for (const RunRow& row : kRunRows) {
        SCOPED_TRACE(row.what);
        const ParseResult result = parse(row.arguments);
        ASSERT_EQ(result.outcome, ParseOutcome::Run) << result.error;
        EXPECT_EQ(result.options.target, row.expected.target);
        EXPECT_EQ(result.options.windowId, row.expected.windowId);
        EXPECT_EQ(result.options.delayMicroseconds, row.expected.delay);
        for (int k = 0; k < SettingCount; ++k) EXPECT_EQ(result.options.values[k], row.expected.values[k]) << k;
    }
}

// Mixes one-dash and two-dash forms, and places --visual with its value between options that are
// kept, so a parser that failed to skip that value would trip over "0x21".
TEST(HackOptions, StockFlagsAreKept) {
    const ParseResult result = parse({"-fps", "--visual", "0x21", "--record", "30", "-display", ":5"});
    ASSERT_EQ(result.outcome, ParseOutcome::Run);
    EXPECT_EQ(result.options.displayName, ":5");
    EXPECT_TRUE(result.options.showFps);
    EXPECT_EQ(result.options.recordFrames, 30);
}

TEST(HackOptions, TheLastOfFpsAndNoFpsCounts) {
    // The first row, with no arguments, pins the default to off. The last two give the flags in
    // both orders, so neither flag can win by its kind alone.
    const struct {
        std::initializer_list<const char*> arguments;
        bool showFps;
    } rows[] = {{{}, false}, {{"--no-fps"}, false}, {{"-fps", "--no-fps"}, false}, {{"-no-fps", "--fps"}, true}};
    for (const auto& row : rows) {
        const ParseResult result = parse(row.arguments);
        ASSERT_EQ(result.outcome, ParseOutcome::Run) << result.error;
        // These rows have no name, so a failure is told apart by its argument count and the
        // expected value.
        EXPECT_EQ(result.options.showFps, row.showFps) << row.arguments.size() << " arguments";
    }
}

TEST(HackOptions, ReplayReadsFalduneSimsArguments) {
    // The start has two decimals, which must read as 250 ms and not 25. The offset -7 is accepted
    // because the start is far enough from zero for the frame to stay in the clock's range; with a
    // start of 0, the usage table below expects even -1 to be refused.
    const ParseResult given =
        parse({"--root", "--replay", "1700000000.25", "--values", "150,150,150,0,0,150", "--frame-ms", "0,1,-7"});
    ASSERT_EQ(given.outcome, ParseOutcome::Run) << given.error;
    EXPECT_TRUE(given.options.replay);
    EXPECT_EQ(given.options.target, DrawTarget::Root);
    EXPECT_EQ(given.options.replayClock.startMilliseconds, 1700000000250);
    // Offsets are kept as given, in order and with their sign.
    EXPECT_EQ(given.options.replayClock.frameOffsets, (std::vector<std::int64_t>{0, 1, -7}));
    EXPECT_EQ(given.options.values, (SliderValues{150, 150, 150, 0, 0, 150}));

    const ParseResult defaults = parse({"--replay", "5"});
    ASSERT_EQ(defaults.outcome, ParseOutcome::Run) << defaults.error;
    // Without a decimal point the text is whole seconds, so 5 becomes 5000 ms.
    EXPECT_EQ(defaults.options.replayClock.startMilliseconds, 5000);
    // Compared with a default-constructed ReplayClock rather than with written-out numbers, so
    // this line holds if the default offsets change.
    EXPECT_EQ(defaults.options.replayClock.frameOffsets, ReplayClock{}.frameOffsets);
    EXPECT_FALSE(parse({"--root"}).options.replay);
}

// errorMentions is a piece of text that must occur somewhere in the error, not the whole message.
struct UsageRow {
    const char* what;
    std::initializer_list<const char*> arguments;
    const char* errorMentions;
};

// The pieces '0' and '-' keep their quotes on purpose: a bare dash would be found in the option's
// own name, so only the quoted form shows that the value was reported. A value can be refused for
// its form, as 7.5 is, or for its range: --record refuses both 0 and 10001. For --frame-ms without
// a replay, the error has to name the option that is lacking.
const UsageRow kUsageRows[] = {
    {"unknown option", {"--root", "--speed", "3"}, "--speed"},
    {"bare word", {"root"}, "root"},
    {"bad window id", {"--window-id", "0xZZ"}, "0xZZ"},
    {"window id none", {"--window-id", "0"}, "'0'"},
    {"window id with trailing junk", {"--window-id", "12ab"}, "12ab"},
    {"window id with no digits", {"--window-id", "0x"}, "0x"},
    {"window id missing", {"--root", "--window-id"}, "needs a value"},
    {"setting not a number", {"--red", "lots"}, "lots"},
    {"setting with a fraction", {"--blue", "7.5"}, "7.5"},
    {"setting with no digits", {"--green", "-"}, "'-'"},
    {"setting in hexadecimal", {"--red", "0x10"}, "0x10"},
    {"negative delay", {"--delay", "-1"}, "-1"},
    {"negative delay beyond 64 bits", {"--delay", "-99999999999999999999"}, "-99999999999999999999"},
    {"no frames to record", {"--record", "0"}, "--record"},
    {"too many frames to record", {"--record", "10001"}, "10001"},
    {"frames to record beyond 64 bits", {"--record", "99999999999999999999"}, "99999999999999999999"},
    {"replay start with four decimals", {"--replay", "1.2345"}, "1.2345"},
    {"five values", {"--values", "1,2,3,4,5"}, "1,2,3,4,5"},
    {"frame readings without a replay", {"--frame-ms", "0,16"}, "--replay"},
    {"a frame that is no number", {"--replay", "5", "--frame-ms", "0,,16"}, "0,,16"},
    {"a frame before 1970", {"--replay", "0", "--frame-ms", "0,-1"}, "offset -1"},
    {"replay and record at once", {"--replay", "5", "--record", "3"}, "--record"},
};

// Uses only EXPECT checks, so one failing row does not hide the others.
TEST(HackOptions, BadArgumentsGiveTheUsage) {
    for (const UsageRow& row : kUsageRows) {
        SCOPED_TRACE(row.what);
        const ParseResult result = parse(row.arguments);
        EXPECT_EQ(result.outcome, ParseOutcome::Usage);
        EXPECT_NE(result.error.find(row.errorMentions), std::string::npos) << result.error;
    }
}

// The words are faldune-sim's and the web page's: the option as given, the
// text, and what it should have been.
TEST(HackOptions, ABadArgumentIsToldInTheWordsOfEveryProgram) {
    // The option is repeated with the single dash it was typed with, not in a normalized form.
    EXPECT_EQ(parse({"-red", "lots"}).error, "bad argument for -red: 'lots' (expected a decimal integer)");
    EXPECT_EQ(parse({"--replay", "1.2345"}).error, "bad argument for --replay: '1.2345' (expected SECONDS.MMM)");
    // The list itself is well formed, so the message names the one offset at fault: 0 - 1 gives -1
    // ms, before the clock's first reading.
    EXPECT_EQ(parse({"--replay", "0", "--frame-ms", "0,-1"}).error,
              "bad argument for --frame-ms: offset -1 puts a frame outside the clock's range");
}

// Help is an outcome of its own, apart from Usage, though the text of hackUsage serves to list the
// options. That text must mention each option in its two-dash form.
TEST(HackOptions, HelpInEitherForm) {
    EXPECT_EQ(parse({"--help"}).outcome, ParseOutcome::Help);
    EXPECT_EQ(parse({"-help"}).outcome, ParseOutcome::Help);
    const std::string usage = hackUsage("faldune");
    for (const char* option : {"--root", "--window-id", "--window", "--delay", "--fps", "--no-fps", "--red",
                               "--green", "--blue", "--x-res", "--y-res", "--colour", "--record", "--display",
                               "--values", "--replay", "--frame-ms", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The option table is what the settings GUI's sliders and the man page are
// checked against, so each of its rows must say what a run does: the default
// is what a run without the option uses, and the range is where the values
// given stop (a setting clamps into it; the delay takes its ends as given and
// refuses less than none).
TEST(HackOptions, TheOptionTableSaysWhatARunUses) {
    struct Expected {
        const char* name;
        std::int64_t low, high, defaultValue;
    };
    // The rows must follow the order of numberOptions, with the six settings first and in the
    // order of SliderValues. The size is fixed by kNumberOptionCount: a surplus row does not
    // compile, and a lacking one leaves a null name that fails the name check.
    const Expected expected[kNumberOptionCount] = {
        {"red", 0, 150, 150},  {"green", 0, 150, 150}, {"blue", 0, 150, 150},         {"x-res", 0, 150, 75},
        {"y-res", 0, 150, 75}, {"colour", 0, 150, 75}, {"delay", 0, 100000, 16667},
    };
    // Parsed once, before the loop, as the run without options that every row's default is held
    // against.
    const ParseResult bare = parse({});
    ASSERT_EQ(bare.outcome, ParseOutcome::Run);
    for (int k = 0; k < kNumberOptionCount; ++k) {
        const NumberOption& option = numberOptions[k];
        const Expected& want = expected[k];
        SCOPED_TRACE(want.name);
        EXPECT_STREQ(option.name, want.name);
        EXPECT_EQ(option.low, want.low);
        EXPECT_EQ(option.high, want.high);
        EXPECT_EQ(option.defaultValue, want.defaultValue);

        // For the settings, k indexes both the option table and options.values; the row after them
        // is the delay, which has its own field.
        const bool setting = k < SettingCount;
        // The return type is spelled out so that a setting and a delay both come back as 64 bits
        // and compare directly with the table's numbers.
        auto used = [&](const ParseResult& result) -> std::int64_t {
            return setting ? result.options.values[k] : result.options.delayMicroseconds;
        };
        EXPECT_EQ(used(bare), want.defaultValue) << "with no options";
        const std::string flag = std::string("--") + want.name;
        // parse takes bare pointers, so the flag and the number are held in named strings that
        // outlive the call.
        auto given = [&](std::int64_t value) {
            const std::string text = std::to_string(value);
            return parse({flag.c_str(), text.c_str()});
        };
        // Both ends belong to the range and must come back unchanged: 0 and 150 for a setting, 0
        // and 100000 for the delay.
        for (std::int64_t end : {want.low, want.high}) {
            const ParseResult result = given(end);
            ASSERT_EQ(result.outcome, ParseOutcome::Run) << end << ": " << result.error;
            EXPECT_EQ(used(result), end);
        }
        if (setting) {
            // One step outside is enough to show the clamp: -1 gives 0 and 151 gives 150.
            EXPECT_EQ(used(given(want.low - 1)), want.low);
            EXPECT_EQ(used(given(want.high + 1)), want.high);
        } else {
            // Only the low side is tried for the delay. Its high end is no limit on what may be
            // given: kRunRows expects a far larger delay to be accepted.
            EXPECT_EQ(given(want.low - 1).outcome, ParseOutcome::Usage);
        }
    }
}

}  // namespace
