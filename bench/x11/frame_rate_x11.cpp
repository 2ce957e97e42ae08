// Frame rate of the X11 front end in its own window: the real program with
// every frame counted after a second of warm-up (or SECONDS, if shorter). "immediate" draws the tube as
// the program does; "list" compiles each frame into a display list and calls
// it; "list-replay" advances the tube as usual but calls a list compiled from
// the first frame, the rate of sending this much geometry with no per-vertex
// calls; "clear" only clears and swaps (the floor of this OpenGL stack).
// "immediate-untuned" is "immediate" with glibc's default heap thresholds;
// "immediate-glthread" is "immediate" with Mesa's GL calls handed to a thread of their own;
// "paced" is "immediate" at the program's default delay instead of --delay 0.
//
//   faldune_frame_rate_x11 MODE SECONDS [faldune options]
//
// Prints one line: mode, tube size, frames, seconds, frames per second, and the
// process's CPU time (user + system, every thread, Mesa's included) per counted frame.
#include <malloc.h>
#include <sys/resource.h>

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tube/tube.h"
#include "tube/tube_state.h"
#include "x11/frame_pacing.h"
#include "x11/hack_options.h"
#include "x11/hack_x11.h"

namespace {

constexpr double kWarmUpSeconds = 1.0;
double measureSeconds = 10.0;
double warmUpSeconds = kWarmUpSeconds;  // a short measurement warms up for as long as it measures
std::int64_t firstCounted = 0, lastCounted = 0;
long framesCounted = -1;  // -1 until the warm-up has passed
std::int64_t cpuAtFirst = 0, cpuAtLast = 0;  // microseconds of CPU time
GLuint frameList = 0;

void drawFromList(float elapsedSeconds) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    advanceTube(elapsedSeconds);
    if (!frameList) frameList = glGenLists(1);
    glNewList(frameList, GL_COMPILE);
    drawTube();
    glEndList();
    glCallList(frameList);
    glPopMatrix();
}

void replayFirstList(float elapsedSeconds) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    advanceTube(elapsedSeconds);
    if (!frameList) {
        frameList = glGenLists(1);
        glNewList(frameList, GL_COMPILE);
        drawTube();
        glEndList();
    }
    glCallList(frameList);
    glPopMatrix();
}

void clearOnly(float) { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

std::int64_t cpuMicroseconds() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_usec; };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

bool countFrame() {
    const std::int64_t now = monotonicMicroseconds();
    if (framesCounted < 0) {
        if (now - firstCounted < warmUpSeconds * 1e6) return true;
        firstCounted = now;
        cpuAtFirst = cpuMicroseconds();
        framesCounted = 0;
        return true;
    }
    ++framesCounted;
    lastCounted = now;
    cpuAtLast = cpuMicroseconds();
    return (now - firstCounted) < measureSeconds * 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    struct Mode {
        const char* name;
        void (*draw)(float);
        bool tunedHeap;
        bool glThread;
        bool paced;
    };
    const Mode modes[] = {{"immediate", drawTubeFrame, true, false, false},
                          {"list", drawFromList, true, false, false},
                          {"list-replay", replayFirstList, true, false, false},
                          {"clear", clearOnly, true, false, false},
                          {"immediate-untuned", drawTubeFrame, false, false, false},
                          {"immediate-glthread", drawTubeFrame, true, true, false},
                          {"paced", drawTubeFrame, true, false, true}};
    const Mode* mode = nullptr;
    for (const Mode& candidate : modes)
        if (argc >= 3 && !std::strcmp(argv[1], candidate.name)) mode = &candidate;
    if (!mode) {
        std::fprintf(stderr, "usage: faldune_frame_rate_x11 immediate|list|list-replay|clear|immediate-untuned|"
                             "immediate-glthread|paced SECONDS [options]\n");
        return 2;
    }
    measureSeconds = std::atof(argv[2]);
    warmUpSeconds = std::min(kWarmUpSeconds, measureSeconds);
    if (mode->glThread) setenv("mesa_glthread", "true", 1);  // read when the context is made
    if (mode->tunedHeap) {  // as faldune's main does
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    }

    std::vector<const char*> hackArguments = {"faldune", "--window"};
    if (!mode->paced) hackArguments.insert(hackArguments.end(), {"--delay", "0"});
    for (int i = 3; i < argc; ++i) hackArguments.push_back(argv[i]);
    const ParseResult parsed = parseHackOptions(static_cast<int>(hackArguments.size()), hackArguments.data());
    if (parsed.outcome != ParseOutcome::Run) {
        std::fprintf(stderr, "faldune_frame_rate_x11: %s\n", parsed.error.c_str());
        return 2;
    }
    firstCounted = monotonicMicroseconds();
    const int code = runHack(parsed.options, FrameHooks{mode->draw, countFrame});
    const double seconds = static_cast<double>(lastCounted - firstCounted) / 1e6;
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    const long framesDrawn = framesCounted + 1;  // about: the warm-up frames count towards the faults too
    const TubeState& tube = tubeState();
    const double cpuMsPerFrame =
        framesCounted > 0 ? static_cast<double>(cpuAtLast - cpuAtFirst) / 1000.0 / framesCounted : 0.0;
    std::printf("mode=%s tube=%dx%d frames=%ld seconds=%.2f fps=%.1f faults/frame~%ld cpu_ms/frame=%.3f\n", mode->name,
                tube.ringPoints, tube.ringCount, framesCounted, seconds, seconds > 0 ? framesCounted / seconds : 0.0,
                framesDrawn > 0 ? usage.ru_minflt / framesDrawn : 0L, cpuMsPerFrame);
    return code;
}
