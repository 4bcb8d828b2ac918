#include "screens/system/SystemTasks.h"

#include <QCoreApplication>
#include <QObject>

namespace tolm::screens {
namespace {

// Lives as a child of the application object, so its jobs are joined after
// every window is gone and before the application object is.
class TaskHolder final : public QObject {
public:
    explicit TaskHolder(QObject* parent) : QObject(parent), jobs(this) {}
    ~TaskHolder() override { jobs.joinAll(); }
    model::BackgroundJobs jobs;
};

}  // namespace

model::BackgroundJobs& systemTasks() {
    static TaskHolder* holder = nullptr;
    if (holder == nullptr) {
        holder = new TaskHolder(QCoreApplication::instance());
        QObject::connect(holder, &QObject::destroyed, [] { holder = nullptr; });
    }
    return holder->jobs;
}

}  // namespace tolm::screens
