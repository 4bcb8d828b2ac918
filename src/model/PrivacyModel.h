#pragma once
// State of the Privacy screen: the browser traces found, the ones ticked for
// clearing and the scan flags. Main thread only. The application model creates
// the one instance with everything empty; the screen adds the behaviour.

#include <QObject>
#include <QSet>
#include <QString>

#include <string>
#include <vector>

namespace tolm::model {

class PrivacyModel final : public QObject {
    Q_OBJECT
public:
    // One clearable trace: a browser's caches, history or cookies, or the
    // recent-items list. Identified by app followed directly by kind.
    struct Trace {
        QString app;                     // browser name, or "System"
        QString kind;                    // "Caches", "History", "Cookies", "Recent items"
        std::vector<std::string> paths;  // existing locations, raw bytes
        qint64 size = 0;                 // allocated bytes of those locations together
        QString id() const { return app + kind; }
    };

    explicit PrivacyModel(QObject* parent = nullptr);

    const std::vector<Trace>& traces() const { return m_traces; }
    void setTraces(std::vector<Trace> traces);  // notifies on every assignment
    const QSet<QString>& selected() const { return m_selected; }
    void setSelected(QSet<QString> selected);  // notifies when the set differs
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    bool hasScanned() const { return m_hasScanned; }
    void setHasScanned(bool hasScanned);

signals:
    void tracesChanged();
    void selectedChanged();
    void loadingChanged();
    void hasScannedChanged();

private:
    std::vector<Trace> m_traces;
    QSet<QString> m_selected;
    bool m_loading = false;
    bool m_hasScanned = false;
};

}  // namespace tolm::model
