// faldune: the X11 front end, an XScreenSaver hack over the animation core.
#include <malloc.h>

#include <cstdio>

#include "x11/hack_options.h"
#include "x11/hack_x11.h"
#include "tube/tube.h"

namespace {
// Mesa's drawing allocates and frees large blocks every frame; by default glibc
// hands them back to the kernel and faults them in again each time. Keeping
// them in the heap nearly halves the cost of a frame.
constexpr int kTrimThresholdBytes = 256 * 1024 * 1024;
constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;  // glibc's largest allowed
}  // namespace

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);

    const ParseResult parsed = parseHackOptions(argc, argv);
    switch (parsed.outcome) {
        case ParseOutcome::Help:
            std::fputs(hackUsage("faldune").c_str(), stdout);
            return 0;
        case ParseOutcome::Usage:
            std::fprintf(stderr, "faldune: %s\n%s", parsed.error.c_str(), hackUsage("faldune").c_str());
            return 1;
        case ParseOutcome::Run:
            break;
    }
    return runHack(parsed.options, FrameHooks{drawTubeFrame, nullptr});
}
