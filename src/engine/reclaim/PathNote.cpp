/*
 * Explains a path by the first rule in kRules whose test matches it: an exact name, a substring of
 * the lower-cased path, an extension, a disk-image extension, a folder in the home, or anything.
 * The matching rule, with the path's last component, becomes a PathNote. A home-folder match takes
 * its text from its kHomeFolders entry instead of the rule's.
 */
#include "engine/reclaim/PathNote.h"

#include <cstdlib>

#include "engine/common/FileType.h"
#include "engine/common/PathText.h"
#include "engine/reclaim/PathNoteRules.h"

namespace tolm::engine {
namespace {

using namespace pathnotes;

// Only ASCII capitals change; bytes of multi-byte UTF-8 characters pass through untouched.
std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Lower-cased text after the last "."; none when the dot is missing or first.
std::string extensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    // A leading dot marks a hidden name such as ".bashrc", so it has no extension. "a.TAR" gives
    // "tar", and "a." gives "".
    if (dot == std::string_view::npos || dot == 0) return {};
    return asciiLower(name.substr(dot + 1));
}

// Empty values are skipped, since an empty substring would be found in every path.
bool anyOf(const Rule& rule, auto&& holds) {
    for (std::string_view value : rule.values)
        if (!value.empty() && holds(value)) return true;
    return false;
}

PathNote noteFrom(const Rule& rule, std::string_view name, std::string_view text) {
    // The title falls back to the path's name, then to kNamelessTitle when that is empty too.
    std::string title(rule.title.empty() ? name : rule.title);
    if (title.empty()) title = kNamelessTitle;
    return PathNote{std::move(title), std::string(text), rule.safety, rule.regeneratesTag};
}

}  // namespace

// Uses the home folder that homeFolder() reports.
PathNote explain(std::string_view path) { return explain(path, homeFolder()); }

PathNote explain(std::string_view path, std::string_view home) {
    const std::string_view name = lastComponent(path);
    // Substring tests run on the whole lower-cased path, not just its name.
    const std::string lowered = asciiLower(path);
    const std::string extension = extensionOf(name);
    for (const Rule& rule : kRules) {
        switch (rule.test) {
            case Test::name:
                if (anyOf(rule, [&](std::string_view v) { return name == v; })) return noteFrom(rule, name, rule.text);
                break;
            case Test::lowered:
                if (anyOf(rule, [&](std::string_view v) { return lowered.find(v) != std::string::npos; }))
                    return noteFrom(rule, name, rule.text);
                break;
            case Test::extension:
                if (!extension.empty() && anyOf(rule, [&](std::string_view v) { return extension == v; }))
                    return noteFrom(rule, name, rule.text);
                break;
            case Test::diskImageExtension:
                if (isDiskImageExtension(extension)) return noteFrom(rule, name, rule.text);
                break;
            case Test::homeFolder:
                for (const HomeFolder& folder : kHomeFolders) {
                    // Only an exact match counts: home followed directly by the suffix, nothing
                    // deeper below it.
                    if (path.size() == home.size() + folder.suffix.size() && path.substr(0, home.size()) == home &&
                        path.substr(home.size()) == folder.suffix)
                        return noteFrom(rule, name, folder.text);
                }
                break;
            case Test::anything: return noteFrom(rule, name, rule.text);
        }
    }
    // Reached only when no rule matched: the last rule serves as the default.
    return noteFrom(kRules.back(), name, kRules.back().text);
}

}  // namespace tolm::engine
