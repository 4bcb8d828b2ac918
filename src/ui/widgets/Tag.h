#pragma once
// A short word on a tinted wash: the word in one colour on a capsule filled
// with a colour at a low opacity ("keep", "dup", a safety grade, a snapshot's
// kind). Tag::paint draws one into a rectangle for list rows that paint their
// own; the Tag widget shows one whose colours follow the window's palette,
// read at paint time. Main thread only.

#include <QColor>
#include <QFont>
#include <QSize>
#include <QWidget>

#include <optional>

#include "ui/Contrast.h"
#include "ui/widgets/ThemedLabel.h"

class QPainter;

namespace tolm::ui {

struct TagLook {
    QFont font;
    QColor ink;   // the word
    QColor wash;  // the capsule, drawn at washOpacity
    double washOpacity = 0.22;
    // What the tag lies on, when the word must read there: its colour is then
    // deepened (lifted, when dark), keeping its hue, until its pixels reach
    // `contrast` on the wash over this ground (a small word's colour aims
    // higher: see paintedContrast).
    std::optional<QColor> ground;
    double contrast = kTextContrast;
};

class Tag : public QWidget {
public:
    // The word in `ink`'s colour on `wash`'s colour at `washOpacity`.
    Tag(const QString& text, const QFont& font, ThemeRole ink, ThemeRole wash, double washOpacity, QSize padding,
        QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The size of a tag of `text` in `font` with `padding` (whole pixels: the
    // text's advance is rounded as QFontMetrics rounds it).
    static QSize sizeFor(const QString& text, const QFont& font, QSize padding);
    // The word's colour of `look`: its ink, made readable over its ground
    // when it has one.
    static QColor inkOf(const TagLook& look);
    // Paints the tag filling `box`, the word centred in it.
    static void paint(QPainter& painter, const QRectF& box, const QString& text, const TagLook& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    ThemeRole m_ink;
    ThemeRole m_wash;
    double m_washOpacity;
    QSize m_padding;
};

}  // namespace tolm::ui
