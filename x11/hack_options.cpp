/*
 * Turns argv into a HackOptions in one pass from left to right, stopping at the first bad argument
 * with a one-line message, and builds the help text. Flags are handled first; options with a value
 * then consume the next argument and go to the reader for their kind. Rules that involve several
 * options wait until the loop has ended, so the order of arguments does not matter to them. The
 * numberOptions table serves both halves: parsing looks names up in it, and the help prints its
 * ranges and defaults.
 */
#include "x11/hack_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "numeric/decimal_integer.h"
#include "tube/tube_digest.h"

namespace {
// A setting's option: its name, range and default from the settings' table.
constexpr NumberOption settingOption(SettingId id) {
    return {settingTable[id].optionName, kSliderMin, kSliderMax, settingTable[id].defaultValue};
}
}  // namespace

// The position matters: entry k must be setting k, because the parser uses the same index for
// options.values and the help uses it for settingTable. Delay comes after them, at index
// SettingCount.
const NumberOption numberOptions[kNumberOptionCount] = {
    settingOption(Red),  settingOption(Green), settingOption(Blue),
    settingOption(XRes), settingOption(YRes),  settingOption(Colour),
    {"delay", 0, kLongestFramePeriodMicroseconds, kDefaultDelayMicroseconds},
};

namespace {

constexpr int kDelayOption = SettingCount;

// "--name" or "-name" gives "name"; anything else gives nullptr.
const char* optionName(const char* argument) {
    // Only one or two dashes are removed, so "---x" gives "-x", which no option matches. A bare
    // "-" or "--" leaves an empty name and counts as no option.
    if (argument[0] != '-') return nullptr;
    const char* name = argument[1] == '-' ? argument + 2 : argument + 1;
    return *name ? name : nullptr;
}

std::string replayFramesText(const ReplayClock& clock) {
    std::string text;
    // The text is empty only before the first offset, so the comma goes between entries: 0 and 20
    // give "0,20".
    for (std::int64_t offset : clock.frameOffsets) text += (text.empty() ? "" : ",") + std::to_string(offset);
    return text;
}

// What the value of option `name` (numberOptions entry `number`, or -1) must look like.
std::string valueForm(const char* name, int number) {
    if (number == kDelayOption) return "microseconds, 0 or more";
    if (number >= 0) return "a decimal integer";
    if (!std::strcmp(name, "window-id")) return "a window id, decimal or 0x hexadecimal";
    if (!std::strcmp(name, "record")) return "a number of frames, 1.." + std::to_string(kMaxRecordFrames);
    if (!std::strcmp(name, "replay")) return kReplayStartForm;
    if (!std::strcmp(name, "values")) return kReplayValuesForm;
    if (!std::strcmp(name, "frame-ms")) return kReplayFramesForm;
    return "a name";  // --visual, --display
}

ParseResult usage(std::string error) { return ParseResult{ParseOutcome::Usage, HackOptions{}, std::move(error)}; }

}  // namespace

