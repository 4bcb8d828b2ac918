#include "app/RootView.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/FirstFrame.h"
#include "app/LaunchCheck.h"
#include "app/ScreenViews.h"
#include "app/Sidebar.h"
#include "app/TopBar.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/ToQString.h"
#include "ui/SystemColorScheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Divider.h"

namespace tolm::app {

using model::AppModel;
using model::Screen;

RootView::RootView(AppModel& app, ui::SystemColorScheme& systemScheme, QWidget* parent)
    : QWidget(parent), m_app(app), m_systemScheme(systemScheme), m_launchCheck(launchCheck) {
    setObjectName(QStringLiteral("rootView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new Sidebar(this);
    row->addWidget(m_sidebar);
    row->addWidget(new ui::Divider(Qt::Vertical, 0, this));

    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("detailColumn"));
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new TopBar(detail);
    column->addWidget(m_topBar);
    column->addWidget(new ui::Divider(Qt::Horizontal, 0, detail));
    m_contentHost = new QWidget(detail);
    m_contentHost->setObjectName(QStringLiteral("detailContent"));
    auto* host = new QVBoxLayout(m_contentHost);
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    column->addWidget(m_contentHost, 1);
    row->addWidget(detail, 1);

    m_shown = m_app.selection();
    m_sidebar->setSelection(m_shown);
    m_topBar->setDeveloper(m_app.settings().audience() == model::AppSettings::Audience::developer);
    showScreen(m_shown);

    connect(m_sidebar, &Sidebar::screenChosen, this, [this](Screen screen) {
        if (m_app.selection() != screen) m_app.setSelection(screen);
    });
    connect(m_topBar, &TopBar::developerToggled, this, [this](bool on) {
        m_app.settings().setAudience(on ? model::AppSettings::Audience::developer
                                        : model::AppSettings::Audience::normal);
    });
    connect(&m_app, &AppModel::selectionChanged, this, &RootView::selectionChanged);
    connect(&m_app.settings(), &model::AppSettings::audienceChanged, this,
            [this] { m_topBar->setDeveloper(m_app.settings().audience() == model::AppSettings::Audience::developer); });
    connect(&m_app.settings(), &model::AppSettings::appearanceChanged, this, &RootView::applyWindowTheme);
    connect(&m_systemScheme, &ui::SystemColorScheme::changed, this, &RootView::applyWindowTheme);
}

std::optional<ui::TolmTheme::Scheme> RootView::preferredScheme() const {
    switch (m_app.settings().appearance()) {
        case model::AppSettings::Appearance::system: return std::nullopt;
        case model::AppSettings::Appearance::light: return ui::TolmTheme::Scheme::light;
        case model::AppSettings::Appearance::dark: return ui::TolmTheme::Scheme::dark;
    }
    return std::nullopt;
}

ui::TolmTheme RootView::theme() const { return ui::TolmTheme(preferredScheme().value_or(m_systemScheme.scheme())); }

bool RootView::collapsed() const { return m_sidebar->collapsed(); }

void RootView::setCollapsed(bool collapsed, bool animated) { m_sidebar->setCollapsed(collapsed, animated); }

std::optional<Screen> RootView::hoveredScreen() const { return m_sidebar->hoveredScreen(); }

void RootView::setLaunchCheck(std::function<void(RootView&)> check) { m_launchCheck = std::move(check); }

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyWindowTheme();
    // A spontaneous show is the window system restoring a minimised window,
    // not the window opening.
    if (event->spontaneous() || !m_launchCheck) return;
    // Run once the window's first frame is out: the check may build a sheet,
    // which is not part of that frame and would otherwise keep the window
    // from reaching the screen until it is built. Any sheet it opens finds
    // its window already on screen.
    afterFirstFrame(this, [this] {
        if (m_launchCheck && isVisible()) m_launchCheck(*this);
    });
}

void RootView::selectionChanged() {
    const Screen screen = m_app.selection();
    if (screen == m_shown) return;
    m_shown = screen;
    m_sidebar->setSelection(screen);
    // Screens that need the width get the narrow sidebar; a hand-widened
    // sidebar narrows again on the next change.
    setCollapsed(model::screenRow(screen).narrowsSidebar);
    showScreen(screen);
}

void RootView::showScreen(Screen screen) {
    m_topBar->setScreen(screen);
    if (m_content != nullptr) {
        // The old view may be the one whose click led here: let its handler
        // return before it goes.
        m_content->hide();
        m_contentHost->layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = makeScreenView(screen, m_app);
    // Names the screen whatever view stands for it (tests read it).
    const std::string_view id = model::rawValue(screen);
    m_content->setProperty("screen", model::toQString(id));
    m_content->setParent(m_contentHost);
    m_contentHost->layout()->addWidget(m_content);
    m_content->show();
}

void RootView::applyWindowTheme() { ui::applyTheme(this, theme()); }

}  // namespace tolm::app
