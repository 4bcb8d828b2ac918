#pragma once
// Where the scan engine's threads leave their updates for the main thread.
// An update is appended under a standard mutex; the first one into an empty
// inbox asks the main thread, by a queued call that carries nothing, to take
// everything waiting, in order. So the updates themselves are handed over
// only through that mutex, which thread checkers see, and never inside
// Qt's event queue, whose locking they cannot see; a burst of updates also
// costs one event instead of one each.

#include <QObject>
#include <QtGlobal>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/survey/ScanUpdate.h"

namespace tolm::model {

class SurveyInbox : public QObject {
    Q_OBJECT
public:
    using Deliver = std::function<void(quint64 generation, engine::ScanUpdate&& update)>;

    // deliver is called on the inbox's thread, once per update, in order.
    explicit SurveyInbox(Deliver deliver, QObject* parent = nullptr);

    // Any thread.
    void post(quint64 generation, engine::ScanUpdate&& update);

private:
    Q_INVOKABLE void takeAll();

    Deliver m_deliver;
    std::mutex m_mutex;
    std::vector<std::pair<quint64, engine::ScanUpdate>> m_waiting;  // guarded by m_mutex
};

}  // namespace tolm::model
