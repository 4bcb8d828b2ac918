#pragma once
// The Lens list's rows: the current folder's listed children (any number),
// with the tick state read from the Lens view state. Main thread only.

#include <QAbstractListModel>

#include <vector>

#include "screens/survey/LensState.h"

namespace tolm::screens {

class LensListModel : public QAbstractListModel {
public:
    enum Role {
        nodeSizeRole = Qt::UserRole + 1,  // qint64 bytes
        hasChildrenRole,                  // bool: the folder opens (lensCanOpen)
        pathRole,                         // QString, for display
        busyRole,                         // bool: a removal takes it (LensState::isBusy)
        deletingRole,                     // bool: that removal deletes it for good
    };

    explicit LensListModel(const LensState& state, QObject* parent = nullptr);

    void setItems(std::vector<NodePtr> items);
    const std::vector<NodePtr>& items() const { return m_items; }
    NodePtr node(const QModelIndex& index) const;
    // The tick marks or busy marks may have changed; the rows stay.
    void ticksChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const LensState& m_state;
    std::vector<NodePtr> m_items;
};

// A raw-byte path or name as text for the user.
QString displayText(const std::string& raw);

}  // namespace tolm::screens
