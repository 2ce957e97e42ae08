// faldune-sim: runs the animation core headlessly and prints a digest per frame,
// so a run can be reproduced exactly and compared with another implementation.
//
//   faldune-sim [--start SECONDS.MMM] [--values R,G,B,X,Y,C] [--frame-ms LIST] [--dump FILE]
// (faldune-sim --help; sim_options.cpp)
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "replay/replay_clock.h"
#include "settings/settings.h"
#include "sim/sim_options.h"
#include "tube/tube.h"
#include "tube/tube_digest.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kCannotWrite = 1;

// Returns false when the file cannot be opened, written in full or closed.
bool writeDump(const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool written = true;
    forEachFrontCell([&](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // Shifting the bits out lowest byte first fixes the file's byte order whatever the host's:
        // 1.0f, which is 0x3F800000, goes out as 00 00 80 3F.
        const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        // After one short write the && skips the later ones, though the walk over the cells goes
        // on.
        written = written && std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    });
    // fclose comes first so that the file is closed even after a failed write. It also flushes the
    // buffer, so a disk found full only then still counts as a failure.
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!parseSimOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "faldune-sim: %s\n", error.c_str());
        return kBadArguments;
    }
    if (options.help) {
        std::fputs(simUsage().c_str(), stdout);
        return 0;
    }

    // The seed is derived from the start option, so repeating the options repeats it.
    startTube(tubeSeed(timeStampAt(options.startMilliseconds)), options.values);
    writeTubeRecord(stdout);

    std::size_t shown = 0;
    float elapsedSeconds;
    while (takeReplayFrame(options, &shown, &elapsedSeconds)) {
        advanceTube(elapsedSeconds);
        writeFrameRecord(stdout, static_cast<int>(shown), elapsedSeconds);
    }

    // Stands after the loop so that the planes are those of the last frame; the digest has been
    // printed even if this fails.
    if (options.dumpPath && !writeDump(options.dumpPath)) {
        std::fprintf(stderr, "faldune-sim: cannot write %s: %s\n", options.dumpPath, std::strerror(errno));
        return kCannotWrite;
    }
    return 0;
}
