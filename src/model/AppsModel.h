#pragma once
// State of the Apps screen: the installed applications found with their
// footprints, the list order and the scan flags. Main thread only. The
// application model creates the one instance, empty and sorted by footprint;
// the screen adds the behaviour.

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tolm::model {

class AppsModel final : public QObject {
    Q_OBJECT
public:
    enum class Sort { footprint, bundle };

    // One installed application, identified by the path of its bundle folder.
    struct AppEntry {
        std::string path;                 // the bundle folder, raw bytes
        QString name;                     // folder name without its ".app"
        qint64 size = 0;                  // allocated bytes of the bundle folder
        std::optional<QString> bundleID;  // none when the bundle declares none
        qint64 dataTotal = 0;             // data footprint; 0 until measured
    };

    explicit AppsModel(QObject* parent = nullptr);

    Sort sort() const { return m_sort; }
    void setSort(Sort sort);  // notifies when the case differs
    const std::vector<AppEntry>& apps() const { return m_apps; }
    void setApps(std::vector<AppEntry> apps);  // notifies on every assignment
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    bool hasScanned() const { return m_hasScanned; }
    void setHasScanned(bool hasScanned);

signals:
    void sortChanged();
    void appsChanged();
    void loadingChanged();
    void hasScannedChanged();

private:
    Sort m_sort = Sort::footprint;
    std::vector<AppEntry> m_apps;
    bool m_loading = false;
    bool m_hasScanned = false;
};

// "Total footprint" and "App size": the labels of the two orders.
QString rawValue(AppsModel::Sort sort);
// The order whose label equals text exactly; none for anything else.
std::optional<AppsModel::Sort> appsSortFromRawValue(const QString& text);

}  // namespace tolm::model
