/*
 * Builds a screen's header row: a tinted symbol tile, a title over a subtitle, a stretch, then an
 * optional trailing widget at the far right. The constructor lays all of this out once. setTitle
 * and setSubtitle only change label text, and setTrailing swaps the trailing widget in place.
 * Because the stretch sits before the trailing slot, that widget always stays pushed to the row's
 * end.
 */
#include "ui/ModuleHeader.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/ThemedLabel.h"
#include "ui/TolmTheme.h"

namespace tolm::ui {
namespace {

// A fixed 38 by 38 tile: the screen's tint at 16% alpha as a smoothed square of corner radius 10,
// with the screen's symbol drawn over it in full tint at size 17.
class SymbolTile : public QWidget {
public:
    explicit SymbolTile(model::Screen screen) : m_screen(screen) { setFixedSize(38, 38); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = tint(m_screen);
        fill.setAlphaF(0.16f);
        p.fillPath(continuousRect(QRectF(rect()), 10), fill);
        Symbols::draw(p, QRectF(rect()), model::symbol(m_screen), tint(m_screen), 17);
    }

private:
    model::Screen m_screen;
};

}  // namespace

ModuleHeader::ModuleHeader(model::Screen screen, const QString& title, const QString& subtitle,
                           QWidget* trailing, QWidget* parent)
    : QWidget(parent),
      m_row(new QHBoxLayout(this)),
      m_title(new ThemedLabel(title, uiFont(18, QFont::DemiBold), ThemeRole::ink)),
      m_subtitle(new ThemedLabel(subtitle, uiFont(11), ThemeRole::inkSoft)) {
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    m_row->addWidget(new SymbolTile(screen), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    text->setContentsMargins(0, 0, 0, 0);
    text->addWidget(m_title);
    text->addWidget(m_subtitle);
    m_row->addLayout(text);
    m_row->addStretch(1);
    setTrailing(trailing);
}

void ModuleHeader::setTitle(const QString& title) { m_title->setText(title); }

void ModuleHeader::setSubtitle(const QString& subtitle) { m_subtitle->setText(subtitle); }

void ModuleHeader::setTrailing(QWidget* trailing) {
    // The old widget leaves the layout now but is deleted later, so an event it is handling can
    // finish; passing nullptr only removes it.
    if (m_trailing != nullptr) {
        m_row->removeWidget(m_trailing);
        m_trailing->deleteLater();
    }
    m_trailing = trailing;
    if (m_trailing != nullptr) m_row->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

}  // namespace tolm::ui
