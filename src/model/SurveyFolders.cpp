/*
 * Reduces a survey tree to what a history record keeps: the full paths of the scan roots under the
 * tree's root, and a table of the largest folders below them. folderSizes walks every node and
 * keeps those at or above the size floor. It then orders them by size and cuts the list at the
 * count before keying it by path.
 */
#include "model/SurveyFolders.h"

#include <algorithm>
#include <vector>

namespace tolm::model {

QStringList scanRootsOf(const engine::FSNode& tree) {
    QStringList roots;
    roots.reserve(static_cast<qsizetype>(tree.children.size()));
    for (const auto& child : tree.children) roots.append(QString::fromStdString(child->path()));
    return roots;
}

QMap<QString, qint64> folderSizes(const engine::FSNode& tree, qint64 minSize, int maxCount) {
    struct Entry {
        const engine::FSNode* node;
        qint64 size;
    };
    std::vector<Entry> listed;
    // Pre-order with an explicit stack: the tree can be as deep as the disk.
    std::vector<const engine::FSNode*> pending;
    for (auto it = tree.children.rbegin(); it != tree.children.rend(); ++it) pending.push_back(it->get());
    while (!pending.empty()) {
        const engine::FSNode* node = pending.back();
        pending.pop_back();
        // The tree's root is never pushed, so it is never listed.
        if (node->size >= minSize) listed.push_back({node, node->size});
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) pending.push_back(it->get());
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Entry& a, const Entry& b) { return a.size > b.size; });
    // A negative maxCount counts as zero and yields an empty table.
    if (listed.size() > static_cast<size_t>(std::max(maxCount, 0)))
        listed.resize(static_cast<size_t>(std::max(maxCount, 0)));
    QMap<QString, qint64> table;
    for (const Entry& entry : listed) {
        // A folder surveyed twice (one scan root inside another) keeps its
        // first, larger listing.
        const QString key = QString::fromStdString(entry.node->path());
        if (!table.contains(key)) table.insert(key, entry.size);
    }
    return table;
}

}  // namespace tolm::model
