/*
 * Builds the bar's row: the title label on the left, a stretch, then the developer switch on the
 * right. Only user clicks on the switch are forwarded as `developerToggled`. `setScreen` and
 * `setDeveloper` change what is shown without emitting anything.
 */
#include "app/TopBar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/ScreenText.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/ThemedLabel.h"
#include "ui/widgets/ToggleSwitch.h"

namespace tolm::app {

TopBar::TopBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("topBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 9, 16, 9);
    row->setSpacing(14);
    // Shows the survey screen's title until the first setScreen.
    m_title = new ui::ThemedLabel(screenTitle(model::Screen::survey), ui::uiFont(13, QFont::DemiBold),
                                  ui::ThemeRole::inkSoft, this);
    m_title->setObjectName(QStringLiteral("topBarTitle"));
    row->addWidget(m_title);
    // The stretch takes the spare width, pushing the switch to the right edge.
    row->addStretch(1);
    m_switch = new ui::ToggleSwitch(QStringLiteral("Developer view"), this);
    m_switch->setObjectName(QStringLiteral("developerSwitch"));
    m_switch->setToolTip(QStringLiteral("Show developer-focused junk and per-item controls in Reclaim"));
    row->addWidget(m_switch);
    // clicked() comes only from the user, never from setDeveloper().
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool checked) { emit developerToggled(checked); });
}

void TopBar::setScreen(model::Screen screen) { m_title->setText(screenTitle(screen)); }

// Only moves the switch; any click handling is left to the user.
void TopBar::setDeveloper(bool on) { m_switch->setChecked(on); }

QString TopBar::title() const { return m_title->text(); }

// A plain QWidget leaves its background unpainted, so the bar fills its whole rectangle with the
// theme's ground on each paint.
void TopBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::themeOf(this).ground);
}

}  // namespace tolm::app
