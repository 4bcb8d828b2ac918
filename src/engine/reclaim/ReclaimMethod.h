#pragma once
// How a reclaimable item is removed: by running its owner's tool, or by
// removing the folder itself (to the Trash or permanently, as the clean-up
// decides).

#include <string>
#include <utility>
#include <vector>

namespace tolm::engine {

struct ReclaimMethod {
    enum class Kind { command, trash };

    Kind kind = Kind::trash;
    std::string tool;               // absolute path of the executable (command only)
    std::vector<std::string> args;  // its arguments, in order (command only)

    static ReclaimMethod command(std::string toolPath, std::vector<std::string> arguments) {
        return ReclaimMethod{Kind::command, std::move(toolPath), std::move(arguments)};
    }
    static ReclaimMethod trash() { return ReclaimMethod{}; }

    bool isCommand() const { return kind == Kind::command; }

    // "Trash", or the tool followed by each argument, joined by single spaces.
    std::string label() const;

    friend bool operator==(const ReclaimMethod& a, const ReclaimMethod& b) {
        if (a.kind != b.kind) return false;
        return a.kind == Kind::trash || (a.tool == b.tool && a.args == b.args);
    }
};

}  // namespace tolm::engine
