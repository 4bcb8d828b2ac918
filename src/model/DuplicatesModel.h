#pragma once
// State of the Duplicates screen: the sets of byte-identical files found and
// the scan flags. Main thread only. The application model creates the one
// instance, empty; the screen adds the behaviour.

#include <QObject>
#include <QString>

#include <string>
#include <vector>

namespace tolm::model {

// One set of byte-identical files, identified by its hash.
struct DuplicateGroup {
    QString hash;                    // 64 lowercase hex digits of SHA-256, "-", the size
    qint64 size = 0;                 // logical bytes of one copy
    std::vector<std::string> paths;  // at least two, walk order; the first is kept
};

class DuplicatesModel final : public QObject {
    Q_OBJECT
public:
    explicit DuplicatesModel(QObject* parent = nullptr);

    const std::vector<DuplicateGroup>& groups() const { return m_groups; }
    void setGroups(std::vector<DuplicateGroup> groups);  // notifies on every assignment
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    bool hasScanned() const { return m_hasScanned; }
    void setHasScanned(bool hasScanned);

signals:
    void groupsChanged();
    void loadingChanged();
    void hasScannedChanged();

private:
    std::vector<DuplicateGroup> m_groups;
    bool m_loading = false;
    bool m_hasScanned = false;
};

}  // namespace tolm::model
