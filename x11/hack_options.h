#pragma once
// The command line of the X11 front end, in the form XScreenSaver's hacks share:
// where to draw, how fast, and the six settings. Pure: no X calls.
#include <cstdint>
#include <string>

#include "frame/frame_steps.h"
#include "replay/replay_clock.h"
#include "settings/settings.h"

enum class DrawTarget {
    OwnWindow,  // --window (the default): a window of our own, closed by input
    Root,       // --root: $XSCREENSAVER_WINDOW if set, else the root window
    WindowId,   // --window-id ID: a window someone else made
};

// The animation's default pace between frame starts, as the web page keeps it:
// 60 frames a second, the rate a typical display's buffer swap gives.
constexpr std::int64_t kDefaultDelayMicroseconds = kDefaultFramePeriodMicroseconds;

// The most frames --record keeps.
constexpr std::int64_t kMaxRecordFrames = 10000;

struct HackOptions {
    DrawTarget target = DrawTarget::OwnWindow;
    unsigned long windowId = 0;                  // for DrawTarget::WindowId
    std::int64_t delayMicroseconds = kDefaultDelayMicroseconds;  // frame start to frame start; 0 = no cap
    bool showFps = false;
    std::string displayName;                     // --display NAME; empty: $DISPLAY
    SliderValues values = {};                    // the six settings, clamped into 0..150
    std::int64_t recordFrames = 0;               // --record N: print digests of the first N frames, then end
    bool replay = false;                         // --replay START: draw exactly these frames, then hold the last
    ReplayClock replayClock;                     // its start (--replay) and frame readings (--frame-ms)
};

enum class ParseOutcome { Run, Help, Usage };

struct ParseResult {
    ParseOutcome outcome;
    HackOptions options;
    std::string error;  // for ParseOutcome::Usage: what was wrong, one line
};

// A numeric option of the table: what the settings GUI's XML must agree with.
struct NumberOption {
    const char* name;  // without dashes
    std::int64_t low, high, defaultValue;
};
constexpr int kNumberOptionCount = SettingCount + 1;
// The six settings in their fixed order (red, green, blue, x-res, y-res, colour), then delay.
extern const NumberOption numberOptions[kNumberOptionCount];

// argv[0] is the program's name. Options take one or two leading dashes.
ParseResult parseHackOptions(int argc, const char* const* argv);

// X resource ids are 29-bit numbers; 0 is None.
constexpr unsigned long kLargestWindowId = 0x1fffffffUL;

// A window id as the GUI and the daemon write it: decimal, or hexadecimal after 0x.
bool parseWindowId(const char* text, unsigned long* id);

// The usage text, ending in a newline.
std::string hackUsage(const char* programName);
