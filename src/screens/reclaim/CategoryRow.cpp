/*
 * Shows and edits one cleanup category for DevCleanupModel. The constructor builds the tick box,
 * the name with its safety badge, the note, a note for held items, and the size and count figures.
 * It then calls refresh with the group, unticked. Later refresh calls update the figures, the
 * tick, the held-back fade and the note. Ticks, from the box or from a click on the row, go
 * straight to the model and are not stored here. m_ticked mirrors the tick passed to refresh,
 * which drives the accent wash and the badge's background.
 */
#include "screens/reclaim/CategoryRow.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/ToQString.h"
#include "screens/reclaim/ReclaimTexts.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

using ui::ThemedLabel;
using ui::ThemeRole;

CategoryRow::CategoryRow(const model::DevCleanupModel::Group& group, model::DevCleanupModel& cleanup, QWidget* parent)
    : QWidget(parent), m_cleanup(cleanup), m_id(model::toQString(group.category->id)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(10);
    auto* boxColumn = new QVBoxLayout;
    boxColumn->setContentsMargins(0, 1, 0, 0);
    m_box = new QCheckBox;
    // NoFocus keeps the keyboard focus away from the box.
    m_box->setFocusPolicy(Qt::NoFocus);
    connect(m_box, &QCheckBox::clicked, this, [this](bool on) {
        // Copies the model's whole set of ticked categories, adds or removes this id, and sets the
        // set back. Adding an id that is already there leaves the set as it was.
        QSet<QString> ticks = m_cleanup.selectedCategories();
        if (on) {
            ticks.insert(m_id);
        } else {
            ticks.remove(m_id);
        }
        m_cleanup.setSelectedCategories(ticks);
    });
    boxColumn->addWidget(m_box);
    boxColumn->addStretch(1);
    row->addLayout(boxColumn);

    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    m_name = new ThemedLabel(model::toQString(group.category->displayName), ui::uiFont(13));
    title->addWidget(m_name);
    m_badge = new ui::SafetyBadge(group.category->safety, ui::SafetyBadge::Style::fixed);
    title->addWidget(m_badge);
    title->addStretch(1);
    words->addLayout(title);
    auto* note = new ThemedLabel(model::toQString(group.category->note), ui::uiFont(10), ThemeRole::inkSoft);
    note->setWordWrap(true);
    words->addWidget(note);
    m_held = new ThemedLabel({}, ui::uiFont(10));
    // The held note has its own fixed colour and starts hidden. refresh shows it only when
    // programs is not empty.
    m_held->setFixedColor(ui::paletteRust());
    m_held->hide();
    words->addWidget(m_held);
    row->addLayout(words, 1);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(1);
    m_size = new ThemedLabel({}, ui::monoFont(12, QFont::Medium));
    m_size->setAlignment(Qt::AlignRight);
    figures->addWidget(m_size);
    m_count = new ThemedLabel({}, ui::uiFont(9), ThemeRole::inkSoft);
    m_count->setAlignment(Qt::AlignRight);
    figures->addWidget(m_count);
    figures->addStretch(1);
    row->addLayout(figures);
    // Starts unticked and not held back. m_ticked and m_heldBack start false too, so this first
    // call adds no fade and no repaint.
    refresh(group, false);
}

QString CategoryRow::name() const { return m_name->text(); }
QString CategoryRow::sizeText() const { return m_size->text(); }
QString CategoryRow::countText() const { return m_count->text(); }

// Gives an empty string while the note is hidden, whatever text it last held.
QString CategoryRow::heldNote() const { return m_held->isHidden() ? QString() : m_held->text(); }

void CategoryRow::refresh(const model::DevCleanupModel::Group& group, bool ticked, bool heldBack,
                          const QString& programs) {
    m_size->setText(model::formatBytes(group.bytes));
    m_count->setText(
        model::countText(static_cast<qint64>(group.items.size()), QStringLiteral("item"), QStringLiteral("items")));
    m_box->setChecked(ticked);
    // Held back disables the box. The note depends only on programs, so a row whose items are
    // partly held shows the note and stays usable.
    m_box->setEnabled(!heldBack);
    m_held->setText(programs.isEmpty() ? QString() : lockedNote(programs));
    m_held->setVisible(!programs.isEmpty());
    // The fade is added or removed only when the held-back state changes, so repeated refresh
    // calls do not stack effects.
    if (heldBack != m_heldBack) {
        m_heldBack = heldBack;
        // A held-back row is inactive and fades, all but the note that says
        // why: that is the line the user has to read.
        for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only direct children are faded, and the held note is skipped.
            if (part == m_held) continue;
            if (heldBack) {
                // setGraphicsEffect deletes any effect the widget already had. Passing nullptr
                // removes the fade and deletes it.
                auto* fade = new QGraphicsOpacityEffect(part);
                fade->setOpacity(0.55);
                part->setGraphicsEffect(fade);
            } else {
                part->setGraphicsEffect(nullptr);
            }
        }
    }
    // Repaints only when the tick changes, because paintEvent draws the wash from m_ticked.
    if (ticked != m_ticked) {
        m_ticked = ticked;
        update();
    }
    // Called on every refresh, so the badge's background follows the tick just stored.
    updateBadgeGround();
}

void CategoryRow::updateBadgeGround() {
    // The badge reads on the row's wash as on the plain surface.
    m_badge->setGround(m_ticked ? std::optional<QColor>(ui::composited(tickedWash(), ui::themeOf(this).surface))
                                : std::nullopt);
}

void CategoryRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The base class runs first, then the badge's background is recomputed from the new palette.
    if (event->type() == QEvent::PaletteChange) updateBadgeGround();
}

QColor CategoryRow::tickedWash() const {
    QColor wash = ui::themeOf(this).accent;
    // 10% of the theme accent, drawn over the row's surface.
    wash.setAlphaF(0.1);
    return wash;
}

void CategoryRow::paintEvent(QPaintEvent*) {
    // An unticked row paints nothing, so its parent's background shows through.
    if (!m_ticked) return;
    QPainter p(this);
    p.fillRect(rect(), tickedWash());
}

void CategoryRow::mouseReleaseEvent(QMouseEvent* event) {
    // A held-back row ignores clicks, the same way its disabled box does.
    if (m_heldBack) return;
    // Toggles only on a left-button release inside the row, so pressing and dragging off the row
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_cleanup.toggleCategory(m_id);
}

}  // namespace tolm::screens
