// The rules that add Faldune to ~/.xscreensaver's programs: list and take it
// out: where the entry goes, what counts as listed, what cannot be parsed, and
// the list as XScreenSaver reads the file, which every change is checked against.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x11/programs_list.h"

namespace {

// Made a std::string so the tables below can join it to literals with +. They copy it while they
// are being initialised, so it has to stay defined above them.
const std::string kEntry = std::string(kFalduneEntry);
// Its last entry ends the setting with no continuation, so an expected text built from it shows
// the " \" that has to be put in before another line can follow.
const char kSystem[] = "programs:\t\\\n\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n\n";

// `file` goes in and `expected` is the whole text that must come out, byte for byte; `what` only
// labels a failure.
struct AddRow {
    const char* what;
    std::string file;
    std::string expected;
};

// In these literals "\\n" is a backslash and an n, which ends an entry, while "\\\n" is a
// backslash and a real newline, which continues the setting. So "programs: maze --root" first
// gains " \n\", then the entry goes on a line of its own with its own " \n". A continuation
// follows the entry only where the old list already had one there.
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
    {"CRLF lines, which XScreenSaver does not join, end in LF", "a: 1\r\nprograms: \\\r\n  maze --root \\n\\\r\n\r\nb: 2\r\n",
     "a: 1\nprograms: \\\n  maze --root \\n\\\n" + kEntry + " \\n\\\n\nb: 2\n"},
    {"no programs: setting in a CRLF file: the system's list at the end, all in LF", "lock: False\r\n",
     "lock: False\nprograms:\t\\\n\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n \\\n" + kEntry + " \\n\n"},
    {"a last line without its newline gets one before the system's list", "lock: False",
     "lock: False\nprograms:\t\\\n\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n \\\n" + kEntry + " \\n\n"},
    {"the name in any case", "Programs: maze --root \\n\n", "Programs: maze --root \\n \\\n" + kEntry + " \\n\n"},
    {"\"*programs\", as in app-defaults, is no setting XScreenSaver knows here: the system's list follows",
     "*programs: maze --root \\n\n",
     "*programs: maze --root \\n\nprograms:\t\\\n\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n \\\n" + kEntry +
         " \\n\n"},
    {"comments and blank lines are settings of no one", "# written by hand\n! also a comment\n; and this\n\nprograms: maze\n",
     "# written by hand\n! also a comment\n; and this\n\nprograms: maze \\n\\\n" + kEntry + " \\n\n"},
};

// Each row goes through three checks: the exact text, the list as read back from it, and a second
// add. The ASSERT ends the whole test at the first row that is not added, so later rows then go
// unchecked.
TEST(ProgramsList, AddsTheEntryAfterTheLastOne) {
    for (const AddRow& row : kAddRows) {
        SCOPED_TRACE(row.what);
        // Every row gets the system's list, but it may turn up in the result only where the file
        // has no programs: setting of its own.
        const ListEdit edit = addFalduneToPrograms(row.file, kSystem);
        ASSERT_EQ(edit.outcome, ListEditOutcome::Added) << edit.reason;
        EXPECT_TRUE(edit.write);
        EXPECT_EQ(edit.text, row.expected);
        // The flag must be set for exactly those rows whose input holds a carriage return.
        EXPECT_EQ(edit.lineEndingsChanged, row.file.find('\r') != std::string::npos);
        // The reader squeezes blanks, so this compares with the single-spaced form of the entry,
        // not with kEntry.
        EXPECT_EQ(programsAsXScreenSaverReads(edit.text).entries.back(), "GL: \"Faldune\" faldune --root");
        // Adding to its own output must change nothing, so running the helper twice leaves one
        // entry.
        EXPECT_EQ(addFalduneToPrograms(edit.text, kSystem).outcome, ListEditOutcome::AlreadyListed);
    }
}

struct EntryRow {
    const char* entry;
    bool runsFaldune;
};

// What counts is the command's first word, without its directory, after an optional "-", a visual
// such as "GL:" and a quoted name are passed over. Thus "./faldune -window" counts, but "maze
// --root --faldune" and a mere title "faldune" do not. A leading "-" still counts here; whether
// the entry is enabled is a separate question.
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

TEST(ProgramsList, AListedFalduneAnywhereInTheListCounts) {
    // The entry is found in the middle under another path, as the second entry on one line without
    // a closing \n, and alone on the setting's line.
    for (const char* file : {"programs: \\\n  maze \\n\\\n  GL: /opt/faldune --root \\n\\\n  gears \\n\\\n\n",
                             "programs: maze \\n faldune\n",
                             "programs: faldune --root \\n\r\n"}) {  // one line: read alike in CR LF
        const ListEdit edit = addFalduneToPrograms(file, kSystem);
        EXPECT_EQ(edit.outcome, ListEditOutcome::AlreadyListed) << file;
        // Being listed asks for no write, even with the third file's CR LF, because its list reads
        // the same either way. A continued list in CR LF is different, as a later test shows.
        EXPECT_FALSE(edit.write) << file;
    }
}

