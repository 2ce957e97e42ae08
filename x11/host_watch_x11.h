#pragma once
// The end of a run, whatever the frame in flight is doing. A frame can take any
// time (software OpenGL on a busy machine, a buffer swap waiting for a busy or
// grabbed X server), and so can the drawing thread's own clean-up, which talks
// to the server too; it sees events only between frames. A guard thread with an
// X connection of its own waits for the end: the saver window's destruction
// (the host's end), a stop signal, or the drawing thread ending the run. From
// then on the process ends within a fixed time: by the drawing thread's own
// return if it comes, else by the guard, with the run's exit code (0 for the
// host's end and a signal). Our windows are gone, or going, and the server
// frees whatever else we held. The guard lives until the process exits.
#include <X11/Xlib.h>

// Starts the guard on `saver`, over a second connection to `displayName`.
// False if it cannot be set up: the run then ends between frames only.
bool startHostWatch(const char* displayName, Window saver);

// A stop signal arrived. Async-signal-safe.
void hostWatchStopRequested();

// The drawing thread ends the run with `exitCode`, before it destroys its
// own windows.
void hostWatchEnding(int exitCode);
