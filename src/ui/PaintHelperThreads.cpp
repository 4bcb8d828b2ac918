#include "ui/PaintHelperThreads.h"

#include <QThreadPool>

namespace tolm::ui {

void keepOnePaintHelperThread() {
    // The application runs none of its own work on this pool: the engine and
    // the models have their own threads.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
}

}  // namespace tolm::ui
