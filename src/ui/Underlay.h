#pragma once
// What a widget draws past its own rectangle (a glow, a drop shadow), drawn
// under it on the page that holds it, so that a layout gives the widget only
// the room its body takes: its neighbours keep their places and their clicks.
//
// The page is the content of the nearest scroll area holding the widget, or
// else the widget's window. The drawing comes after the page's own painting
// and before any of the page's children, so it lies under the widget, its
// ancestors and its neighbours alike. It follows the widget wherever layouts
// and reparenting move it, and is not drawn while the widget is hidden.
// Main thread only.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVector>

#include <functional>

class QPainter;
class QWidget;

namespace tolm::ui {

class Underlay : public QObject {
    Q_OBJECT
public:
    // `paint` draws in the page's coordinates around `body`, the widget's
    // rectangle there, reaching no further than `reach` past it.
    using Paint = std::function<void(QPainter& painter, const QRectF& body)>;

    // Owned by `owner`, whose drawing it is.
    Underlay(QWidget* owner, QMargins reach, Paint paint);
    ~Underlay() override;

    // Repaints the drawing after a change of its look.
    void update();
    // The page drawn on (none while the widget has no parent) and the
    // drawing's area there (empty while the widget is hidden).
    QWidget* page() const { return m_page; }
    QRect area() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class UnderlayPainter;
    void attach();
    void detach();
    void follow();
    void paintOn(QPainter& painter) const;

    QWidget* m_owner;
    QMargins m_reach;
    Paint m_paint;
    QPointer<QWidget> m_page;
    QPointer<QObject> m_painter;  // the page's UnderlayPainter
    // The widget and its ancestors up to the page: a move of any of them
    // moves the drawing, a new parent for any of them may change the page.
    QVector<QPointer<QWidget>> m_chain;
    QRect m_lastArea;
};

}  // namespace tolm::ui
