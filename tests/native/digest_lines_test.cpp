// The digest lines are described in one text (kDigestLinesText): faldune-sim's
// --help prints it, and the README shows it word for word. (The X11 front end's
// help and its manual page are held to it in tests/x11.)
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tube/tube_digest.h"

namespace {
std::string readme() {
    std::ifstream in(FALDUNE_SOURCE_DIR "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string simHelp() {
    std::string out;
    std::FILE* pipe = popen(FALDUNE_SIM_COMMAND " --help", "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
    return out;
}
}  // namespace

TEST(DigestLines, FaldunesSimsHelpAndTheReadmeDescribeThemInTheOneText) {
    EXPECT_NE(simHelp().find(kDigestLinesText), std::string::npos) << simHelp();
    EXPECT_NE(readme().find(std::string("```\n") + kDigestLinesText + "```\n"), std::string::npos)
        << "README.md should show, in a block of its own:\n" << kDigestLinesText;
}
