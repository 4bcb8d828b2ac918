#pragma once
// One folder of a survey tree. The tree holds folders only: a folder's files
// are summed into its own figures and are never nodes.
//
// Ownership: a parent holds its children by shared ownership and each child
// holds its parent weakly, so a view may keep any node alive safely while the
// root is replaced or the subtree is cut out of the tree. Names and paths are
// raw bytes (a Linux name need not be UTF-8).
//
// Threads: during a survey a node is written by one worker at a time (the
// walker orders those writes); afterwards it belongs to its consumer. There is
// no lock.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/FileID.h"
#include "engine/common/ItemIdentity.h"
#include "engine/common/TimePoint.h"
#include "engine/reclaim/ReclaimCategory.h"
#include "engine/removal/ListedItem.h"

namespace tolm::engine {

struct FSNode {
    // The folder's name as listed by its parent; the scan root's full path
    // for a child of the root; "" for the root.
    std::string name;
    // Allocated bytes of the whole subtree once sizes are rolled up; 0 while
    // the walk runs.
    std::int64_t size = 0;
    // The folder as the walk opened it (a scan root's with links followed):
    // its device and inode, and its birth time and generation where the
    // file system gives them, its change time where it gives neither
    // (identity() puts them together). A removal acts only on this very
    // folder.
    //
    // The layout is packed on purpose: a survey holds one node per folder,
    // and a node with its shared-pointer block must stay inside a 160-byte
    // allocation (136 bytes here + 16). The 12-byte incarnation and the
    // 4-byte file count fill one 16-byte slot; kept as one ItemIdentity
    // (32 bytes with its padding) the node would take the next size up.
    FileID fileID;
    Incarnation incarnation;
    // Non-folder entries directly in this folder (every hard link counts).
    std::int32_t fileCount = 0;
    // Subfolders the walk entered, in listing order.
    std::vector<std::shared_ptr<FSNode>> children;
    // Absent for the root; never keeps the parent alive.
    std::weak_ptr<FSNode> parent;
    // Set by the classifier on a folder it matched; nullptr otherwise.
    const ReclaimCategory* reclaimCategory = nullptr;
    // The folder's modification time (the survey's start for the root).
    TimePoint lastModified{};
    // Allocated bytes of the non-folder entries directly in this folder, each
    // hard-linked file counted once per survey.
    std::int64_t ownFileBytes = 0;

    FSNode() = default;
    FSNode(const FSNode&) = delete;
    FSNode& operator=(const FSNode&) = delete;
    // Dismantles the subtree with an explicit stack: a deep tree must not
    // recurse once per level when it is dropped.
    ~FSNode();

    // The full path, built from the ancestors' names: "" for the root, the
    // scan root's path for its child, an absolute path below that.
    std::string path() const;

    ItemIdentity identity() const { return ItemIdentity{fileID, incarnation}; }
    void setIdentity(const ItemIdentity& identity) {
        fileID = identity.file;
        incarnation = identity.incarnation;
    }

    // What a removal is told: this folder as the survey listed it, never
    // through a link.
    ListedItem listed() const { return ListedItem{path(), identity(), true}; }

    // Makes a child named `childName`, links it to `parent` and appends it to
    // parent's children. Returns the child.
    static std::shared_ptr<FSNode> addChild(const std::shared_ptr<FSNode>& parent, std::string childName,
                                            TimePoint modified);
};

}  // namespace tolm::engine
