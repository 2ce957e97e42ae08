#pragma once
// The animation's pace: one step of the tube per period, 60 a second by
// default. The X11 front end sleeps to it (--delay); a shell whose frames come
// at the display's refresh rate (a browser's requestAnimationFrame) counts the
// steps due at each frame, so the picture moves as fast on a 30, 60 or 144 Hz
// display.
#include <cstdint>

// From one step's start to the next's, in microseconds; a shell's option may
// choose another in 0..kLongestFramePeriodMicroseconds, 0 for a step a frame.
constexpr std::int64_t kDefaultFramePeriodMicroseconds = 16667;
constexpr std::int64_t kLongestFramePeriodMicroseconds = 100000;

// The most steps one shown frame makes up for: a display down to 15 Hz keeps
// the pace. A longer gap (a page in the background, a stall) is not caught up.
constexpr int kMostStepsPerFrame = 4;

// The steps a frame shown at `now` makes (0 to kMostStepsPerFrame), with
// `*due`, the time the next step is due, moved on past them. A step counts from
// half a period before its time, so frames that come at the pace itself, each
// a little early or late, make one step each. After a gap of more steps than a
// frame makes up for, the frame makes one and the schedule starts again from it.
// Times in microseconds on one clock. A period of 0 (or less) has no pace: one
// step each frame.
int stepsDue(std::int64_t* due, std::int64_t now, std::int64_t period);
