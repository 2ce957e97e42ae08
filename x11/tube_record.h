#pragma once
// --record: the animation's digests for the first frames shown, in faldune-sim's
// words, and the faldune-sim command line that replays the same run.
#include <cstdint>

#include "frame/frame_clock.h"
#include "x11/hack_options.h"

// The tube's size and rates, right after the tube is set up.
void recordStart(const TimeStamp& start);

// One frame's line, after the frame was advanced at `elapsedSeconds` and shown.
void recordFrame(const TimeStamp& frameTime, float elapsedSeconds);

// The replay line: "replay: --start S.MMM --values R,G,B,X,Y,C --frame-ms A,B,...".
void recordEnd();
