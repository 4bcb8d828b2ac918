/*
 * Holds the current folder's child nodes as a flat list and answers Qt roles from them. Selection,
 * busy and deletion state are not stored here; they are read from the referenced LensState on each
 * data() call. setItems resets the whole model, while ticksChanged only reports that the
 * state-derived roles of every row may differ. Only a reference to the LensState is kept, so it
 * must outlive the model.
 */
#include "screens/survey/LensListModel.h"

#include <QFile>

#include "screens/survey/FolderIcon.h"

namespace tolm::screens {

// QFile::decodeName turns the raw bytes into text using the local 8-bit file-name encoding.
QString displayText(const std::string& raw) { return QFile::decodeName(QByteArray::fromStdString(raw)); }

LensListModel::LensListModel(const LensState& state, QObject* parent) : QAbstractListModel(parent), m_state(state) {}

void LensListModel::setItems(std::vector<NodePtr> items) {
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

NodePtr LensListModel::node(const QModelIndex& index) const {
    // An invalid or out-of-range index gives a null node, and data() then returns an empty
    // variant.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return nullptr;
    return m_items[size_t(index.row())];
}

void LensListModel::ticksChanged() {
    // With no rows there is no range to report, so nothing is emitted.
    if (!m_items.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole, busyRole, deletingRole});
}

// A flat list: any valid parent has zero children.
int LensListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant LensListModel::data(const QModelIndex& index, int role) const {
    const NodePtr n = node(index);
    if (!n) return {};
    switch (role) {
        case Qt::DisplayRole: return displayText(n->name);
        // The icon is looked up by the decoded full path, so the home folder and the user folders
        // get their theme icons.
        case Qt::DecorationRole: return folderIcon(displayText(n->path()));
        case Qt::CheckStateRole: return m_state.isSelected(n->path()) ? Qt::Checked : Qt::Unchecked;
        case nodeSizeRole: return qint64(n->size);
        case hasChildrenRole: return lensCanOpen(n);
        case pathRole: return displayText(n->path());
        case busyRole: return m_state.isBusy(n->path());
        // True only for a permanent removal; a trip to the Trash or no removal gives false.
        case deletingRole: return m_state.removalOf(n->path()) == engine::RemovalMode::permanent;
        default: return {};
    }
}

}  // namespace tolm::screens
