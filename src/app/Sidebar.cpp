/*
 * Builds the sidebar column: a header with the amber dot, title and collapse button, then a scroll
 * area holding section headers, entries and a footer divider, in the order
 * model::sidebarSections() gives. The Sidebar holds selection, hover and collapsed state, and
 * refresh repaints every entry and the column after each change. Collapsing hides the title and
 * section headers, restacks the header, and drives the column's fixed width through a
 * QVariantAnimation whose every value is applied with setFixedWidth.
 */
#include "app/Sidebar.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/SidebarItem.h"
#include "model/ToQString.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::app {

// The product line at the top of the column: an amber dot, "Tolm" and the
// collapse button in one row; collapsed, the dot above the button.
class SidebarHeader : public QWidget {
public:
    // Children are positioned by hand in place(), not by a layout; setCollapsed(false) sets the
    // first height and positions.
    explicit SidebarHeader(QWidget* parent) : QWidget(parent) {
        m_title = new ui::ThemedLabel(QStringLiteral("Tolm"), ui::uiFont(17, QFont::Bold), ui::ThemeRole::ink, this);
        m_title->setObjectName(QStringLiteral("sidebarTitle"));
        m_button = new ui::SymbolButton("sidebar.leading", 13, this);
        m_button->setObjectName(QStringLiteral("collapseButton"));
        setCollapsed(false);
    }

    ui::SymbolButton* button() const { return m_button; }

    // Collapsed, the dot sits above the button: 14 + 10 + 12 + button height + 14, so a 22 px
    // button gives 72. Expanded is one row between 14 and 10 px margins.
    void setCollapsed(bool collapsed) {
        m_collapsed = collapsed;
        m_title->setVisible(!collapsed);
        m_button->setToolTip(collapsed ? QStringLiteral("Expand sidebar") : QStringLiteral("Collapse sidebar"));
        setFixedHeight(collapsed ? kTop + kDot + kStackSpacing + m_button->height() + kTop
                                 : kTop + rowHeight() + kBottom);
        place();
        update();
    }

protected:
    // Positions depend on the width, so every resize places the children again.
    void resizeEvent(QResizeEvent*) override { place(); }

    // Only the dot is painted here; the title and button draw themselves.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::paletteAmber());
        painter.drawEllipse(dotRect());
    }

private:
    static constexpr int kSide = 14;
    static constexpr int kTop = 14;
    static constexpr int kBottom = 10;
    static constexpr int kDot = 10;
    static constexpr int kRowSpacing = 8;
    static constexpr int kStackSpacing = 12;

    // The tallest of dot, title and button sets the row, so each is centred within it.
    int rowHeight() const { return std::max({kDot, m_title->sizeHint().height(), m_button->height()}); }

    // Collapsed, the dot is centred across the width; expanded, it is kSide from the left and
    // centred in the row.
    QRectF dotRect() const {
        if (m_collapsed) return QRectF((width() - kDot) / 2.0, kTop, kDot, kDot);
        return QRectF(kSide, kTop + (rowHeight() - kDot) / 2.0, kDot, kDot);
    }

    // Expanded, at width 234 with a 22 px wide button, the button goes to x = 234 - 14 - 22 = 198
    // and the title spans from 32 to 190, 158 px wide; the width is clamped at 0 when the button
    // crowds it.
    void place() {
        const QSize button = m_button->size();
        if (m_collapsed) {
            m_button->move((width() - button.width()) / 2, kTop + kDot + kStackSpacing);
            return;
        }
        const int row = rowHeight();
        m_button->move(width() - kSide - button.width(), kTop + (row - button.height()) / 2);
        const int titleLeft = kSide + kDot + kRowSpacing;
        const int titleHeight = m_title->sizeHint().height();
        m_title->setGeometry(titleLeft, kTop + (row - titleHeight) / 2,
                             std::max(0, m_button->x() - kRowSpacing - titleLeft), titleHeight);
    }

    bool m_collapsed = false;
    ui::ThemedLabel* m_title;
    ui::SymbolButton* m_button;
};

