/*
 * Stores a TolmTheme on each themed window as a named child object, and finds it again by walking
 * from a widget's window up through the windows that parent it. applyTheme writes or updates that
 * object and pushes a matching QPalette to the window and its child windows; qtPalette maps the
 * theme's colours onto Qt's roles in all three groups.
 */
#include "ui/WindowTheme.h"

#include <QObject>
#include <QWidget>

namespace tolm::ui {
namespace {

// Held as a child object of the window so the palette dies with it and needs
// no registry keyed by pointers.
class ThemeHolder : public QObject {
public:
    ThemeHolder(QObject* parent, const TolmTheme& theme) : QObject(parent), m_theme(theme) {
        setObjectName(QStringLiteral("tolmThemeHolder"));
    }
    TolmTheme m_theme;
};

ThemeHolder* holderOf(const QWidget* window) {
    // Only direct children with this name are found, so a holder on a nested window does not
    // answer for its parent.
    return window->findChild<ThemeHolder*>(QStringLiteral("tolmThemeHolder"), Qt::FindDirectChildrenOnly);
}

}  // namespace

TolmTheme themeOf(const QWidget* widget) {
    // Each step jumps to the parent widget of the current window, so a dialog falls back to the
    // window it belongs to; the walk ends at a parentless window.
    for (const QWidget* w = widget; w != nullptr; w = w->window()->parentWidget()) {
        if (const ThemeHolder* holder = holderOf(w->window())) return holder->m_theme;
    }
    return TolmTheme::dark();
}

void applyTheme(QWidget* window, const TolmTheme& theme) {
    QWidget* root = window->window();
    // Applying again updates the existing holder, so a window never gets a second one.
    if (ThemeHolder* holder = holderOf(root)) {
        holder->m_theme = theme;
    } else {
        new ThemeHolder(root, theme);
    }
    const QPalette palette = qtPalette(theme);
    root->setPalette(palette);
    root->update();
    for (QWidget* child : root->findChildren<QWidget*>()) {
        // Palettes do not flow into child windows (dialogs) by themselves.
        if (child->isWindow()) child->setPalette(palette);
        child->update();
    }
}

QPalette qtPalette(const TolmTheme& t) {
    QPalette p;
    // An opaque line colour for Mid and Dark: the surface moved 12% toward the ink, unlike the
    // translucent hairline.
    const QColor opaqueLine = blended(t.surface, t.ink, 0.12);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        // Disabled text falls to the soft ink; every other role is the same in all three groups.
        const QColor text = disabled ? t.inkSoft : t.ink;
        p.setColor(group, QPalette::Window, t.ground);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, t.surface);
        p.setColor(group, QPalette::AlternateBase, t.surfaceHi);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, t.surfaceHi);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, t.alert);
        p.setColor(group, QPalette::PlaceholderText, t.inkSoft);
        p.setColor(group, QPalette::ToolTipBase, t.surfaceHi);
        p.setColor(group, QPalette::ToolTipText, t.ink);
        p.setColor(group, QPalette::Highlight, t.accent);
        p.setColor(group, QPalette::HighlightedText, amberButtonInk());
        p.setColor(group, QPalette::Link, t.accent);
        p.setColor(group, QPalette::LinkVisited, t.accent);
        p.setColor(group, QPalette::Light, t.surfaceHi);
        p.setColor(group, QPalette::Midlight, t.surfaceHi);
        p.setColor(group, QPalette::Mid, opaqueLine);
        p.setColor(group, QPalette::Dark, opaqueLine);
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    return p;
}

}  // namespace tolm::ui
