#include "engine/survey/FSNode.h"

#include <utility>

#include "engine/common/PathText.h"

namespace tolm::engine {

FSNode::~FSNode() {
    std::vector<std::shared_ptr<FSNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::shared_ptr<FSNode> node = std::move(pending.back());
        pending.pop_back();
        // Only a node nobody else holds is taken apart; one kept by a view
        // keeps its subtree.
        if (node.use_count() == 1) {
            for (auto& child : node->children) pending.push_back(std::move(child));
            node->children.clear();
        }
    }
}

std::string FSNode::path() const {
    // Iterative: survey trees can be as deep as the file system.
    std::vector<const FSNode*> chain;
    std::vector<std::shared_ptr<const FSNode>> held;  // keeps each ancestor alive while read
    chain.push_back(this);
    for (auto up = parent.lock(); up; up = up->parent.lock()) {
        chain.push_back(up.get());
        held.push_back(up);
    }
    std::string result;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (result.empty()) {
            result = (*it)->name;
        } else {
            appendPathComponent(result, (*it)->name);
        }
    }
    return result;
}

std::shared_ptr<FSNode> FSNode::addChild(const std::shared_ptr<FSNode>& parent, std::string childName,
                                         TimePoint modified) {
    auto child = std::make_shared<FSNode>();
    child->name = std::move(childName);
    child->lastModified = modified;
    child->parent = parent;
    parent->children.push_back(child);
    return child;
}

}  // namespace tolm::engine
