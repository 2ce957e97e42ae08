#pragma once
// The programs: list of ~/.xscreensaver as text: whether Faldune is on it, the
// file with Faldune added or taken out, and the list as XScreenSaver itself
// reads the file. Pure: bytes in, bytes out; no file is touched.
#include <string>
#include <string_view>
#include <vector>

// The entry added, as the line that holds it (without the "\n" separator).
extern const char kFalduneEntry[];

enum class ListEditOutcome {
    Added,           // the entry is now on the list
    AlreadyListed,   // an enabled entry runs faldune already
    ListedDisabled,  // only disabled entries ("-" before them) run faldune: left as they are
    Removed,         // every entry that ran faldune is gone
    NotListed,       // no entry runs faldune: nothing to take out
    Unparsable,      // `reason` says why; leave the file as it is
};

struct ListEdit {
    ListEditOutcome outcome;
    std::string text;        // the whole new file, when `write`
    std::string reason;      // one clause, e.g. "line 3 is not a \"name: value\" setting"
    bool write = false;      // whether `text` replaces the file
    bool lineEndingsChanged = false;  // its CR LF line endings became LF, which XScreenSaver reads
};

// `file` is the current ~/.xscreensaver (empty when there is none). Every line
// of it is kept: the entry goes after the list's last entry. A file without a
// programs: setting first gets `systemList` (programsFromAppDefaults), as the
// daemon would otherwise read it from there. XScreenSaver does not join a line
// ending in "\\\r\n" to the next, and so reads no list from a file with CR LF
// line endings: such a file is written back with LF alone. What is written is
// checked against programsAsXScreenSaverReads: the list it had, plus Faldune;
// otherwise the outcome is Unparsable.
ListEdit addFalduneToPrograms(std::string_view file, std::string_view systemList);

// Takes out every entry that runs faldune (enabled or not), each of which must
// stand on a line of its own; checked as above: the list it had, less those.
ListEdit removeFalduneFromPrograms(std::string_view file);

// The *programs: resource of the system's app-defaults file as ~/.xscreensaver
// spells it ("programs:" and its continuation lines, each ending in "\n"), or
// "programs:\n" when the file has none.
std::string programsFromAppDefaults(std::string_view appDefaults);

// The entries of the programs: setting as XScreenSaver 6 reads ~/.xscreensaver:
// a line goes on in the next only where a backslash is its last byte before
// the "\n"; then "\n" and the other backslash escapes are read, the setting's
// name is matched without regard to case, and each entry is one line of its
// value, blanks squeezed to one space; empty entries are none. `found` says
// whether the file sets programs: at all.
struct XScreenSaverList {
    bool found = false;
    std::vector<std::string> entries;
};
XScreenSaverList programsAsXScreenSaverReads(std::string_view file);

// Whether one entry of the list (the text between two "\n" separators) runs
// faldune: an optional "-" (disabled), an optional visual ("GL:"), an optional
// quoted name, then "faldune" or a path ending in "/faldune", with any arguments.
bool entryRunsFaldune(std::string_view entry);
// Whether an entry is disabled: "-" before it.
bool entryDisabled(std::string_view entry);
