#pragma once
// What a survey's history record keeps of its tree: the largest folders and
// the scan folders walked. Any thread that owns the tree.

#include <QMap>
#include <QString>
#include <QStringList>

#include "engine/survey/FSNode.h"

namespace tolm::model {

// The folders of tree (its root excluded) of at least minSize bytes, largest
// first (equal sizes in walk order), at most maxCount, keyed by full path.
QMap<QString, qint64> folderSizes(const engine::FSNode& tree, qint64 minSize, int maxCount);
// The scan folders a survey tree holds: its root's children, by full path.
QStringList scanRootsOf(const engine::FSNode& tree);
// What a history record keeps of the folders: those of 20 MB or more, at most 400.
inline constexpr qint64 kHistoryFolderMinSize = 20'000'000;
inline constexpr int kHistoryFolderCount = 400;

}  // namespace tolm::model
