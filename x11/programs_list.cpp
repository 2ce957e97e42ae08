#include "x11/programs_list.h"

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
        if (start.empty() || start.front() == '#' || start.front() == '!') continue;
        const std::size_t colon = start.find(':');
        if (colon == npos) {
            parsed.error = "line " + std::to_string(first + 1) + " is not a \"name: value\" setting";
            return parsed;
        }
        std::string_view name = trimRight(start.substr(0, colon));
        if (!name.empty() && name.front() == '*') name.remove_prefix(1);
        if (name != "programs") continue;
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

// The programs: setting's text after its colon, its lines joined.
std::string programsValue(const Parsed& parsed) {
    std::string value;
    for (std::size_t line = parsed.programsFirst; line <= parsed.programsLast; ++line) {
        std::string_view text = parsed.content(line);
        if (line == parsed.programsFirst) text.remove_prefix(text.find(':') + 1);
        if (parsed.continues(line)) text.remove_suffix(1);
        value += text;
    }
    return value;
}

bool listsFaldune(const Parsed& parsed) {
    const std::string value = programsValue(parsed);
    for (std::size_t begin = 0;;) {
        const std::size_t separator = value.find("\\n", begin);
        if (entryRunsFaldune(std::string_view(value).substr(begin, separator - begin))) return true;
        if (separator == npos) return false;
        begin = separator + 2;
    }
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

std::string withLineEnding(std::string_view text, std::string_view ending) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += ending;
        else
            out += c;
    }
    return out;
}

}  // namespace

ListEdit addFalduneToPrograms(std::string_view file, std::string_view systemList) {
    Parsed parsed = parse(file);
    if (!parsed.error.empty()) return ListEdit{ListEditOutcome::Unparsable, "", parsed.error};
    if (parsed.programsFirst != npos) {
        if (listsFaldune(parsed)) return ListEdit{ListEditOutcome::AlreadyListed, "", ""};
        return ListEdit{ListEditOutcome::Added, insertEntry(parsed), ""};
    }

    // No list of its own: the system's list first, then the entry.
    std::string withList(file);
    if (!withList.empty() && withList.back() != '\n') withList += parsed.lineEnding;
    withList += withLineEnding(systemList, parsed.lineEnding);
    Parsed grown = parse(withList);
    if (!grown.error.empty() || grown.programsFirst == npos)
        return ListEdit{ListEditOutcome::Unparsable, "", "the system's programs: list cannot be read"};
    if (listsFaldune(grown)) return ListEdit{ListEditOutcome::Added, withList, ""};
    return ListEdit{ListEditOutcome::Added, insertEntry(grown), ""};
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
