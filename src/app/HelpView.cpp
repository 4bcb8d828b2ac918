/*
 * Lays out the Help window as a splitter, with the topic list on the left and a scrolling detail
 * page on the right. Each list row stores its topic's UUID. Changing the current row calls
 * setSelection with that UUID, and setSelection in turn moves the list's current row when it is
 * called from elsewhere. showTopic then fills the badge, title and lead, and creates the paragraph
 * labels again. Until a topic is selected the page shows the first one, and the first showEvent
 * makes that selection explicit.
 */
#include "app/HelpView.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/HelpTopic.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/SymbolTile.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::app {
HelpView::HelpView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(720, 480);

    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(18, 18));
    m_list->setFont(ui::uiFont(13));
    m_list->setSpacing(1);
    for (const HelpTopic& topic : HelpTopic::all()) {
        // Both icon states are rendered at the device pixel ratio the widget has during
        // construction.
        QIcon icon(ui::Symbols::pixmap(topic.badgeSymbol(), topic.badgeColor(), 18, devicePixelRatioF()));
        // On the accent-filled selected row the badge takes the row's text colour.
        icon.addPixmap(ui::Symbols::pixmap(topic.badgeSymbol(), ui::amberButtonInk(), 18, devicePixelRatioF()),
                       QIcon::Selected);
        auto* row = new QListWidgetItem(icon, topic.title, m_list);
        // The UUID links a row to its topic. Rows are added in the order of all(), so row i is
        // topic i.
        row->setData(Qt::UserRole, topic.id);
        row->setSizeHint(QSize(0, 28));
    }
    m_list->setMinimumWidth(190);
    m_list->setMaximumWidth(240);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list sends -1 when it has no current row; there is then no topic to select.
        if (row < 0) return;
        // This does not loop back through the list: setSelection returns early for the id it
        // already holds, and it moves the row only when the row differs.
        setSelection(m_list->item(row)->data(Qt::UserRole).toUuid());
    });

    auto* ground = new ui::Ground(this);
    auto* scroll = new QScrollArea(ground);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    // The page is created without a parent; setWidget puts it inside the scroll area, which then
    // owns it.
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    auto* groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(0, 0, 0, 0);
    groundLayout->addWidget(scroll);

    auto* badge = new ui::SymbolTile({}, {44, 11, 22}, ui::ThemeRole::ink, page);
    m_badge = badge;
    m_title = new ui::ThemedLabel({}, ui::uiFont(22, QFont::Bold), ui::ThemeRole::ink, page);
    m_title->setWordWrap(true);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(badge, 0, Qt::AlignVCenter);
    heading->addWidget(m_title, 1, Qt::AlignVCenter);

    m_lead = new ui::ThemedLabel({}, ui::uiFont(15), ui::ThemeRole::inkSoft, page);
    m_lead->setWordWrap(true);
    m_paragraphs = new QVBoxLayout;
    m_paragraphs->setSpacing(16);

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    column->addLayout(heading);
    column->addWidget(m_lead);
    column->addLayout(m_paragraphs);
    column->addStretch(1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    split->addWidget(m_list);
    split->addWidget(ground);
    split->setStretchFactor(1, 1);
    // These are starting widths; setStretchFactor gives any extra width to the detail pane.
    split->setSizes({200, 520});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // No topic is selected yet, so currentTopic falls back to the first topic and the page is
    // filled before the window is first shown.
    showTopic();
}

void HelpView::setSelection(const std::optional<QUuid>& id) {
    // Returning early for the same id also ends the round trip between the list's signal and this
    // method.
    if (m_selection == id) return;
    m_selection = id;
    const std::vector<HelpTopic>& topics = HelpTopic::all();
    for (int i = 0; i < static_cast<int>(topics.size()); ++i) {
        // A null id leaves the list's current row as it is, while the page falls back to the first
        // topic.
        if (id && topics[static_cast<size_t>(i)].id == *id && m_list->currentRow() != i) {
            m_list->setCurrentRow(i);
        }
    }
    showTopic();
}

const HelpTopic& HelpView::currentTopic() const { return HelpTopic::find(m_selection); }

void HelpView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show, or a show with no selection, selects the first topic; later shows keep
    // the user's choice.
    if (!m_selection) setSelection(HelpTopic::all().front().id);
}

void HelpView::showTopic() {
    const HelpTopic& topic = currentTopic();
    m_badge->setSymbol(std::string(topic.badgeSymbol()));
    m_badge->setColor(topic.badgeColor());
    m_title->setText(topic.title);
    m_lead->setText(topic.lead);
    // takeAt(0) repeats until the layout is empty. Both the label and its layout item are deleted,
    // or the old paragraphs would stay on the page below the new ones.
    while (QLayoutItem* item = m_paragraphs->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& paragraph : topic.paragraphs) {
        // The labels are created without a parent; adding them to a layout that is set on the page
        // makes the page their parent.
        auto* label = new ui::ThemedLabel(paragraph, ui::uiFont(13), ui::ThemeRole::ink);
        label->setWordWrap(true);
        m_paragraphs->addWidget(label);
    }
}

QStringList HelpView::shownTexts() const {
    QStringList texts{m_title->text(), m_lead->text()};
    for (int i = 0; i < m_paragraphs->count(); ++i) {
        // qobject_cast skips any item that is not a label, such as a spacer; the paragraph layout
        // holds only labels here.
        if (auto* label = qobject_cast<QLabel*>(m_paragraphs->itemAt(i)->widget())) texts << label->text();
    }
    return texts;
}

}  // namespace tolm::app
