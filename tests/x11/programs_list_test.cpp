// The rule that adds Faldune to ~/.xscreensaver's programs: list: where the
// entry goes, what counts as already listed, and what cannot be parsed.
#include <gtest/gtest.h>

#include <string>

#include "x11/programs_list.h"

namespace {

// Must stay above kAddRows, whose rows join it to literals while they are initialised: within one
// file, globals are initialised in the order they are defined.
const std::string kEntry = std::string(kFalduneEntry);
// Two escapes look alike here. "\\n" is the two characters that end an entry within the list,
// while "\\\n" is a backslash before a real line break, which carries the setting on to the next
// line. This list ends with an entry mark and no continuation, so adding to it has to supply one.
const char kSystem[] = "programs:\t\\\n\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n\n";

struct AddRow {
    const char* what;
    std::string file;
    // The whole file after the edit, compared byte for byte, so that settings around the list are
    // checked too.
    std::string expected;
};

const AddRow kAddRows[] = {
    {"no file: the system's list, then Faldune", "",
     "programs:\t\\\n\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n \\\n" + kEntry + " \\n\n"},
    {"a list closed by an empty line keeps it after the entry",
     "mode: one\nprograms: \\\n  maze --root \\n\\\n\nlock: False\n",
     "mode: one\nprograms: \\\n  maze --root \\n\\\n" + kEntry + " \\n\\\n\nlock: False\n"},
    {"blank continuations after the last entry stay after it",
     "programs: \\\n  maze --root \\n\\\n   \\\n\n",
     "programs: \\\n  maze --root \\n\\\n" + kEntry + " \\n\\\n   \\\n\n"},
    {"a last entry without \\n gets one", "programs: \\\n  maze --root\t\\\n\n",
     "programs: \\\n  maze --root \\n\\\n" + kEntry + " \\n\\\n\n"},
    {"a one-line list", "programs: maze --root\nlock: False\n",
     "programs: maze --root \\n\\\n" + kEntry + " \\n\nlock: False\n"},
    {"an empty list", "programs:\nlock: False\n", "programs: \\\n" + kEntry + " \\n\nlock: False\n"},
    {"a list at the end of the file, no newline", "lock: False\nprograms: \\\n  maze --root \\n\\\n  gears",
     "lock: False\nprograms: \\\n  maze --root \\n\\\n  gears \\n\\\n" + kEntry + " \\n\n"},
    {"a list ending in \\n\\ at the end of the file", "programs: \\\n  maze --root \\n\\\n",
     "programs: \\\n  maze --root \\n\\\n" + kEntry + " \\n\n"},
    {"CRLF lines stay CRLF, and so is the new one", "a: 1\r\nprograms: \\\r\n  maze --root \\n\\\r\n\r\nb: 2\r\n",
     "a: 1\r\nprograms: \\\r\n  maze --root \\n\\\r\n" + kEntry + " \\n\\\r\n\r\nb: 2\r\n"},
    {"no programs: setting: the system's list at the end, in the file's line endings", "lock: False\r\n",
     "lock: False\r\nprograms:\t\\\r\n\tmaze --root\t\\n\\\r\n  GL:\tgears --root\t\\n \\\r\n" + kEntry + " \\n\r\n"},
    {"a last line without its newline gets one before the system's list", "lock: False",
     "lock: False\nprograms:\t\\\n\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n \\\n" + kEntry + " \\n\n"},
    {"the resource spelled as in app-defaults", "*programs: maze --root \\n\n",
     "*programs: maze --root \\n \\\n" + kEntry + " \\n\n"},
    {"comments and blank lines are settings of no one", "# written by hand\n! also a comment\n\nprograms: maze\n",
     "# written by hand\n! also a comment\n\nprograms: maze \\n\\\n" + kEntry + " \\n\n"},
};

TEST(ProgramsList, AddsTheEntryAfterTheLastOne) {
    for (const AddRow& row : kAddRows) {
        SCOPED_TRACE(row.what);
        const ListEdit edit = addFalduneToPrograms(row.file, kSystem);
        // Stops at the first row that is not added, since the text has nothing to be compared with
        // then.
        ASSERT_EQ(edit.outcome, ListEditOutcome::Added) << edit.reason;
        EXPECT_EQ(edit.text, row.expected);
        // Feeding the result back must find the entry, so a second run adds no duplicate.
        EXPECT_EQ(addFalduneToPrograms(edit.text, kSystem).outcome, ListEditOutcome::AlreadyListed);
    }
}

struct EntryRow {
    const char* entry;
    bool runsFaldune;
};

// What counts is the program word: the first one after an optional "-", a visual such as "GL:" and
// a quoted name, with its directory dropped. So "GL: /usr/libexec/xscreensaver/faldune --root"
// matches, but faldune as an argument, as a quoted name or as part of a longer word does not. An
// entry switched off by a leading "-" still matches.
const EntryRow kEntryRows[] = {
    {"  GL: \"Faldune\" faldune --root ", true},
    {"faldune", true},
    {"\tfaldune --root --delay 30000", true},
    {"GL: /usr/libexec/xscreensaver/faldune --root --delay 30000", true},
    {"- GL: \"Faldune\" faldune --root", true},
    {"-faldune --root", true},
    {"default-n: faldune", true},
    {"\"Old name\" ./faldune -window", true},
    {"faldune-sim --root", false},
    {"notfaldune --root", false},
    {"xfaldune", false},
    {"maze --root --faldune", false},
    {"\"faldune\" maze --root", false},
    {"GL: \"Faldune unclosed faldune", false},
    {"", false},
};

TEST(ProgramsList, KnowsAnEntryThatRunsFaldune) {
    for (const EntryRow& row : kEntryRows) EXPECT_EQ(entryRunsFaldune(row.entry), row.runsFaldune) << row.entry;
}

// The files put the entry in the middle of a list, second on a single line, and alone before a
// CRLF. The second shows that entries are split at the \n mark and not at line breaks.
TEST(ProgramsList, AListedFalduneAnywhereInTheListCounts) {
    for (const char* file :
         {"programs: \\\n  maze \\n\\\n- GL: /opt/faldune --root \\n\\\n  gears \\n\\\n\n",
          "programs: maze \\n faldune\n", "programs: faldune --root \\n\r\n"}) {
        EXPECT_EQ(addFalduneToPrograms(file, kSystem).outcome, ListEditOutcome::AlreadyListed) << file;
    }
}

struct UnparsableRow {
    const char* what;
    std::string file;
    // Part of the message, so that the wording around it may change.
    const char* reasonMentions;
};

// The first row passes its length, 17, because a plain literal would end at the NUL. "programs:
// maze" takes 14 bytes and the line break one, which puts the NUL at offset 15, the first bad byte
// and the one reported. Lines, unlike offsets, are counted from 1.
const UnparsableRow kUnparsableRows[] = {
    {"a NUL byte", std::string("programs: maze\n\0\x01", 17), "not a text file (byte 0x00 at offset 15)"},
    {"an escape character", "lock: \x1b[1m\n", "byte 0x1b"},
    {"a carriage return inside a line", "programs: maze\rgears\n", "byte 0x0d"},
    {"a line that is no setting", "lock: False\nthis is not a setting\nprograms: maze\n", "line 2 is not"},
    {"two lists", "programs: maze\nlock: False\nprograms: gears\n", "twice (lines 1 and 3)"},
};

TEST(ProgramsList, RefusesWhatItCannotParse) {
    for (const UnparsableRow& row : kUnparsableRows) {
        SCOPED_TRACE(row.what);
        const ListEdit edit = addFalduneToPrograms(row.file, kSystem);
        EXPECT_EQ(edit.outcome, ListEditOutcome::Unparsable);
        EXPECT_NE(edit.reason.find(row.reasonMentions), std::string::npos) << edit.reason;
        // A refusal carries no text, so there is no half-edited file that a caller could write
        // back.
        EXPECT_EQ(edit.text, "");
    }
}

TEST(ProgramsList, TakesTheSystemListFromAppDefaults) {
    const char* appDefaults =
        "! comment\n*timeout: 0:10:00\n*programs:\t\\\n\t\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n\\\n\n"
        "*hacks.maze.name: Maze\n";
    // The leading "*" and the other resources go, while the list keeps its tabs, its continuations
    // and the blank line that closes it.
    EXPECT_EQ(programsFromAppDefaults(appDefaults), "programs:\t\\\n\t\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n\\\n\n");
    // Without the resource the result is still a setting with an empty list, not an empty string.
    EXPECT_EQ(programsFromAppDefaults("*timeout: 1\n"), "programs:\n");
    EXPECT_EQ(programsFromAppDefaults(""), "programs:\n");
}

}  // namespace
