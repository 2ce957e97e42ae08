#pragma once
// A replayed run in faldune-sim's words: the start reading, the six slider
// values and the frame readings. faldune-sim, the X11 front end's --replay and
// the web page's ?replay= read their arguments by these rules, so one run
// means the same frames in every shell.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame_clock.h"
#include "settings/settings.h"

// When a replay starts and when its frames are read: both in milliseconds, the
// start since 1 January 1970, each frame after the start.
struct ReplayClock {
    std::int64_t startMilliseconds = 1700000000000;
    std::vector<std::int64_t> frameOffsets = {0, 16, 33, 50};
};

// What each argument must look like, for messages.
extern const char* const kReplayStartForm;   // "SECONDS.MMM"
extern const char* const kReplayValuesForm;  // "six integers R,G,B,X,Y,C"
extern const char* const kReplayFramesForm;  // "comma-separated milliseconds"

// The one-line message for an argument that does not read, in every program's
// words: "bad argument for OPTION: 'TEXT' (expected FORM)".
std::string badArgumentMessage(const char* option, const char* text, const char* form);

// For one that reads but cannot be used: "bad argument for OPTION: WHY".
std::string badArgumentMessage(const char* option, const std::string& why);

// Whole seconds (0..2^31-1), optionally a point and one to three decimals.
bool parseReplayStart(const char* text, std::int64_t* milliseconds);

// Six comma-separated decimal integers, each held in the slider's range as
// stored settings are when loaded.
bool parseReplayValues(const char* text, SliderValues* values);

// One or more comma-separated decimal integers, negative ones included.
bool parseReplayFrames(const char* text, std::vector<std::int64_t>* offsets);

// True when every frame is a clock reading (0..2^31-1 whole seconds); otherwise
// false, with `error` naming the first frame that is not.
bool replayFramesReadable(const ReplayClock& clock, std::string* error);

// elapsedSeconds of frame `frame` (from 0) of a clock that replayFramesReadable accepts.
float replayFrameSeconds(const ReplayClock& clock, std::size_t frame);

// Steps through the frames of a clock that replayFramesReadable accepts, as every
// shell shows them: `shown` counts the frames taken so far (start at 0). Takes
// the next one, counting it and setting its elapsedSeconds, or returns false
// once every frame has been taken.
bool takeReplayFrame(const ReplayClock& clock, std::size_t* shown, float* elapsedSeconds);