TEST(ProgramsList, ADisabledFalduneIsSaidToBeSoAndLeftAlone) {
    // The "-" before "GL:" is what disables the entry.
    const ListEdit edit = addFalduneToPrograms("programs: \\\n  maze \\n\\\n- GL: faldune --root \\n\\\n\n", kSystem);
    EXPECT_EQ(edit.outcome, ListEditOutcome::ListedDisabled);
    EXPECT_FALSE(edit.write);
    // Enabled anywhere counts as enabled.
    EXPECT_EQ(addFalduneToPrograms("programs: -faldune \\n faldune --root\n", kSystem).outcome,
              ListEditOutcome::AlreadyListed);
}

TEST(ProgramsList, AListedFalduneInACrLfFileGetsTheLineEndingsXScreenSaverReads) {
    const std::string file = "programs: \\\r\n  maze \\n\\\r\n  GL: faldune --root \\n\\\r\n\r\n";
    // A backslash followed by a carriage return continues nothing, so the setting stops at its
    // first line and holds no entries.
    EXPECT_EQ(programsAsXScreenSaverReads(file).entries, std::vector<std::string>{});
    const ListEdit edit = addFalduneToPrograms(file, kSystem);
    // The edit looks past the carriage returns and finds the entry that the reader missed. The
    // outcome alone therefore does not say whether the file must be saved; `write` does.
    EXPECT_EQ(edit.outcome, ListEditOutcome::AlreadyListed);
    ASSERT_TRUE(edit.write);
    EXPECT_TRUE(edit.lineEndingsChanged);
    // Only the carriage returns go; no second entry is added.
    EXPECT_EQ(edit.text, "programs: \\\n  maze \\n\\\n  GL: faldune --root \\n\\\n\n");
}

struct RemoveRow {
    const char* what;
    std::string file;
    std::string expected;
};

// An entry goes out with its whole line. If it was the last, the line before loses its
// continuation, so "maze \n\" becomes "maze \n". If it stood on the setting's first line,
// "programs:" stays, with a continuation only when other entries follow.
const RemoveRow kRemoveRows[] = {
    {"the entry the helper adds, in the middle", "programs: \\\n  maze \\n\\\n" + kEntry + " \\n\\\n  gears \\n\\\n\nb: 2\n",
     "programs: \\\n  maze \\n\\\n  gears \\n\\\n\nb: 2\n"},
    {"the last line of the setting: the line before it ends the setting", "programs: \\\n  maze \\n\\\n" + kEntry + " \\n\n",
     "programs: \\\n  maze \\n\n"},
    {"disabled, and on the first line", "programs: - faldune --root \\n\\\n  maze \\n\n", "programs: \\\n  maze \\n\n"},
    {"the only entry: an empty list", "programs: faldune\nlock: False\n", "programs:\nlock: False\n"},
    {"every entry that runs it", "programs: \\\n  faldune \\n\\\n  maze \\n\\\n  GL: /opt/faldune -r \\n\\\n\n",
     "programs: \\\n  maze \\n\\\n\n"},
    {"CRLF lines end in LF", "programs: \\\r\n  maze \\n\\\r\n" + kEntry + " \\n\\\r\n\r\n",
     "programs: \\\n  maze \\n\\\n\n"},
};

TEST(ProgramsList, RemovesEveryEntryThatRunsFalduneAndNothingElse) {
    for (const RemoveRow& row : kRemoveRows) {
        SCOPED_TRACE(row.what);
        const ListEdit edit = removeFalduneFromPrograms(row.file);
        ASSERT_EQ(edit.outcome, ListEditOutcome::Removed) << edit.reason;
        EXPECT_TRUE(edit.write);
        EXPECT_EQ(edit.text, row.expected);
        // A second removal must find nothing, which shows that no further entry was left behind,
        // as in the row that lists two.
        EXPECT_EQ(removeFalduneFromPrograms(edit.text).outcome, ListEditOutcome::NotListed);
    }
    // What the helper adds, it takes out again, to the same list.
    const std::string file = "a: 1\nprograms: \\\n  maze --root \\n\\\n  gears\t\\\n\nb: 2\n";
    // The last entry, gears, has no closing \n here, so adding has to supply one before the new
    // entry can follow.
    const ListEdit added = addFalduneToPrograms(file, kSystem);
    const ListEdit removed = removeFalduneFromPrograms(added.text);
    // Entries are compared, not text, because the \n that gears gained stays after the removal.
    EXPECT_EQ(programsAsXScreenSaverReads(removed.text).entries, programsAsXScreenSaverReads(file).entries);
}

