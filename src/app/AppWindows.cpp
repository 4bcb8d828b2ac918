/*
 * Keeps at most one About, Help and Settings window, held by QPointer in a three-slot array
 * indexed by Id. open reuses a live window or calls build. Windows delete themselves on close, so
 * the pointer turns null and the next open builds afresh. build makes a parentless window, inserts
 * the content, adds the close shortcuts, sizes and places it, then applies the stored theme.
 * setTheme restyles the live windows and stores the palette for ones built later.
 */
#include "app/AppWindows.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QVBoxLayout>

#include "app/HelpTopic.h"
#include "app/HelpView.h"
#include "app/WindowContents.h"
#include "ui/WindowTheme.h"

namespace tolm::app {
namespace {

// Uses the enumerator's value as the index: about 0, help 1, settings 2. This must stay within the
// array's three slots.
size_t slot(AppWindows::Id id) { return static_cast<size_t>(id); }

}  // namespace

QString windowTitle(AppWindows::Id id) {
    switch (id) {
        case AppWindows::Id::about: return QStringLiteral("About Tolm");
        case AppWindows::Id::help: return QStringLiteral("Tolm Help");
        case AppWindows::Id::settings: return QStringLiteral("Tolm Settings");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

AppWindows::AppWindows(model::AppModel& app, QObject* parent) : QObject(parent), m_app(app) {}

AppWindows::~AppWindows() {
    // The windows have no parent, so nothing else frees the open ones. Slots whose windows were
    // already closed hold null, and deleting null does nothing.
    for (QPointer<QWidget>& window : m_windows) delete window.data();
}

QWidget* AppWindows::window(Id id) const { return m_windows[slot(id)].data(); }

QWidget* AppWindows::open(Id id) {
    QWidget* window = m_windows[slot(id)].data();
    if (window == nullptr) {
        window = build(id);
        m_windows[slot(id)] = window;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QWidget* AppWindows::openHelp(model::Screen screen) {
    QWidget* window = open(Id::help);
    if (auto* help = window->findChild<HelpView*>()) {
        for (const HelpTopic& topic : HelpTopic::all()) {
            // setSelection is called for each topic whose screen matches, in HelpTopic::all's
            // order. With no match, or no HelpView found, the window opens unchanged.
            if (topic.screen == screen) help->setSelection(topic.id);
        }
    }
    return window;
}

void AppWindows::setTheme(const ui::TolmTheme& theme) {
    m_theme = theme;
    for (const QPointer<QWidget>& window : m_windows) {
        if (window) ui::applyTheme(window, theme);
    }
}

QWidget* AppWindows::build(Id id) {
    auto* window = new QWidget(nullptr, Qt::Window);
    // Closing deletes the window and its content, which nulls its slot.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(windowTitle(id));
    // For example "window_About Tolm".
    window->setObjectName(QStringLiteral("window_") + windowTitle(id));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* content = nullptr;
    switch (id) {
        case Id::about: content = makeAboutContent(m_app); break;
        case Id::help: content = makeHelpContent(); break;
        case Id::settings: content = makeSettingsContent(m_app); break;
    }
    // Content is null only when `id` matched no case.
    if (content != nullptr) layout->addWidget(content);

    // Escape and Ctrl+W close the window, as they close a desktop's dialogs
    // and secondary windows.
    auto* close = new QAction(window);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    // Unlike the menu commands, these fire only while this window is active.
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);

    switch (id) {
        case Id::about:
        case Id::settings: {
            if (id == Id::about) {
                // Exactly as large as the content.
                layout->setSizeConstraint(QLayout::SetFixedSize);
                // The window is sized before it is centred, so frameGeometry already has its final
                // size.
                window->adjustSize();
            } else {
                // A fixed frame; a form taller than it (many folders, a
                // note) scrolls inside it.
                window->setFixedSize(kSettingsSize);
            }
            // Centres the window on the primary screen's available area. With no primary screen,
            // the window manager places it.
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                QRect frame = window->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                window->move(frame.topLeft());
            }
            break;
        }
        case Id::help: {
            // Over the window the user asked from, not wherever the window
            // manager would put a new window.
            window->resize(760, 520);
            // With no main window set, or a hidden one, the window manager places Help.
            if (m_mainWindow && m_mainWindow->isVisible()) {
                QRect frame = window->frameGeometry();
                frame.moveCenter(m_mainWindow->frameGeometry().center());
                window->move(frame.topLeft());
            }
            break;
        }
    }
    // The theme is applied last, so every child built above takes it.
    ui::applyTheme(window, m_theme);
    return window;
}

}  // namespace tolm::app
