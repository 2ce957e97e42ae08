#include "x11/programs_list.h"

#include <algorithm>
#include <cstddef>
#include <vector>

const char kFalduneEntry[] = "  GL: \"Faldune\" faldune --root";

namespace {

constexpr std::size_t npos = std::string_view::npos;

// One physical line: its text runs from `begin` to `contentEnd`, its ending
// ("\r\n", "\n", or nothing at the end of the file) from there to `end`.
struct Line {
    std::size_t begin, contentEnd, end;
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t newline = text.find('\n', begin);
        if (newline == npos) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        const std::size_t contentEnd = newline > begin && text[newline - 1] == '\r' ? newline - 1 : newline;
        lines.push_back({begin, contentEnd, newline + 1});
        begin = newline + 1;
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The first byte that a text file does not hold (a NUL, a control character,
// a carriage return that ends no line), or npos.
std::size_t firstNonTextByte(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t' || c == '\n' || c == '\f' || c == '\v') continue;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c < 0x20 || c == 0x7f) return i;
    }
    return npos;
}

bool namesPrograms(std::string_view name) {
    static constexpr std::string_view kName = "programs";
    if (name.size() != kName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((name[i] >= 'A' && name[i] <= 'Z' ? name[i] - 'A' + 'a' : name[i]) != kName[i]) return false;
    return true;
}

// What the file says, as far as the edit needs it.
struct Parsed {
    std::string_view text;
    std::vector<Line> lines;
    std::string error;                 // not empty: the file cannot be read as settings
    std::size_t programsFirst = npos;  // the programs: setting's physical lines, first..last
    std::size_t programsLast = npos;
    std::string_view lineEnding = "\n";  // the file's first, for lines that need one

    std::string_view content(std::size_t line) const {
        return text.substr(lines[line].begin, lines[line].contentEnd - lines[line].begin);
    }
    std::string_view ending(std::size_t line) const {
        return text.substr(lines[line].contentEnd, lines[line].end - lines[line].contentEnd);
    }
    // A line ending in a backslash goes on in the next line.
    bool continues(std::size_t line) const { return endsWith(content(line), "\\"); }
};

Parsed parse(std::string_view text) {
    Parsed parsed;
    parsed.text = text;
    const std::size_t bad = firstNonTextByte(text);
    if (bad != npos) {
        static const char hex[] = "0123456789abcdef";
        const unsigned char c = static_cast<unsigned char>(text[bad]);
        parsed.error = std::string("it is not a text file (byte 0x") + hex[c >> 4] + hex[c & 15] + " at offset " +
                       std::to_string(bad) + ")";
        return parsed;
    }
    parsed.lines = splitLines(text);
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
        if (!parsed.ending(i).empty()) {
            parsed.lineEnding = parsed.ending(i);
            break;
        }
    }
    for (std::size_t i = 0; i < parsed.lines.size();) {
        const std::size_t first = i;
        while (parsed.continues(i) && i + 1 < parsed.lines.size()) ++i;
        const std::size_t last = i++;
        const std::string_view start = trimLeft(parsed.content(first));
        if (start.empty() || start.front() == '#' || start.front() == '!' || start.front() == ';') continue;
        const std::size_t colon = start.find(':');
        if (colon == npos) {
            parsed.error = "line " + std::to_string(first + 1) + " is not a \"name: value\" setting";
            return parsed;
        }
        // XScreenSaver takes the name as it stands before the colon, in any case:
        // "*programs" and "programs " are settings it does not know.
        if (!namesPrograms(start.substr(0, colon))) continue;
        if (parsed.programsFirst != npos) {
            parsed.error = "it sets programs: twice (lines " + std::to_string(parsed.programsFirst + 1) + " and " +
                           std::to_string(first + 1) + ")";
            return parsed;
        }
        parsed.programsFirst = first;
        parsed.programsLast = last;
    }
    return parsed;
}

enum class Listed { No, Disabled, Enabled };

// Judged by the entries as XScreenSaver reads them, escapes and all.
Listed falduneListed(const std::vector<std::string>& entries) {
    Listed listed = Listed::No;
    for (const std::string& entry : entries) {
        if (!entryRunsFaldune(entry)) continue;
        if (!entryDisabled(entry)) return Listed::Enabled;
        listed = Listed::Disabled;
    }
    return listed;
}

// A line's text without its continuation backslash and trailing blanks.
std::string_view meaningful(const Parsed& parsed, std::size_t line) {
    std::string_view text = parsed.content(line);
    if (parsed.continues(line)) text.remove_suffix(1);
    return trimRight(text);
}

// The file with the entry after the list's last entry: after the last line of
// the setting that holds more than blanks, which gains a "\n" separator and a
// continuation if it lacks them. The lines after it (blank continuations, the
// empty line that ends the list) stay after the entry.
std::string insertEntry(const Parsed& parsed) {
    std::size_t last = parsed.programsLast;
    while (last > parsed.programsFirst && meaningful(parsed, last).empty()) --last;
    const std::string_view text = meaningful(parsed, last);
    const bool emptyList = last == parsed.programsFirst && trimLeft(text.substr(text.find(':') + 1)).empty();
    const bool needsSeparator = !emptyList && !endsWith(text, "\\n");
    const bool entryContinues = last < parsed.programsLast;
    const std::string_view ending = parsed.ending(last).empty() ? parsed.lineEnding : parsed.ending(last);

    const Line& line = parsed.lines[last];
    std::string out(parsed.text.substr(0, line.begin));
    if (parsed.continues(last) && !needsSeparator) {
        out += parsed.content(last);
    } else {
        out += text;
        out += needsSeparator ? " \\n\\" : " \\";
    }
    out += ending;
    out += kFalduneEntry;
    out += entryContinues ? " \\n\\" : " \\n";
    out += ending;
    out += parsed.text.substr(line.end);
    return out;
}

std::string squeezed(std::string_view entry) {
    std::string out;
    for (const char c : entry) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A line's text as the daemon reads it after joining: "\\n" is a newline,
// "\\t" a tab, "\\r" a carriage return, and a backslash before anything else
// stands for that; one at the very end ends the text.
std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 == text.size()) break;
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

// The file with every line that holds an entry running faldune, and nothing
// else, taken out. The setting's first line keeps its "programs:"; the line
// that ends the setting now, if the old last one went, no longer continues.
std::string withoutFaldune(const Parsed& parsed) {
    const std::size_t first = parsed.programsFirst, last = parsed.programsLast;
    // Each line's part of the value as the daemon reads it, escapes read.
    std::vector<std::string> pieces;
    for (std::size_t line = first; line <= last; ++line) {
        std::string_view text = meaningful(parsed, line);
        if (line == first) text.remove_prefix(text.find(':') + 1);
        pieces.push_back(unescaped(text));
    }
    const auto blank = [](const std::string& text) { return trimLeft(text).empty(); };
    const auto endsWithSeparator = [](const std::string& text) { return endsWith(trimRight(text), "\n"); };
    // A line holds a whole entry when the one before ends an entry (or there
    // is none) and it ends one itself (or only blank lines follow).
    std::vector<bool> drop(parsed.lines.size(), false);
    bool startsEntry = true;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (blank(pieces[k])) continue;
        bool endsEntry = endsWithSeparator(pieces[k]);
        if (!endsEntry)
            endsEntry = std::all_of(pieces.begin() + static_cast<std::ptrdiff_t>(k) + 1, pieces.end(), blank);
        std::string entry(trimRight(pieces[k]));
        if (endsWithSeparator(entry)) entry.pop_back();
        drop[first + k] = startsEntry && endsEntry && entry.find('\n') == npos && entryRunsFaldune(squeezed(entry));
        startsEntry = endsWithSeparator(pieces[k]);
    }
    std::size_t end = last;  // the setting's last line afterwards
    while (end > first && drop[end]) --end;

