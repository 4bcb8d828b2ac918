#include "app/TrayItem.h"

#include <QTimer>

#include "model/AppModel.h"
#include "ui/Symbols.h"

namespace tolm::app {

TrayItem::TrayItem(model::AppModel& app, TrayHandlers handlers, QObject* parent)
    : QObject(parent), m_app(app), m_handlers(std::move(handlers)) {
    QIcon icon;
    for (const int side : {16, 22, 32, 48}) {
        icon.addPixmap(ui::Symbols::pixmap("internaldrive", QColor(0xF6, 0xF4, 0xEE), side));
    }
    m_icon.setIcon(icon);
    m_icon.setToolTip(QStringLiteral("Tolm"));
    m_icon.setContextMenu(&m_menu);
    fillTrayMenu(m_menu, m_app, m_handlers);

    using model::AppModel;
    for (auto signal : {&AppModel::scanPhaseChanged, &AppModel::bytesScannedChanged,
                        &AppModel::reclaimablesChanged, &AppModel::volumeChanged}) {
        connect(&m_app, signal, this, &TrayItem::scheduleRebuild);
    }
    // Free space is read afresh on every opening while no volume is known.
    connect(&m_menu, &QMenu::aboutToShow, this, [this] { fillTrayMenu(m_menu, m_app, m_handlers); });
    m_icon.show();
}

void TrayItem::scheduleRebuild() {
    // Updates arrive in bursts during a survey: rebuild once per burst.
    if (m_rebuildPending) return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        fillTrayMenu(m_menu, m_app, m_handlers);
    });
}

}  // namespace tolm::app
