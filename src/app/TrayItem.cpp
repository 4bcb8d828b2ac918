#include "app/TrayItem.h"

#include <QTimer>

#include "model/AppModel.h"
#include "model/QuickCleanup.h"
#include "ui/AppMark.h"
#include "ui/WindowTheme.h"

namespace tolm::app {

TrayItem::TrayItem(model::AppModel& app, TrayHandlers handlers, QObject* parent)
    : QObject(parent), m_app(app), m_handlers(std::move(handlers)) {
    // The application's mark, a coloured disc holding the drive symbol: it
    // stands out on a light panel and on a dark one alike, where a one-colour
    // glyph vanishes on one of them.
    m_icon.setIcon(ui::appIcon());
    m_icon.setToolTip(QStringLiteral("Tolm"));
    m_icon.setContextMenu(&m_menu);
    if (!m_handlers.notify) {
        m_handlers.notify = [this](const QString& title, const QString& text) { m_icon.showMessage(title, text); };
    }
    fillTrayMenu(m_menu, m_app, m_handlers);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayItem::activate);

    using model::AppModel;
    for (auto signal : {&AppModel::scanPhaseChanged, &AppModel::bytesScannedChanged, &AppModel::reclaimablesChanged,
                        &AppModel::volumeChanged}) {
        connect(&m_app, signal, this, &TrayItem::scheduleRebuild);
    }
    // The clean-up's figure comes from a look at the running programs in
    // the background, taken when the survey's items change and on every
    // opening; the entry follows once the look is in.
    connect(&m_app.quickCleanup(), &model::QuickCleanup::offerChanged, this, &TrayItem::scheduleRebuild);
    // Free space is read afresh on every opening while no volume is known.
    connect(&m_menu, &QMenu::aboutToShow, this, [this] {
        m_app.quickCleanup().refreshOffer();
        fillTrayMenu(m_menu, m_app, m_handlers);
    });
    m_icon.show();
}

void TrayItem::setTheme(const ui::TolmTheme& theme) { m_menu.setPalette(ui::qtPalette(theme)); }

void TrayItem::activate(QSystemTrayIcon::ActivationReason reason) {
    // A click on the icon itself (the menu has its own button and key).
    if (reason == QSystemTrayIcon::Trigger && m_handlers.bringToFront) m_handlers.bringToFront();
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
