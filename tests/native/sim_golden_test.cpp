// faldune-sim against the committed golden runs, and its handling of arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// One command of a golden file. The arguments keep the blank that follows the prompt, and each
// line of the expected text ends in a newline, whether or not the file's last line does.
struct GoldenRun {
    std::string file;
    std::string arguments;
    std::string expected;
};

struct Result {
    int exitCode;
    std::string out, err;
};

// Read in binary, since a dump's bytes must arrive unchanged. A file that cannot be opened gives
// an empty string, not an error.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs faldune-sim with `arguments` (words separated by blanks, no quoting).
Result runSim(const std::string& arguments) {
    const fs::path dir = fs::temp_directory_path();
    // The process id keeps test processes running at the same time from overwriting each other's
    // files.
    const std::string tag = std::to_string(::getpid());
    const fs::path out = dir / ("faldune_sim_out_" + tag), err = dir / ("faldune_sim_err_" + tag);
    // The shell splits this line, so quotes inside the arguments do work: '' passes an empty
    // argument. The redirections have quotes of their own in case the temporary directory's path
    // holds blanks.
    const std::string command =
        std::string(FALDUNE_SIM_COMMAND) + " " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // An exit code lies in 0 to 255, so -1 marks a command that did not exit normally. Both files
    // are read here, before they are removed.
    Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWhole(out), readWhole(err)};
    fs::remove(out);
    fs::remove(err);
    return result;
}

// Every "$ faldune-sim ..." block of the given files.
std::vector<GoldenRun> goldenRuns(const std::set<fs::path>& files) {
    std::vector<GoldenRun> runs;
    for (const fs::path& path : files) {
        std::istringstream lines(readWhole(path));
        const std::string prompt = "$ faldune-sim";
        for (std::string line; std::getline(lines, line);) {
            // Notes are skipped even inside a block, so expected output cannot hold a line
            // starting with '#'. Blank lines do count as output.
            if (line.rfind('#', 0) == 0) continue;
            if (line.rfind(prompt, 0) == 0) {
                runs.push_back({path.filename().string(), line.substr(prompt.size()), ""});
            } else if (!runs.empty()) {
                runs.back().expected += line + "\n";
            }
        }
    }
    return runs;
}

// Every golden file in tests/golden.
std::vector<GoldenRun> goldenRuns() {
    const fs::path dir = fs::path(FALDUNE_SOURCE_DIR) / "tests" / "golden";
    // Directory order is unspecified; the set sorts the paths, so the runs come in the same order
    // each time.
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".txt") files.insert(entry.path());
    return goldenRuns(files);
}

// The first line where two outputs part, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string el, al;
    for (int line = 1;; ++line) {
        // Both texts advance in every round, even when one has ended, so that the shorter one
        // shows as <end>.
        const bool moreE = static_cast<bool>(std::getline(e, el));
        const bool moreA = static_cast<bool>(std::getline(a, al));
        if (!moreE && !moreA) return "none";
        if (el != al || moreE != moreA)
            return "line " + std::to_string(line) + ": expected '" + (moreE ? el : "<end>") + "', got '" +
                   (moreA ? al : "<end>") + "'";
    }
}

void expectReproduced(const std::vector<GoldenRun>& runs) {
    for (const GoldenRun& run : runs) {
        SCOPED_TRACE(run.file + ":" + run.arguments);
        const Result result = runSim(run.arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, run.expected) << firstDifference(run.expected, result.out);
    }
}
}  // namespace

TEST(SimGolden, EveryGoldenRunIsReproducedExactly) {
    const std::vector<GoldenRun> runs = goldenRuns();
    // An empty list would pass here without a single check; the look at the file names below rules
    // that out.
    expectReproduced(runs);
    // The independent model's runs must be among them.
    std::set<std::string> files;
    for (const GoldenRun& run : runs) files.insert(run.file);
    EXPECT_EQ(files.count("reference_runs.txt"), 1u);
}

TEST(SimGolden, ValuesOutsideTheSliderRangeAreClamped) {
    const std::string frames = " --frame-ms 0,16,1000,30000";
    // The fourth and fifth values do not fit in 64 bits, so they must be clamped while being read,
    // not after a conversion. The six come to 0, 150, 75, 150, 0 and 150.
    const Result clamped = runSim("--values -5,100000,75,99999999999999999999,-99999999999999999999,2147483647" + frames);
    const Result inRange = runSim("--values 0,150,75,150,0,150" + frames);
    EXPECT_EQ(clamped.exitCode, 0);
    EXPECT_EQ(clamped.out, inRange.out);
}