TEST(ProgramsList, RemovingLeavesAFileWithoutFalduneAsItIs) {
    // The last file is a continued list in CR LF. With no entry to take out, its line endings are
    // no reason to write it.
    for (const char* file : {"", "lock: False\n", "programs: maze \\n gears\n", "programs: \\\r\n  maze \\n\\\r\n\r\n"}) {
        const ListEdit edit = removeFalduneFromPrograms(file);
        EXPECT_EQ(edit.outcome, ListEditOutcome::NotListed) << file;
        EXPECT_FALSE(edit.write) << file;
    }
}

// Removal works on whole lines, and here one line holds three entries, so it refuses and leaves
// maze and gears alone. Adding accepts such a line, since it need not cut it.
TEST(ProgramsList, RefusesToRemoveAnEntryThatSharesItsLine) {
    const ListEdit edit = removeFalduneFromPrograms("programs: maze \\n faldune --root \\n gears\n");
    EXPECT_EQ(edit.outcome, ListEditOutcome::Unparsable);
    EXPECT_NE(edit.reason.find("shares a line"), std::string::npos) << edit.reason;
    EXPECT_FALSE(edit.write);
}

// `found` tells a file without the setting from one whose list is empty; both give no entries.
struct ReadRow {
    const char* what;
    std::string file;
    bool found;
    std::vector<std::string> entries;
};

// What XScreenSaver 6.06's daemon was seen to run for such files (xscreensaver-command -select).
const ReadRow kReadRows[] = {
    {"continued lines, blanks squeezed", "programs:\t\\\n\t\tmaze  --root\t\\n\\\n  GL: \"A b\" gears \\n\\\n\n", true,
     {"maze --root", "GL: \"A b\" gears"}},
    {"CR LF: no line is continued, and \"\\\\\\r\" is a blank: an empty list, so the daemon runs its built-in one",
     "programs:\t\\\r\n  maze \\n\\\r\n\r\n", true, {}},
    {"the name in any case", "Programs: maze \\n gears\n", true, {"maze", "gears"}},
    {"not with a star or a blank before the colon", "*programs: maze\nprograms : gears\n", false, {}},
    {"a lone backslash line inside a continued setting continues it", "programs: \\\n maze \\n\\\n\\\n gears\n", true,
     {"maze", "gears"}},
    {"the last one counts", "programs: maze\nprograms: gears\n", true, {"gears"}},
    {"comments", "# programs: maze\n; programs: gears\n", false, {}},
};

// The other tests judge edits by this reader, so it is checked on its own against fixed results.
TEST(ProgramsList, ReadsTheListAsXScreenSaverDoes) {
    for (const ReadRow& row : kReadRows) {
        SCOPED_TRACE(row.what);
        const XScreenSaverList list = programsAsXScreenSaverReads(row.file);
        EXPECT_EQ(list.found, row.found);
        EXPECT_EQ(list.entries, row.entries);
    }
}

struct UnparsableRow {
    const char* what;
    std::string file;
    const char* reasonMentions;
};

// The first row passes its length, 17, because a plain literal would end at the NUL. "programs:
// maze" and its newline fill offsets 0 to 14, which puts the NUL at 15; lines, in contrast, count
// from 1. Two lists are refused here although the reader would take the last.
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
        // A refusal returns no text, so there is no half-made edit to save.
        EXPECT_EQ(edit.text, "");
    }
}

TEST(ProgramsList, TakesTheSystemListFromAppDefaults) {
    const char* appDefaults =
        "! comment\n*timeout: 0:10:00\n*programs:\t\\\n\t\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n\\\n\n"
        "*hacks.maze.name: Maze\n";
    // The leading "*" is dropped, since a starred name is no setting in the user's file. The rest
    // is kept byte for byte through the empty line that closes the list, and the resource after it
    // stays out.
    EXPECT_EQ(programsFromAppDefaults(appDefaults), "programs:\t\\\n\t\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n\\\n\n");
    // Without a list the result is still a setting, only an empty one, so it has the form that the
    // add takes as the system's list.
    EXPECT_EQ(programsFromAppDefaults("*timeout: 1\n"), "programs:\n");
    EXPECT_EQ(programsFromAppDefaults(""), "programs:\n");
}

}  // namespace
