#pragma once
// Looking a path up in a survey tree: the nameless root holds one child per
// scan root, named by the scan root's full path; below that, a node's name is
// one path component. Follows the path's components, never walks the tree.
//
// Thread: whichever thread owns the tree (the main thread once a survey
// finished).

#include <memory>
#include <string>
#include <vector>

#include "engine/survey/FSNode.h"

namespace tolm::model {

// Every node of root's tree whose path is path: one per scan root that holds
// it (scan roots may overlap), in scan-root order. Empty when the tree holds
// none, or without a tree.
std::vector<std::shared_ptr<engine::FSNode>> findNodesByPath(const std::shared_ptr<engine::FSNode>& root,
                                                             const std::string& path);

// The first of findNodesByPath; root itself for "". None when the tree does
// not hold the path.
std::shared_ptr<engine::FSNode> findNodeByPath(const std::shared_ptr<engine::FSNode>& root, const std::string& path);

// A file of `bytes` allocated bytes at filePath left the disk: the folder
// that held it counts one file and those bytes less in every scan root that
// holds it, and so does the size of that folder and of each folder above it.
// Does nothing when the tree does not hold the file's folder. Files are not
// nodes, so this is how a removed file leaves the tree.
void subtractFile(const std::shared_ptr<engine::FSNode>& root, const std::string& filePath, std::int64_t bytes);

}  // namespace tolm::model
