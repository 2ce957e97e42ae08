/*
 * Checks how a screen saver's command line is split and read, through tables of inputs with their
 * expected results. One function finds where the program's name ends, and another turns the text
 * after it into a mode, an optional window handle and a flag for a dialog without an owner. Each
 * is tested on its own: the output of the first is compared as text and not passed on to the
 * second. The tests share only constant tables, so they can run in any order, and each loop names
 * its input in the failure trace.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "saverlib/command_line.h"

namespace {

// One input and the whole result expected for it. Rows without a handle expect window to be 0, and
// ownerless is true only where the text holds no letter at all: "" and "/" set it, "/c" does not.
struct CommandLineCase {
    const char* arguments;
    SaverMode mode;
    bool hasWindow;
    std::uintptr_t window;
    bool ownerless;
};

// Lets a failed comparison print a mode's name instead of a raw enum value. A new mode needs its
// own case here: values without one all become "?" and would compare equal to each other.
const char* modeName(SaverMode mode) {
    switch (mode) {
        case SaverMode::FullScreen: return "FullScreen";
        case SaverMode::Preview: return "Preview";
        case SaverMode::Configure: return "Configure";
        case SaverMode::ChangePassword: return "ChangePassword";
        case SaverMode::Invalid: return "Invalid";
    }
    return "?";
}

// The handle rows sit on both sides of the 32-bit limit: 4294967295 is accepted and 4294967296
// refused. 184467440737095516160 is ten times 2^64, so a 64-bit sum that wrapped silently would
// end at 0 and look like a valid handle.
const CommandLineCase kCases[] = {
    // The first letter decides, in either case, after blanks, '-' and '/'.
    {"/s", SaverMode::FullScreen, false, 0, false},
    {"/S", SaverMode::FullScreen, false, 0, false},
    {"-s", SaverMode::FullScreen, false, 0, false},
    {"s", SaverMode::FullScreen, false, 0, false},
    {"  \t/-/ s", SaverMode::FullScreen, false, 0, false},
    {"/screensaver", SaverMode::FullScreen, false, 0, false},
    {"/s 123", SaverMode::FullScreen, false, 0, false},
    {"/p 123", SaverMode::Preview, true, 123, false},
    {"/P 123", SaverMode::Preview, true, 123, false},
    {"/l 123", SaverMode::Preview, true, 123, false},
    {"/L 123", SaverMode::Preview, true, 123, false},
    {"-p 123", SaverMode::Preview, true, 123, false},
    {"/p   4567  ", SaverMode::Preview, true, 4567, false},
    {"/p:123", SaverMode::Preview, true, 123, false},
    {"/p 0", SaverMode::Preview, true, 0, false},
    {"/p 4294967295", SaverMode::Preview, true, 4294967295u, false},
    // A handle that does not parse is no handle.
    {"/p", SaverMode::Preview, false, 0, false},
    {"/p   ", SaverMode::Preview, false, 0, false},
    {"/p abc", SaverMode::Preview, false, 0, false},
    {"/p 12abc", SaverMode::Preview, false, 0, false},
    {"/p 12 34", SaverMode::Preview, false, 0, false},
    {"/p -5", SaverMode::Preview, false, 0, false},
    {"/p +5", SaverMode::Preview, false, 0, false},
    {"/p 4294967296", SaverMode::Preview, false, 0, false},
    {"/p 99999999999", SaverMode::Preview, false, 0, false},
    {"/p 184467440737095516160", SaverMode::Preview, false, 0, false},
    {"/p123", SaverMode::Preview, true, 123, false},
    // Configuration: with an owner handle in either form, or none.
    {"/c", SaverMode::Configure, false, 0, false},
    {"/C", SaverMode::Configure, false, 0, false},
    {"/c:456", SaverMode::Configure, true, 456, false},
    {"/c 456", SaverMode::Configure, true, 456, false},
    {"/c:", SaverMode::Configure, false, 0, false},
    {"", SaverMode::Configure, false, 0, true},
    {"   ", SaverMode::Configure, false, 0, true},
    {"/", SaverMode::Configure, false, 0, true},
    {" - / ", SaverMode::Configure, false, 0, true},
    // Password change, with an optional handle.
    {"/a", SaverMode::ChangePassword, false, 0, false},
    {"/A 789", SaverMode::ChangePassword, true, 789, false},
    // Every other first character.
    {"/x", SaverMode::Invalid, false, 0, false},
    {"/d", SaverMode::Invalid, false, 0, false},
    {"/1", SaverMode::Invalid, false, 0, false},
    {"/:s", SaverMode::Invalid, false, 0, false},
    {"/\xE9", SaverMode::Invalid, false, 0, false},
    // Control characters and bytes from 0x80 up are letters too, not blanks.
    {" \xE9s", SaverMode::Invalid, false, 0, false},
    {"\xA0/s", SaverMode::Invalid, false, 0, false},
    {" \x01s", SaverMode::Invalid, false, 0, false},
    {"\r\n/s", SaverMode::Invalid, false, 0, false},
};

TEST(CommandLine, FirstLetterDecidesTheModeAndHandlesParseStrictly) {
    for (const CommandLineCase& row : kCases) {
        SCOPED_TRACE(testing::Message() << "arguments \"" << row.arguments << "\"");
        const SaverCommand command = parseCommandLine(row.arguments);
        EXPECT_STREQ(modeName(command.mode), modeName(row.mode));
        // Only this flag tells "/p 0" from "/p", since both expect window to be 0.
        EXPECT_EQ(command.hasWindow, row.hasWindow);
        EXPECT_EQ(command.window, row.window);
        EXPECT_EQ(command.ownerless, row.ownerless);
    }
}

TEST(CommandLine, EveryLetterOtherThanTheModeLettersIsInvalid) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // The sum is an int, so without the cast the braced list would mix two types and not
        // compile. For 'p' the pair is 'p' and 'P'.
        for (const char c : {letter, static_cast<char>(letter - 'a' + 'A')}) {
            const char arguments[] = {'/', c, '\0'};
            SCOPED_TRACE(testing::Message() << "arguments \"" << arguments << "\"");
            SaverMode expected = SaverMode::Invalid;
            // Switches on the lower-case letter, not on c, so both cases of a letter share one
            // expectation.
            switch (letter) {
                case 's': expected = SaverMode::FullScreen; break;
                case 'p': case 'l': expected = SaverMode::Preview; break;
                case 'c': expected = SaverMode::Configure; break;
                case 'a': expected = SaverMode::ChangePassword; break;
                default: break;
            }
            EXPECT_STREQ(modeName(parseCommandLine(arguments).mode), modeName(expected));
        }
    }
}

// A null pointer must give the same mode and ownerless flag as the empty string in the table.
TEST(CommandLine, NoArgumentsAtAllOpensTheOwnerlessDialog) {
    const SaverCommand command = parseCommandLine(nullptr);
    EXPECT_EQ(command.mode, SaverMode::Configure);
    EXPECT_TRUE(command.ownerless);
}

struct ProgramNameCase {
    const char* commandLine;
    const char* arguments;  // what follows the program's name
};

// The name ends at the first blank outside quotes, and that blank stays in the result. An unclosed
// quote therefore takes in the rest of the line and leaves "", while a line starting with a blank
// has an empty name and comes back whole.
const ProgramNameCase kProgramNameCases[] = {
    {"faldune.scr /s", " /s"},
    {"faldune.scr\t/s", "\t/s"},
    {"C:\\WINDOWS\\SYSTEM32\\FALDUNE.SCR /p 1234", " /p 1234"},
    {"\"C:\\Program Files\\Faldune\\faldune.scr\" /s", " /s"},
    // Quotes only group: the name runs on to the next blank, as the C runtime reads it.
    {"\"C:\\Program Files\\Faldune\\faldune.scr\"/s", ""},
    {"\"C:\\a b\\faldune.scr\"   \t  /c:12", "   \t  /c:12"},
    {"C:\\\"Program Files\"\\faldune.scr /s", " /s"},
    {"\"C:\\unclosed quote\\faldune.scr /s", ""},
    {"faldune.scr", ""},
    {"\"C:\\Program Files\\faldune.scr\"", ""},
    {"faldune.scr ", " "},
    {"", ""},
    {"   /s", "   /s"},
    // Bytes from 0x80 up and control characters stay where they are.
    {"C:\\Jos\xE9\\faldune.scr \xE9s", " \xE9s"},
    {"\"faldune.scr\" \x01s", " \x01s"},
    {"faldune.scr\x01s", ""},
};

TEST(CommandLine, ArgumentsStartAfterTheProgramNameQuotedOrNot) {
    for (const ProgramNameCase& row : kProgramNameCases) {
        SCOPED_TRACE(testing::Message() << "command line \"" << row.commandLine << "\"");
        EXPECT_STREQ(argumentsAfterProgramName(row.commandLine), row.arguments);
    }
    // Null must yield an empty string, not null: EXPECT_STREQ treats a null pointer and "" as
    // different.
    EXPECT_STREQ(argumentsAfterProgramName(nullptr), "");
}

}  // namespace