// Checks each character itself because strtoull would also take leading spaces, a sign or a second
// 0x. Without the prefix the base is 10, so "010" is ten and not eight; "0x1a" is 26. `id` is
// written only on success.
bool parseWindowId(const char* text, unsigned long* id) {
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    const int base = hex ? 16 : 10;
    if (!*digits) return false;
    for (const char* c = digits; *c; ++c) {
        const bool digit = (*c >= '0' && *c <= '9') ||
                           (hex && ((*c >= 'a' && *c <= 'f') || (*c >= 'A' && *c <= 'F')));
        if (!digit) return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good id.
    errno = 0;
    const unsigned long long parsed = std::strtoull(digits, nullptr, base);
    if (errno == ERANGE || parsed == 0 || parsed > kLargestWindowId) return false;
    *id = static_cast<unsigned long>(parsed);
    return true;
}

// A later option overwrites an earlier one: "--values" sets all six settings, and a single
// setting's option after it changes just that one.
ParseResult parseHackOptions(int argc, const char* const* argv) {
    HackOptions options;
    options.values = defaultSliderValues();
    options.delayMicroseconds = numberOptions[kDelayOption].defaultValue;
    bool windowIdGiven = false;
    bool framesGiven = false;

    for (int i = 1; i < argc; ++i) {
        const char* name = optionName(argv[i]);
        if (!name) return usage(std::string("unexpected argument '") + argv[i] + "'");
        auto is = [name](const char* candidate) { return std::strcmp(name, candidate) == 0; };

        // Help returns at once, so arguments after it are not checked, while a bad one before it
        // has already ended the parse.
        if (is("help") || is("h")) return ParseResult{ParseOutcome::Help, options, ""};
        if (is("root")) {
            if (!windowIdGiven) options.target = DrawTarget::Root;
            continue;
        }
        if (is("window")) {
            if (!windowIdGiven) options.target = DrawTarget::OwnWindow;
            continue;
        }
        if (is("fps") || is("no-fps")) {  // the last one given counts
            options.showFps = is("fps");
            continue;
        }
        if (is("install")) continue;  // accepted: nothing to install on TrueColor

        // Stays -1 for options outside the table; otherwise it is the table index that selects the
        // setting or the delay below.
        int number = -1;
        for (int k = 0; k < kNumberOptionCount; ++k)
            if (is(numberOptions[k].name)) number = k;
        const bool takesValue = number >= 0 || is("window-id") || is("visual") || is("display") || is("record") ||
                                is("replay") || is("values") || is("frame-ms");
        if (!takesValue) return usage(std::string("unknown option '") + argv[i] + "'");
        if (i + 1 == argc) return usage(std::string("option '") + argv[i] + "' needs a value");
        // The next argument is taken as the value even if it starts with a dash, so a negative
        // number reaches its reader and is not mistaken for an option. From here on argv[i - 1] is
        // the option as typed.
        const char* value = argv[++i];
        const std::string badValue = badArgumentMessage(argv[i - 1], value, valueForm(name, number).c_str());

        if (is("window-id")) {
            // The settings GUI appends --window-id after --root: the id wins whatever the order.
            if (!parseWindowId(value, &options.windowId)) return usage(badValue);
            options.target = DrawTarget::WindowId;
            windowIdGiven = true;
        } else if (is("visual")) {
            // Accepted; the GL visual is chosen by capability (gl_visual_choice.h).
        } else if (is("display")) {
            options.displayName = value;
        } else if (is("replay")) {  // faldune-sim's arguments, read by its rules
            if (!parseReplayStart(value, &options.replayClock.startMilliseconds)) return usage(badValue);
            options.replay = true;
        } else if (is("values")) {
            if (!parseReplayValues(value, &options.values)) return usage(badValue);
        } else if (is("frame-ms")) {
            if (!parseReplayFrames(value, &options.replayClock.frameOffsets)) return usage(badValue);
            framesGiven = true;
        } else if (number >= 0 && number < SettingCount) {
            // Held in the slider's range, as stored settings are when loaded.
            if (!readSliderValue(value, &options.values[number])) return usage(badValue);
        } else {
            // Only "record" and "delay" get this far. A frame count must lie in
            // 1..kMaxRecordFrames, whereas a delay of 0 is valid and means no cap.
            std::int64_t parsed;
            if (!readDecimalInteger(value, &parsed)) return usage(badValue);
            if (is("record")) {
                if (parsed < 1) return usage(badValue);
                if (parsed > kMaxRecordFrames) return usage(badValue);
                options.recordFrames = parsed;
            } else {
                if (parsed < 0) return usage(badValue);
                options.delayMicroseconds = parsed;
            }
        }
    }
    // Checked after the loop, since "--frame-ms" may stand before "--replay". A recordFrames above
    // 0 proves that "--record" was given, as the loop refuses 0.
    if (framesGiven && !options.replay) return usage("'--frame-ms' needs '--replay'");
    if (options.replay && options.recordFrames > 0) return usage("'--record' and '--replay' do not go together");
    std::string outOfRange;
    // Takes the start and the offsets together, so it has to wait until both are final; the
    // default offsets are checked too when "--frame-ms" is absent.
    if (options.replay && !replayFramesReadable(options.replayClock, &outOfRange))
        return usage(badArgumentMessage("--frame-ms", outOfRange));
    return ParseResult{ParseOutcome::Run, options, ""};
}

std::string hackUsage(const char* programName) {
    std::string text = std::string("usage: ") + programName + " [options]\n";
    text +=
        "  --window              draw in a window of its own (default); input closes it\n"
        "  --root                draw on $XSCREENSAVER_WINDOW, or the root window\n"
        "  --window-id ID        draw in the window ID (decimal or 0x hex); wins over --root\n"
        "  --display NAME        the X display (default $DISPLAY)\n"
        "  --delay MICROSECONDS  time from one frame's start to the next's (default " +
        std::to_string(kDefaultDelayMicroseconds) + "; 0: no cap)\n"
        "  --fps, --no-fps       show the frame rate in the band, or not (the default)\n"
        "  --install --visual V  accepted for XScreenSaver; the GL visual is chosen by capability\n";
    // Stops before delay, whose line is written by hand above.
    for (int k = 0; k < SettingCount; ++k) {
        const NumberOption& option = numberOptions[k];
        std::string line = "  --" + std::string(option.name) + " N";
        // Pads to column 24, where the descriptions in the fixed text begin. With "  --" and " N"
        // around it, a name may have at most 18 characters; resize would cut off a longer one.
        line.resize(24, ' ');
        text += line + settingTable[k].registryName + " setting, " + std::to_string(option.low) + ".." +
                std::to_string(option.high) + " (default " + std::to_string(option.defaultValue) + ")\n";
    }
    // The default frame list is printed from a fresh ReplayClock, so it follows a change of that
    // struct's defaults.
    text +=
        "  --record FRAMES       print the digest lines below for the first FRAMES frames shown, then\n"
        "                        the line replay: --start S.MMM --values R,G,B,X,Y,C --frame-ms A,B,...\n"
        "                        (the start clock reading, the six settings and each frame's time in\n"
        "                        ms, from which faldune-sim computes the same lines again), and end\n"
        "  --values R,G,B,X,Y,C  the six settings at once, in the order above\n"
        "  --replay S.MMM        draw the frames of a run started at S.MMM seconds after 1970, print\n"
        "                        --record's lines for them, then hold the last frame until stopped\n"
        "  --frame-ms T1,T2,...  with --replay: the frames' clock readings, ms after the start (default " +
        replayFramesText(ReplayClock{}) + ")\n"
        "  --help                this text\n"
        "Options take one dash or two.\n"
        "\n";
    return text + kDigestLinesText;
}