TEST(SimGolden, DumpHoldsTheFinalFrontPlanes) {
    const fs::path dump = fs::temp_directory_path() / ("faldune_sim_dump_" + std::to_string(::getpid()));
    const Result result =
        runSim("--values 150,150,150,0,75,75 --frame-ms 0,16,33,50,1000 --dump '" + dump.string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string bytes = readWhole(dump);
    fs::remove(dump);
    // The fourth slider at 0 gives 30 points and the fifth at 75 gives 90 rings. Each row has one
    // column more than there are rings, so the dump is 3 x 30 x 91 x 4 = 32760 bytes.
    constexpr int points = 30, rings = 90;
    // This must stop the test on a mismatch, because the lambda below indexes the bytes without a
    // check.
    ASSERT_EQ(bytes.size(), 3u * points * (rings + 1) * 4);

    // Same bytes as the last frame's field hash covers.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // The 64-bit FNV-1a step: xor first, then multiply. The loop variable is unsigned so that
    // bytes above 127 are not sign-extended.
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const std::string lastLine = result.out.substr(result.out.rfind("frame 5 "));
    EXPECT_NE(lastLine.find(std::string("field=") + hex), std::string::npos) << lastLine;

    // Little-endian floats, red, green, blue, row by row, columns 0..rings:
    // column 0 black and column rings - 1 equal to the injection column.
    auto cell = [&](int plane, int row, int column) {
        // For plane 1, row 2, column 3 this is ((1 x 30 + 2) x 91 + 3) x 4 = 11660.
        const std::size_t at = ((static_cast<std::size_t>(plane) * points + row) * (rings + 1) + column) * 4;
        std::uint32_t bits = 0;
        // Taking the highest byte first rebuilds the value whatever the byte order of the machine
        // running the test.
        for (int k = 3; k >= 0; --k) bits = (bits << 8) | static_cast<unsigned char>(bytes[at + k]);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    for (int plane = 0; plane < 3; ++plane)
        for (int row = 0; row < points; ++row) {
            EXPECT_EQ(cell(plane, row, 0), 0.0f);
            EXPECT_EQ(cell(plane, row, rings - 1), cell(plane, row, rings));
        }
    // Planes that were black throughout would pass the loop above, so red must be lit in the
    // injection column.
    EXPECT_GT(cell(0, 0, rings), 0.0f);
}

// Each case must fail with a message naming the option or word at fault, and print nothing on
// standard output.
TEST(SimGolden, BadArgumentsAreNamedAndExitWith2) {
    struct Case {
        const char* arguments;
        const char* named;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"--start", "--start"},
        {"--start abc", "--start"},
        {"--start 1700000000.1234", "--start"},
        {"--start 1700000000.", "--start"},
        {"--start -5.000", "--start"},
        {"--start 1.5e9", "--start"},
        {"--start 99999999999.000", "--start"},
        {"--values 1,2,3", "--values"},
        {"--values 1,2,3,4,5,6,7", "--values"},
        {"--values 1,2,x,4,5,6", "--values"},
        {"--values 1,2,,4,5,6", "--values"},
        {"--values 1.5,2,3,4,5,6", "--values"},
        {"--frame-ms 0,,16", "--frame-ms"},
        {"--frame-ms ''", "--frame-ms"},
        {"--frame-ms 0,16,", "--frame-ms"},
        {"--frame-ms 1e3", "--frame-ms"},
        {"--frame-ms 99999999999999999999", "--frame-ms"},
        {"--frame-ms -1800000000000", "--frame-ms"},
        {"--frame-ms 9223372036854775807", "--frame-ms"},
        {"--dump ''", "--dump"},
        {"--values 1,2,3,4,5,6 extra", "extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = runSim(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        // The first newline must also be the last character. With empty text both sides are npos
        // and this holds, but the search for the name above has then failed.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
}

// A missing directory makes the open fail even for a privileged user, whom file permissions might
// not stop.
TEST(SimGolden, UnwritableDumpIsReported) {
    const Result result = runSim("--dump /nonexistent-dir/dump.bin");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("/nonexistent-dir/dump.bin"), std::string::npos);
}
