/*
 * Keeps three faces in a stacked layout (hero, scanning face, and content at index 2) and shows
 * the one matching m_phase. The text setters pass straight through to the hero or the scanning
 * face. The hero's button is forwarded as scanRequested. The background and the palette's ink
 * follow the theme on show, reparenting and palette changes.
 */
#include "ui/widgets/ModuleScaffold.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QStackedLayout>

#include "ui/WindowTheme.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ModuleScanningFace.h"
#include "ui/widgets/Surfaces.h"

namespace tolm::ui {

ModuleScaffold::ModuleScaffold(model::Screen screen, QWidget* parent)
    : QWidget(parent),
      m_screen(screen),
      m_faces(new QStackedLayout(this)),
      m_hero(new ModuleHero(screen, {}, {}, {})),
      m_scanning(new ModuleScanningFace(screen, {}, {})),
      m_content(new QWidget) {
    m_faces->setContentsMargins(0, 0, 0, 0);
    m_faces->addWidget(m_hero);
    m_faces->addWidget(m_scanning);
    m_faces->addWidget(m_content);
    m_faces->setCurrentWidget(m_hero);
    // This is a signal-to-signal connection: each click on the hero's button emits scanRequested
    // directly.
    connect(m_hero->scanButton(), &QAbstractButton::clicked, this, &ModuleScaffold::scanRequested);
}

void ModuleScaffold::setPhase(ModulePhase phase) {
    m_phase = phase;
    switch (phase) {
        case ModulePhase::idle: m_faces->setCurrentWidget(m_hero); break;
        case ModulePhase::scanning: m_faces->setCurrentWidget(m_scanning); break;
        case ModulePhase::results: m_faces->setCurrentWidget(m_content); break;
    }
}

void ModuleScaffold::setTitle(const QString& title) { m_hero->setTitle(title); }
void ModuleScaffold::setSubtitle(const QString& subtitle) { m_hero->setSubtitle(subtitle); }
void ModuleScaffold::setScanLabel(const QString& label) { m_hero->setScanLabel(label); }
void ModuleScaffold::setScanningLabel(const QString& label) { m_scanning->setStatus(label); }
void ModuleScaffold::setScanDetail(const QString& detail) { m_scanning->setDetail(detail); }

void ModuleScaffold::setContent(QWidget* content) {
    QWidget* old = m_content;
    m_content = content != nullptr ? content : new QWidget;
    // The new widget is inserted at index 2, which pushes the old one to 3 before it is removed.
    // setPhase then reselects the right face, because removing the current widget can leave
    // another one current. A nullptr installs a fresh empty widget.
    m_faces->insertWidget(2, m_content);
    m_faces->removeWidget(old);
    old->deleteLater();
    setPhase(m_phase);
}

bool ModuleScaffold::event(QEvent* event) {
    // The base class handles the event first, so the new palette and parent are in place when
    // followInk reads them.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::ParentChange:
        case QEvent::PaletteChange: followInk(); break;
        default: break;
    }
    return handled;
}

void ModuleScaffold::followInk() {
    // Whatever the content draws without a colour of its own comes out in ink,
    // even when no window root has handed down a matching widget palette.
    const QColor ink = themeOf(this).ink;
    // The early return matters because setPalette sends a PaletteChange, which comes back into
    // followInk; matching roles end that loop.
    if (palette().color(QPalette::WindowText) == ink && palette().color(QPalette::Text) == ink) return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::ButtonText, ink);
    setPalette(p);
}

void ModuleScaffold::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter p(this);
    const QRectF area(rect());
    paintGround(p, area, t);

    QColor glowColor = tint(m_screen);
    // The glow is stronger on dark themes, at 18% alpha against 12%.
    glowColor.setAlphaF(t.isDark ? 0.18f : 0.12f);
    QColor clear = glowColor;
    clear.setAlphaF(0);
    // The gradient is centred on the top edge's midpoint and fades to clear 520 pixels out, so
    // only the upper part of a tall frame is tinted.
    QRadialGradient glow(QPointF(area.center().x(), area.top()), 520);
    glow.setColorAt(0, glowColor);
    glow.setColorAt(1, clear);
    p.fillRect(area, glow);
}

}  // namespace tolm::ui
