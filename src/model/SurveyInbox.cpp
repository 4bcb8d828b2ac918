#include "model/SurveyInbox.h"

#include <QMetaObject>

namespace tolm::model {

SurveyInbox::SurveyInbox(Deliver deliver, QObject* parent) : QObject(parent), m_deliver(std::move(deliver)) {}

void SurveyInbox::post(quint64 generation, engine::ScanUpdate&& update) {
    std::lock_guard lock(m_mutex);
    const bool wasEmpty = m_waiting.empty();
    m_waiting.emplace_back(generation, std::move(update));
    // By name, so that the queued call carries nothing of ours. Posted under
    // the lock, which takeAll takes before Qt frees the call: so the call's
    // making and its freeing are ordered where thread checkers can see it.
    if (wasEmpty) QMetaObject::invokeMethod(this, "takeAll", Qt::QueuedConnection);
}

void SurveyInbox::takeAll() {
    std::vector<std::pair<quint64, engine::ScanUpdate>> taken;
    {
        std::lock_guard lock(m_mutex);
        taken.swap(m_waiting);
    }
    for (auto& [generation, update] : taken) m_deliver(generation, std::move(update));
}

}  // namespace tolm::model
