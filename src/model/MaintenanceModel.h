#pragma once
// The two administrator actions offered by the Tune and Health screens:
// freeing the memory caches and flushing the DNS cache. One instance serves
// both screens, so each sees an action the other started.
//
// Thread: the main thread. Each command runs on a thread of its own and
// hands its result back in one queued call; destroying the model waits for
// the commands still running.
// Change notices: busy and lastOutput notify only when the value differs;
// finished() follows every command, memoryFreed() every freeing of memory.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/common/CancelFlag.h"
#include "model/BackgroundJobs.h"
#include "services/AdminCommands.h"

namespace tolm::model {

class MaintenanceModel final : public QObject {
    Q_OBJECT
public:
    struct Backend {
        // Runs one line as administrator; called off the main thread.
        services::AdminRun runAdmin;
        // Below which /run is looked at for a running DNS cache.
        std::string root = "/";
        // Raised when the model goes (a quit); runAdmin ends a prompt still
        // open or a command still running on it. Unset: none.
        std::shared_ptr<engine::CancelFlag> stop{};

        // pkexec, below "/", stopping on stop.
        static Backend system();
    };

    explicit MaintenanceModel(Backend backend, QObject* parent = nullptr);
    ~MaintenanceModel() override;

    // Whether a command runs; a second one may start meanwhile, and busy
    // stays on until every one has answered.
    bool busy() const { return m_running > 0; }
    // The last command's result text; none before the first.
    const std::optional<QString>& lastOutput() const { return m_lastOutput; }

    // What the caller of one command is handed its result text through, on
    // the main thread, before finished(); the caller guards its own lifetime.
    using Answer = std::function<void(const QString&)>;

    // Drops the memory caches as administrator and stores the result text,
    // then emits memoryFreed(). Returns at once.
    void freeUpRAM(Answer answer = {});
    // Flushes the DNS cache as administrator when one runs (no prompt
    // otherwise) and stores the result text. Returns at once.
    void flushDNS(Answer answer = {});

signals:
    void busyChanged();
    void lastOutputChanged();
    // A command answered; lastOutput() holds its text.
    void finished();
    // Memory was freed: figures that read it may read again.
    void memoryFreed();

private:
    friend struct MaintenanceModelTestAccess;

    // Tests swap the backend for the commands started from now on.
    void setBackend(Backend backend) { m_backend = std::move(backend); }

    void start(std::function<std::string()> work, bool freesMemory, Answer answer);

    Backend m_backend;
    int m_running = 0;
    std::optional<QString> m_lastOutput;
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