    std::string out;
    for (std::size_t line = 0; line < parsed.lines.size(); ++line) {
        if (line > first && line <= last && drop[line]) continue;
        std::string text(parsed.content(line));
        if (line == first && drop[first]) {
            text.resize(text.find(':') + 1);
            if (parsed.continues(first)) text += " \\";
        }
        if (line == end && end != last && endsWith(text, "\\")) {
            text.pop_back();
            text.resize(trimRight(text).size());
        }
        out += text;
        out += parsed.ending(line);
    }
    return out;
}

bool hasCrLf(std::string_view text) { return text.find("\r\n") != npos; }

// The text with each CR LF as LF (a CR elsewhere is refused before this).
std::string withLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

ListEdit refused(std::string reason) {
    ListEdit edit{ListEditOutcome::Unparsable, "", std::move(reason)};
    return edit;
}

ListEdit unchanged(ListEditOutcome outcome) { return ListEdit{outcome, "", ""}; }

// `text` replaces the file if XScreenSaver reads `wanted` from it; `crlf`: the
// file had CR LF line endings, which `text` does not. Otherwise `refusal` says why not.
ListEdit written(ListEditOutcome outcome, std::string text, const std::vector<std::string>& wanted, bool crlf,
                 const char* refusal) {
    const XScreenSaverList read = programsAsXScreenSaverReads(text);
    if (!read.found || read.entries != wanted) return refused(refusal);
    ListEdit edit{outcome, std::move(text), ""};
    edit.write = true;
    edit.lineEndingsChanged = crlf;
    return edit;
}

}  // namespace

