#pragma once
// State and behaviour of the Tune screen: the latest memory reading, the
// programs that start at log-in or with the system, the search text and
// selection among them, the result line of the administrator actions and
// the line saying which entries could not be removed. The administrator
// actions the screen offers are the shared maintenance model's: their result
// text comes into lastOutput, and the memory is read again once memory was
// freed. One instance is kept for the whole run (ModuleModels).
//
// Thread: the main thread; listing the folders runs on it too (a few small
// files). Moving entries to the Trash goes through the backend's
// BackgroundTrash: the checks and the moves run off the main thread, and the
// entries are removing meanwhile, as the register of removals under way says
// (which also knows the removals of every other screen).
// Change notices: search, lastOutput, removalMessage, hasScanned and
// selected notify only when the value differs; memory and agents on every
// assignment; removing whenever the register changes.

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/removal/ListedItem.h"
#include "model/Removal.h"
#include "model/TuneAgents.h"
#include "services/MemoryStats.h"

namespace tolm::model {

class MaintenanceModel;
class RemovalRegister;

class TuneModel final : public QObject {
    Q_OBJECT
public:
    // One program that starts at log-in or with the system, identified by
    // the path of its file.
    struct Agent {
        QString label;                       // Name= of the entry, else the file name without its suffix
        std::string path;                    // full path of the file, raw bytes
        std::optional<std::string> program;  // what it starts, when that exists; raw bytes
        bool removable = false;              // the user's own entries only
        bool overridesSystem = false;        // a user entry that switches a system entry off
        engine::ItemIdentity identity{};     // the file itself when it was listed (a link's own)

        QString pathText() const { return QString::fromStdString(path); }
        engine::ListedItem listed() const { return {path, identity}; }
    };

    // Where the model reads and writes; tests hand in fixtures and fakes.
    struct Backend {
        std::function<services::MemoryStats()> readMemory;
        // The folders listed, in this order.
        std::vector<AgentFolder> folders;
        // The PATH value bare program names are looked up in.
        std::string searchPath;
        // The user's folders the listing is taken under, with their
        // identities now (the user's own autostart folders are added to
        // them); read just before the folders are listed.
        std::function<std::vector<engine::Anchor>()> anchors;
        // Moves listed entries to the Trash through the application's one
        // removal path; called on the main thread, returns at once.
        BackgroundTrash trash;
        // What every removal under way holds (the application's register).
        // None: nothing is busy.
        const RemovalRegister* removals = nullptr;

        // This machine: /proc/meminfo, this user's folders under home, and
        // PATH. trash is left for the owner to connect.
        static Backend system(const std::string& home);
    };

    // maintenance must outlive the model.
    TuneModel(Backend backend, MaintenanceModel& maintenance, QObject* parent = nullptr);

    MaintenanceModel& maintenance() const { return m_maintenance; }

    const Backend& backend() const { return m_backend; }

    const services::MemoryStats& memory() const { return m_memory; }
    const std::vector<Agent>& agents() const { return m_agents; }
    // Paths (as text) of the agents ticked for removal.
    const QSet<QString>& selected() const { return m_selected; }
    void setSelected(QSet<QString> selected);
    const QString& search() const { return m_search; }
    void setSearch(QString search);
    // The result line: the last maintenance command's text. A removal of
    // entries never touches it.
    const std::optional<QString>& lastOutput() const { return m_lastOutput; }
    // Why entries of the last removal stayed, one line each; empty when
    // everything moved (or nothing was removed yet).
    const QString& removalMessage() const { return m_removalMessage; }
    bool hasScanned() const { return m_hasScanned; }
    // Paths (as text) of the listed agents a removal under way holds, this
    // screen's or another's: they stay listed, busy, until its outcome is in.
    QSet<QString> removing() const;
    bool isRemoving(const std::string& path) const { return removalOf(path).has_value(); }
    // How the entry at path goes while it is busy: to the Trash, or for good
    // when another screen's removal deletes it; none when it is not busy.
    std::optional<RemovalMode> removalOf(const std::string& path) const;
    // The folders the list was taken under, as they were then.
    const std::vector<engine::Anchor>& anchors() const { return m_anchors; }

    // The agents whose label, or else whose path, holds the search text
    // (letter case ignored, the text not trimmed); every agent without one.
    std::vector<Agent> filtered() const;
    // Removable agents whose path is selected and that are not removing,
    // whatever the search shows.
    int selectedRemovableCount() const;
    // Reads a fresh memory figure (no listing).
    void refreshMemory();
    // Marks the model scanned, reads the memory and, while no agent is
    // listed, lists the folders sorted by label.
    void refresh();
    // Starts moving the selected removable agents that are not removing yet
    // to the Trash, each as it was listed, and clears the selection; returns
    // at once. Once their outcomes are in, an agent leaves the list only when
    // its file moved, and removalMessage says which did not and why (emptied
    // when all moved).
    void removeSelected();

signals:
    void memoryChanged();
    void agentsChanged();
    void selectedChanged();
    void searchChanged();
    void lastOutputChanged();
    void removalMessageChanged();
    void hasScannedChanged();
    void removingChanged();

private:
    friend struct TuneModelTestAccess;

    // Tests swap the backend for what starts from now on.
    void setBackend(Backend backend);
    // Written by the model itself; tests write through the friend above.
    void setMemory(services::MemoryStats memory);
    void setAgents(std::vector<Agent> agents);
    void setLastOutput(std::optional<QString> lastOutput);
    void setRemovalMessage(QString message);
    void setHasScanned(bool hasScanned);

    void removalDone(const std::vector<std::string>& paths, const std::vector<QString>& labels,
                     const std::vector<engine::RemovalOutcome>& outcomes);

    Backend m_backend;
    MaintenanceModel& m_maintenance;
    services::MemoryStats m_memory;
    std::vector<Agent> m_agents;
    QSet<QString> m_selected;
    QString m_search;
    std::optional<QString> m_lastOutput;
    QString m_removalMessage;
    bool m_hasScanned = false;
    std::vector<engine::Anchor> m_anchors;
};

// Sorts by label, letter case ignored, by the locale's rules; equal labels
// keep their order.
void sortAgentsByLabel(std::vector<TuneModel::Agent>& agents);

}  // namespace tolm::model
