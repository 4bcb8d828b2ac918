/*
 * Renders a removal method as one line of text for display.
 */
#include "engine/reclaim/ReclaimMethod.h"

namespace tolm::engine {

std::string ReclaimMethod::label() const {
    if (kind == Kind::trash) return "Trash";
    std::string text = tool;
    // Example: tool "/usr/bin/env" with args npm, cache gives "/usr/bin/env npm cache".
    for (const std::string& arg : args) {
        text += ' ';
        text += arg;
    }
    return text;
}

}  // namespace tolm::engine
