// faldune.6, the manual page, agrees with the program: it names every option the
// program takes, in its synopsis and its list, and no other, and gives each
// numeric option's default and each setting's range as the option table has
// them. Both manual pages, as the build writes them, name in their footers the
// product and version that the build has, which their sources leave to it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tube/tube_digest.h"
#include "x11/hack_options.h"

namespace {

std::vector<std::string> manPageLines(const std::string& path = FALDUNE_X11_BUILD_DIR "/faldune.6") {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text as it reads: "\-" is a dash, and font changes are dropped.
std::string plain(const std::string& roff) {
    return std::regex_replace(std::regex_replace(roff, std::regex(R"(\\-)"), "-"), std::regex(R"(\\f[BIRP])"), "");
}

std::set<std::string> optionsIn(const std::string& text) {
    std::set<std::string> names;
    const std::regex option("--([a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

// The lines of section `name` (after ".SH name", up to the next ".SH"), as plain text.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> found;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.rfind(".SH", 0) == 0) {
            inside = line == ".SH " + name;
            continue;
        }
        if (inside) found.push_back(plain(line));
    }
    return found;
}

struct ListEntry {
    std::set<std::string> options;  // named in the entry's tag
    std::string text;               // the paragraph under it
};

// The tagged paragraphs of OPTIONS: ".TP", the tag line, then its text up to
// the next request.
std::vector<ListEntry> optionList(const std::vector<std::string>& lines) {
    std::vector<ListEntry> entries;
    const std::vector<std::string> options = section(lines, "OPTIONS");
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].rfind(".TP", 0) != 0 || i + 1 == options.size()) continue;
        ListEntry entry{optionsIn(options[i + 1]), ""};
        for (std::size_t k = i + 2; k < options.size() && options[k].rfind(".", 0) != 0; ++k)
            entry.text += options[k] + " ";
        entries.push_back(entry);
    }
    return entries;
}

// The options the usage lists: its lines that start with one, not the lines of
// explanation indented under them.
std::set<std::string> programOptions() {
    std::istringstream usage(hackUsage("faldune"));
    std::string listed;
    for (std::string line; std::getline(usage, line);)
        if (line.rfind("  -", 0) == 0) listed += line.substr(0, line.find("  ", 2)) + "\n";
    return optionsIn(listed);
}

TEST(ManPage, SynopsisAndOptionListNameEveryOptionOfTheProgramAndNoOther) {
    const std::vector<std::string> lines = manPageLines();
    ASSERT_FALSE(lines.empty());
    std::string synopsis;
    for (const std::string& line : section(lines, "SYNOPSIS")) synopsis += line + "\n";
    EXPECT_EQ(optionsIn(synopsis), programOptions());

    std::set<std::string> listed;
    for (const ListEntry& entry : optionList(lines)) listed.insert(entry.options.begin(), entry.options.end());
    EXPECT_EQ(listed, programOptions());
}

TEST(ManPage, NumericOptionsStateTheProgramsDefaultsAndTheSettingsTheirRange) {
    const std::vector<ListEntry> entries = optionList(manPageLines());
    for (int k = 0; k < kNumberOptionCount; ++k) {
        const NumberOption& option = numberOptions[k];
        SCOPED_TRACE(option.name);
        const ListEntry* entry = nullptr;
        for (const ListEntry& candidate : entries)
            if (candidate.options.count(option.name)) entry = &candidate;
        ASSERT_NE(entry, nullptr);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(entry->text, match, std::regex(R"([Dd]efault,? (\d+))"))) << entry->text;
        EXPECT_EQ(match[1].str(), std::to_string(option.defaultValue)) << entry->text;
        if (k < SettingCount) {
            ASSERT_TRUE(std::regex_search(entry->text, match, std::regex(R"((\d+) to (\d+))"))) << entry->text;
            EXPECT_EQ(match[1].str(), std::to_string(option.low)) << entry->text;
            EXPECT_EQ(match[2].str(), std::to_string(option.high)) << entry->text;
        }
    }
}

// --record's lines are described in the words of --help (kDigestLinesText), in
// the one block of unfilled text the page has.
TEST(ManPage, DescribesTheDigestLinesInTheWordsOfHelp) {
    std::string block;
    bool inside = false;
    for (const std::string& line : manPageLines()) {
        if (line == ".nf" || line == ".fi") {
            inside = line == ".nf";
            continue;
        }
        if (inside) block += plain(line) + "\n";
    }
    EXPECT_EQ(block, kDigestLinesText);
    EXPECT_NE(hackUsage("faldune").find(kDigestLinesText), std::string::npos);
}

TEST(ManPage, BothFootersNameTheProductAndTheVersionTheBuildHas) {
    for (const char* page : {"faldune.6", "faldune-xscreensaver-setup.1"}) {
        SCOPED_TRACE(page);
        const std::vector<std::string> lines = manPageLines(std::string(FALDUNE_X11_BUILD_DIR "/") + page);
        ASSERT_FALSE(lines.empty());
        // .TH title section date source manual; man prints the source in the footer.
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[0], match, std::regex(R"re(\.TH \S+ [16] "[^"]*" "([^"]*)" "[^"]*")re")))
            << lines[0];
        EXPECT_EQ(match[1].str(), FALDUNE_PRODUCT " " FALDUNE_VERSION);
        // The source leaves the version to the build: it is written once, in project().
        const std::vector<std::string> source = manPageLines(std::string(FALDUNE_SOURCE_DIR "/x11/") + page + ".in");
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(source[0].find(FALDUNE_VERSION), std::string::npos) << source[0];
    }
}

}  // namespace
