// ~/.xscreensaver as the helper may find it: any bytes. Whatever it holds, an
// edit keeps every line (one may gain a separator and a continuation; CR LF
// becomes LF), adds the entry once, reads back as listing Faldune, and is what
// XScreenSaver reads: the list before, then Faldune; taking Faldune out again
// gives XScreenSaver the list before.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "x11/programs_list.h"

namespace {

// Lines without their endings; no empty line after a final newline.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (newline == std::string_view::npos) break;
        text.remove_prefix(newline + 1);
    }
    return lines;
}

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

std::string_view keptText(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (!line.empty() && line.back() == '\\') line.remove_suffix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

// The input's lines from `i` on, in order in the output's from `j` on, where
// one may be rewritten with its text kept and one entry line may stand in
// between. Each mismatch tries both readings: a rewritten line may itself
// begin like the entry.
bool keepsLines(const std::vector<std::string_view>& in, const std::vector<std::string_view>& out, std::size_t i,
                std::size_t j, bool entrySeen, bool rewrittenSeen) {
    for (; i < in.size(); ++i, ++j) {
        if (j >= out.size()) return false;
        if (out[j] == in[i]) continue;
        return (!entrySeen && startsWith(out[j], kFalduneEntry) && keepsLines(in, out, i, j + 1, true, rewrittenSeen)) ||
               (!rewrittenSeen && startsWith(out[j], keptText(in[i])) &&
                keepsLines(in, out, i + 1, j + 1, entrySeen, true));
    }
    return true;
}

bool keepsEveryLine(std::string_view before, std::string_view after) {
    return keepsLines(linesOf(before), linesOf(after), 0, 0, false, false);
}

std::size_t entryLines(std::string_view text) {
    std::size_t count = 0;
    for (const std::string_view line : linesOf(text)) count += startsWith(line, kFalduneEntry);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const char systemList[] = "programs:\t\\\n\tmaze --root\t\\n\\\n\n";
    const ListEdit edit = addFalduneToPrograms(file, systemList);
    switch (edit.outcome) {
        case ListEditOutcome::Unparsable:
            if (edit.reason.empty() || edit.write) std::abort();
            return 0;
        case ListEditOutcome::AlreadyListed:
        case ListEditOutcome::ListedDisabled:
            // Written only to give XScreenSaver the list in LF.
            if (edit.write && (!edit.lineEndingsChanged || edit.text.find('\r') != std::string::npos)) std::abort();
            return 0;
        case ListEditOutcome::Added:
            break;
        default:
            std::abort();
    }
    if (!edit.write || edit.text.find("\r\n") != std::string::npos) std::abort();
    if (!keepsEveryLine(file, edit.text)) std::abort();
    if (entryLines(edit.text) != entryLines(file) + 1) std::abort();
    if (addFalduneToPrograms(edit.text, systemList).outcome != ListEditOutcome::AlreadyListed) std::abort();
    const std::vector<std::string> listed = programsAsXScreenSaverReads(edit.text).entries;
    if (listed.empty() || !entryRunsFaldune(listed.back())) std::abort();
    const ListEdit removed = removeFalduneFromPrograms(edit.text);
    // A CR LF file's old lines, joined again once in LF, can hold an entry that shares a
    // line with another: the removal may then refuse, but only with the file unchanged.
    if (removed.outcome == ListEditOutcome::Unparsable) {
        if (removed.reason.empty() || removed.write) std::abort();
        return 0;
    }
    if (removed.outcome != ListEditOutcome::Removed) std::abort();
    const std::vector<std::string> left = programsAsXScreenSaverReads(removed.text).entries;
    if (left != std::vector<std::string>(listed.begin(), listed.end() - 1)) std::abort();
    return 0;
}
