#pragma once
// The programs: list of ~/.xscreensaver as text: whether Faldune is on it, and
// the file with Faldune added. Pure: bytes in, bytes out; no file is touched.
#include <string>
#include <string_view>

// The entry added, as the line that holds it (without the "\n" separator).
extern const char kFalduneEntry[];

enum class ListEditOutcome {
    Added,          // `text` is the whole new file
    AlreadyListed,  // an entry already runs faldune: leave the file as it is
    Unparsable,     // `reason` says why; leave the file as it is
};

struct ListEdit {
    ListEditOutcome outcome;
    std::string text;
    std::string reason;  // one clause, e.g. "line 3 is not a \"name: value\" setting"
};

// `file` is the current ~/.xscreensaver (empty when there is none). Every byte
// of it is kept: the entry goes after the list's last entry, in the line endings
// the file uses. A file without a programs: setting first gets `systemList`
// (programsFromAppDefaults), as the daemon would otherwise read it from there.
ListEdit addFalduneToPrograms(std::string_view file, std::string_view systemList);

// The *programs: resource of the system's app-defaults file as ~/.xscreensaver
// spells it ("programs:" and its continuation lines, each ending in "\n"), or
// "programs:\n" when the file has none.
std::string programsFromAppDefaults(std::string_view appDefaults);

// Whether one entry of the list (the text between two "\n" separators) runs
// faldune: an optional "-" (disabled), an optional visual ("GL:"), an optional
// quoted name, then "faldune" or a path ending in "/faldune", with any arguments.
bool entryRunsFaldune(std::string_view entry);