ListEdit addFalduneToPrograms(std::string_view file, std::string_view systemList) {
    const Parsed original = parse(file);
    if (!original.error.empty()) return refused(original.error);
    const bool crlf = hasCrLf(file);
    std::string base = withLf(file);
    if (original.programsFirst == npos) {
        // No list of its own: the system's list first, then the entry.
        if (!base.empty() && base.back() != '\n') base += '\n';
        base += systemList;
    }
    const Parsed parsed = parse(base);
    if (!parsed.error.empty() || parsed.programsFirst == npos) return refused("the system's programs: list cannot be read");
    const std::vector<std::string> before = programsAsXScreenSaverReads(base).entries;

    const Listed listed = falduneListed(before);
    if (listed != Listed::No) {
        const ListEditOutcome outcome = listed == Listed::Enabled ? ListEditOutcome::AlreadyListed
                                                                  : ListEditOutcome::ListedDisabled;
        // On a list XScreenSaver reads only once the line endings are LF: make them so.
        if (crlf && original.programsFirst != npos && programsAsXScreenSaverReads(file).entries != before)
            return written(outcome, base, before, crlf, "XScreenSaver would not read its programs: list in LF either");
        return unchanged(outcome);  // on the file's list, or on the system's that it leaves in force
    }
    std::vector<std::string> wanted = before;
    wanted.push_back(squeezed(kFalduneEntry));
    return written(ListEditOutcome::Added, insertEntry(parsed), wanted, crlf,
                   "its programs: list would not read back in XScreenSaver as every entry it has, then Faldune's");
}

ListEdit removeFalduneFromPrograms(std::string_view file) {
    const Parsed original = parse(file);
    if (!original.error.empty()) return refused(original.error);
    const bool crlf = hasCrLf(file);
    const std::string base = withLf(file);
    const std::vector<std::string> before = programsAsXScreenSaverReads(base).entries;
    if (original.programsFirst == npos || falduneListed(before) == Listed::No)
        return unchanged(ListEditOutcome::NotListed);
    const Parsed parsed = parse(base);
    std::vector<std::string> wanted;
    for (const std::string& entry : before)
        if (!entryRunsFaldune(entry)) wanted.push_back(entry);
    return written(ListEditOutcome::Removed, withoutFaldune(parsed), wanted, crlf,
                   "an entry that runs faldune shares a line with another entry; take it out in xscreensaver-settings");
}

XScreenSaverList programsAsXScreenSaverReads(std::string_view file) {
    XScreenSaverList list;
    std::size_t at = 0;
    const auto readLine = [&](std::string* into) {
        if (at >= file.size()) return false;
        const std::size_t newline = file.find('\n', at);
        const std::size_t end = newline == npos ? file.size() : newline + 1;
        into->append(file.substr(at, end - at));
        at = end;
        return true;
    };
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    const auto strip = [&](std::string_view text) {
        while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
        while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
        return text;
    };
    std::string joined;
    while (readLine(&(joined = std::string()))) {
        // As the daemon joins them: a backslash before the line's last byte
        // goes, with that byte, and the next line follows.
        while (joined.size() > 2 && (joined.back() != '\n' || joined[joined.size() - 2] == '\\')) {
            if (joined[joined.size() - 2] == '\\') joined.resize(joined.size() - 2);
            if (!readLine(&joined)) break;
        }
        const std::string line = unescaped(joined);
        const std::string_view key = strip(line);
        if (key.empty() || key.front() == '#' || key.front() == '!' || key.front() == ';') continue;
        const std::size_t colon = key.find(':');
        if (colon == npos || !namesPrograms(key.substr(0, colon))) continue;
        const std::string_view value = strip(key.substr(colon + 1));
        list.found = true;
        list.entries.clear();
        for (std::size_t begin = 0; begin <= value.size();) {
            const std::size_t newline = std::min(value.find('\n', begin), value.size());
            const std::string entry = squeezed(value.substr(begin, newline - begin));
            if (!entry.empty()) list.entries.push_back(entry);
            begin = newline + 1;
        }
    }
    return list;
}

std::string programsFromAppDefaults(std::string_view appDefaults) {
    Parsed parsed;  // read as it is: the rest of that file is no concern here
    parsed.text = appDefaults;
    parsed.lines = splitLines(appDefaults);
    for (std::size_t line = 0; line < parsed.lines.size(); ++line) {
        const std::string_view text = parsed.content(line);
        if (text.substr(0, 10) != "*programs:") continue;
        std::string out = "programs:";
        out += text.substr(10);
        out += '\n';
        for (std::size_t next = line; parsed.continues(next) && next + 1 < parsed.lines.size();) {
            out += parsed.content(++next);
            out += '\n';
        }
        return out;
    }
    return "programs:\n";
}

bool entryRunsFaldune(std::string_view entry) {
    std::string_view rest = trimLeft(entry);
    if (!rest.empty() && rest.front() == '-') rest = trimLeft(rest.substr(1));
    std::size_t word = 0;
    while (word < rest.size() && ((rest[word] >= 'a' && rest[word] <= 'z') || (rest[word] >= 'A' && rest[word] <= 'Z') ||
                                  (rest[word] >= '0' && rest[word] <= '9') || rest[word] == '-' || rest[word] == '_'))
        ++word;
    if (word > 0 && word < rest.size() && rest[word] == ':') rest = trimLeft(rest.substr(word + 1));
    if (!rest.empty() && rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == npos) return false;
        rest = trimLeft(rest.substr(close + 1));
    }
    std::size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end])) ++end;
    const std::string_view command = rest.substr(0, end);
    return command == "faldune" || endsWith(command, "/faldune");
}

bool entryDisabled(std::string_view entry) {
    const std::string_view rest = trimLeft(entry);
    return !rest.empty() && rest.front() == '-';
}