namespace {

// Uppercased with 1 px letter spacing; kept in m_sectionHeaders so collapsing can hide it.
QWidget* makeSectionHeader(std::string_view title, QWidget* parent) {
    QFont font = ui::uiFont(10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    auto* label = new ui::ThemedLabel(model::toQString(title).toUpper(), font, ui::ThemeRole::inkSoft, parent);
    label->setObjectName(QStringLiteral("sidebarSectionHeader"));
    label->setContentsMargins(12, 10, 12, 2);
    return label;
}

}  // namespace

QColor sidebarBackground(bool dark) { return dark ? QColor(22, 21, 31) : QColor(237, 235, 243); }

// The fixed width is set here and later only through setCollapsed or the animation's values.
Sidebar::Sidebar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kExpandedWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new SidebarHeader(this);
    column->addWidget(m_header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // Tab goes from entry to entry, not to the scroll area around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    // The entries' parent; its layout is m_list, which rows() walks.
    auto* listHost = new QWidget(scroll);
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(8, 4, 8, 10);
    m_list->setSpacing(3);
    scroll->setWidget(listHost);
    // setWidget() turns the background fill on; the column paints its own.
    listHost->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // Each click goes through choose, which drops clicks on the screen already selected.
    auto addItem = [&](model::Screen screen) {
        auto* item = new SidebarItem(screen, this);
        item->setParent(listHost);
        connect(item, &QAbstractButton::clicked, this, [this, screen] { choose(screen); });
        m_items.push_back(item);
        m_list->addWidget(item);
    };
    for (const model::SidebarSection& section : model::sidebarSections()) {
        // An empty section is skipped whole, so it adds no divider and no header.
        if (section.screens.empty()) continue;
        // The footer section is set off by a divider above it.
        if (section.group == model::SidebarGroup::footer) {
            m_list->addWidget(new ui::Divider(Qt::Horizontal, 8, listHost));
        }
        if (!section.title.empty()) {
            QWidget* header = makeSectionHeader(section.title, listHost);
            m_sectionHeaders.push_back(header);
            m_list->addWidget(header);
        }
        for (model::Screen screen : section.screens) addItem(screen);
    }
    m_list->addStretch(1);

    connect(m_header->button(), &QAbstractButton::clicked, this, [this] { setCollapsed(!m_collapsed); });

    // Each animation step sets the fixed width, so the parent layout reflows frame by frame over
    // 220 ms.
    m_widthAnimation.setDuration(kAnimationMs);
    m_widthAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_widthAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedWidth(value.toInt()); });
}

// Only redraws; it never emits screenChosen.
void Sidebar::setSelection(model::Screen screen) {
    if (screen == m_selection) return;
    m_selection = screen;
    refresh();
}

// A running animation is stopped and restarted from the current width, so toggling mid-way
// reverses from where the column is. A hidden sidebar jumps straight to the target width.
void Sidebar::setCollapsed(bool collapsed, bool animated) {
    if (collapsed == m_collapsed) return;
    m_collapsed = collapsed;
    m_header->setCollapsed(collapsed);
    for (QWidget* header : m_sectionHeaders) header->setVisible(!collapsed);
    // Tells layouts to re-query each entry's size hint after the change.
    for (SidebarItem* item : m_items) item->updateGeometry();
    m_widthAnimation.stop();
    if (animated && isVisible()) {
        m_widthAnimation.setStartValue(width());
        m_widthAnimation.setEndValue(targetWidth());
        m_widthAnimation.start();
    } else {
        setFixedWidth(targetWidth());
    }
    refresh();
    emit collapsedChanged(collapsed);
}

// Entering always takes the hover, even before the previous entry's leave arrives.
void Sidebar::enterItem(model::Screen screen) {
    m_hovered = screen;
    refresh();
}

void Sidebar::leaveItem(model::Screen screen) {
    if (m_hovered != screen) return;
    m_hovered.reset();
    refresh();
}

// Linear search; null when no entry shows that screen.
SidebarItem* Sidebar::item(model::Screen screen) const {
    for (SidebarItem* item : m_items) {
        if (item->screen() == screen) return item;
    }
    return nullptr;
}

// Stretch and spacing items carry no widget and are skipped.
std::vector<QWidget*> Sidebar::rows() const {
    std::vector<QWidget*> result;
    for (int i = 0; i < m_list->count(); ++i) {
        if (QWidget* widget = m_list->itemAt(i)->widget()) result.push_back(widget);
    }
    return result;
}

QAbstractButton* Sidebar::collapseButton() const { return m_header->button(); }

void Sidebar::choose(model::Screen screen) {
    if (screen == m_selection) return;
    emit screenChosen(screen);
}

// The whole rect is filled with a fixed colour chosen by the window theme's darkness.
void Sidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), sidebarBackground(ui::themeOf(this).isDark));
}

// Repaints every entry, then the column.
void Sidebar::refresh() {
    for (SidebarItem* item : m_items) item->update();
    update();
}

}  // namespace tolm::app
