#include "ui/Underlay.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace tolm::ui {

// One per page: paints every underlay of the page after the page's own
// painting, before the page's children.
class UnderlayPainter : public QObject {
public:
    static UnderlayPainter* of(QWidget* page) {
        for (QObject* child : page->children()) {
            if (auto* painter = dynamic_cast<UnderlayPainter*>(child)) return painter;
        }
        return new UnderlayPainter(page);
    }

    void add(Underlay* underlay) {
        if (!m_underlays.contains(underlay)) m_underlays.append(underlay);
    }
    void remove(Underlay* underlay) { m_underlays.removeAll(underlay); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_underlays.isEmpty()) return false;
        auto* page = static_cast<QWidget*>(watched);
        // The page's own painting first (a direct call passes no filter),
        // then the drawings; Qt paints the page's children afterwards.
        static_cast<QObject*>(page)->event(event);
        QPainter painter(page);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Underlay* underlay : std::as_const(m_underlays)) underlay->paintOn(painter);
        return true;
    }

private:
    explicit UnderlayPainter(QWidget* page) : QObject(page) { page->installEventFilter(this); }

    QVector<Underlay*> m_underlays;
};

namespace {

// The content of the nearest scroll area holding `owner`, else its window.
QWidget* pageOf(const QWidget* owner) {
    for (QWidget* w = owner->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (QWidget* holder = w->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(holder->parentWidget());
            if (area != nullptr && area->viewport() == holder) return w;
        }
        if (w->isWindow()) return w;
    }
    return nullptr;
}

}  // namespace

Underlay::Underlay(QWidget* owner, QMargins reach, Paint paint)
    : QObject(owner), m_owner(owner), m_reach(reach), m_paint(std::move(paint)) {
    attach();
}

Underlay::~Underlay() {
    if (m_painter) static_cast<UnderlayPainter*>(m_painter.data())->remove(this);
    // The page may itself be on its way out: repaint it later, if it is still there.
    if (m_page && !m_lastArea.isEmpty()) {
        QMetaObject::invokeMethod(
            m_page.data(),
            [page = m_page, area = m_lastArea] {
                if (page) page->update(area);
            },
            Qt::QueuedConnection);
    }
}

void Underlay::update() {
    follow();
    if (m_page && !m_lastArea.isEmpty()) m_page->update(m_lastArea);
}

QRect Underlay::area() const {
    if (!m_page || !m_owner->isVisibleTo(m_page)) return {};
    return QRect(m_owner->mapTo(m_page.data(), QPoint(0, 0)), m_owner->size()).marginsAdded(m_reach);
}

bool Underlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            detach();
            attach();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent: follow(); break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

void Underlay::attach() {
    m_page = pageOf(m_owner);
    m_chain.clear();
    // The page too: a widget not yet placed anywhere is a window of its own,
    // and the page until it is placed.
    for (QWidget* w = m_owner; w != nullptr; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_chain.append(w);
        if (w == m_page) break;
    }
    if (m_page) {
        UnderlayPainter* painter = UnderlayPainter::of(m_page);
        painter->add(this);
        m_painter = painter;
    }
    follow();
}

void Underlay::detach() {
    for (const QPointer<QWidget>& w : std::as_const(m_chain)) {
        if (w) w->removeEventFilter(this);
    }
    m_chain.clear();
    if (m_painter) static_cast<UnderlayPainter*>(m_painter.data())->remove(this);
    if (m_page) m_page->update(m_lastArea);
    m_painter = nullptr;
    m_page = nullptr;
    m_lastArea = {};
}

void Underlay::follow() {
    const QRect now = area();
    if (now == m_lastArea) return;
    if (m_page) {
        m_page->update(m_lastArea);
        m_page->update(now);
    }
    m_lastArea = now;
}

void Underlay::paintOn(QPainter& painter) const {
    if (!m_page || !m_owner->isVisibleTo(m_page)) return;
    painter.save();
    m_paint(painter, QRectF(QRect(m_owner->mapTo(m_page.data(), QPoint(0, 0)), m_owner->size())));
    painter.restore();
}

}  // namespace tolm::ui
