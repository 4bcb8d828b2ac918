#include "screens/manage/AppsList.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

#include "model/ToQString.h"
#include "screens/manage/AppsText.h"
#include "ui/Fonts.h"
#include "ui/RowMenu.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/CardList.h"
#include "ui/widgets/CardRow.h"
#include "ui/widgets/ElidedLine.h"

namespace tolm::screens {

// --- model ---------------------------------------------------------------

class AppsListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setApps(std::vector<model::AppsModel::AppEntry> apps) {
        beginResetModel();
        m_apps = std::move(apps);
        endResetModel();
    }
    const std::vector<model::AppsModel::AppEntry>& apps() const { return m_apps; }

    void setBusyPaths(std::set<std::string> paths) {
        if (paths == m_busy) return;
        m_busy = std::move(paths);
        if (!m_apps.empty()) emit dataChanged(index(0), index(static_cast<int>(m_apps.size()) - 1));
    }
    bool busy(const model::AppsModel::AppEntry& app) const { return m_busy.count(app.path) > 0; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_apps.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The delegate paints from the entry; the display role serves
        // accessibility and keyboard search.
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return nameOf(m_apps[static_cast<size_t>(index.row())]);
    }

    static QString nameOf(const model::AppsModel::AppEntry& app) { return model::toQString(app.name); }

    QIcon iconFor(const model::AppsModel::AppEntry& app) const {
        const QString key = QString::fromStdString(app.path);
        auto it = m_icons.find(key);
        if (it == m_icons.end()) it = m_icons.insert(key, m_lookup ? m_lookup(app) : QIcon());
        return *it;
    }
    void setLookup(AppsList::IconLookup lookup) {
        m_lookup = std::move(lookup);
        m_icons.clear();
    }

private:
    std::vector<model::AppsModel::AppEntry> m_apps;
    std::set<std::string> m_busy;
    AppsList::IconLookup m_lookup;
    mutable QHash<QString, QIcon> m_icons;
};

namespace {

constexpr int kRowGap = 2;  // between rows
constexpr double kPadX = 10;
constexpr double kPadY = 7;
constexpr double kSpacing = 12;
constexpr double kIcon = 30;
constexpr double kTotalFrame = 86;
constexpr double kRadius = 8;
constexpr QSizeF kButtonPadding(10, 5);

QFont nameFont() { return ui::uiFont(13); }
QFont detailFont() { return ui::monoFont(10); }
QFont totalFont() { return ui::monoFont(13, QFont::Medium); }
QFont buttonFont() { return ui::uiFont(12); }
QString buttonText() { return QStringLiteral("Uninstall"); }
QString busyText() { return QStringLiteral("Moving\u2026"); }
constexpr double kBusyOpacity = 0.55;

int rowHeight() {
    const double text = QFontMetricsF(nameFont()).height() + 1 + QFontMetricsF(detailFont()).height();
    return static_cast<int>(std::ceil(2 * kPadY + std::max(text, kIcon)));
}

struct RowGeometry {
    QRectF icon, text, total, button;
};

RowGeometry rowGeometry(const QRectF& row) {
    RowGeometry g;
    const QRectF inner = row.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    const QSizeF button = ui::CapsuleButton::faceSize(buttonText(), buttonFont(), kButtonPadding);
    double right = inner.right();
    g.button =
        QRectF(right - button.width(), inner.center().y() - button.height() / 2, button.width(), button.height());
    right -= button.width() + kSpacing;
    g.total = QRectF(right - kTotalFrame, inner.top(), kTotalFrame, inner.height());
    right -= kTotalFrame + kSpacing;
    g.icon = QRectF(inner.left(), inner.center().y() - kIcon / 2, kIcon, kIcon);
    const double textLeft = g.icon.right() + kSpacing;
    g.text = QRectF(textLeft, inner.top(), std::max(0.0, right - textLeft), inner.height());
    return g;
}

class AppsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, rowHeight() + kRowGap);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const AppsListModel*>(index.model());
        const model::AppsModel::AppEntry& app = model->apps()[static_cast<size_t>(index.row())];
        const ui::TolmTheme t = ui::themeOf(option.widget);
        const QRectF row = QRectF(option.rect).adjusted(0, 0, 0, -kRowGap);
        const RowGeometry g = rowGeometry(row);

        const bool busy = model->busy(app);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::TextAntialiasing);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        ui::paintCardRow(*p, row, t, kRadius, false);
        // A busy row's contents fade back; the card stays.
        if (busy) p->setOpacity(kBusyOpacity);

        const QIcon icon = model->iconFor(app);
        if (!icon.isNull()) {
            icon.paint(p, g.icon.toAlignedRect());
        } else {
            ui::Symbols::draw(*p, g.icon, "app", t.inkSoft, 22);
        }

        const QFontMetricsF nameMetrics(nameFont());
        const QFontMetricsF detailMetrics(detailFont());
        const double block = nameMetrics.height() + 1 + detailMetrics.height();
        const double top = g.text.center().y() - block / 2;
        ui::drawElidedLine(*p, g.text, top + nameMetrics.ascent(), AppsListModel::nameOf(app), nameFont(), t.ink,
                           Qt::AlignLeft, Qt::ElideRight);
        ui::drawElidedLine(*p, g.text, top + nameMetrics.height() + 1 + detailMetrics.ascent(), appDetailLine(app),
                           detailFont(), t.inkSoft, Qt::AlignLeft, Qt::ElideMiddle);

        const QFontMetricsF totalMetrics(totalFont());
        ui::drawElidedLine(*p, g.total, row.center().y() + (totalMetrics.ascent() - totalMetrics.descent()) / 2,
                           appTotalText(app), totalFont(), t.ink, Qt::AlignRight, Qt::ElideRight);

        if (busy) {
            // What the row is doing reads at full strength; the rest fades.
            p->setOpacity(1.0);
            const QFontMetricsF buttonMetrics(buttonFont());
            ui::drawElidedLine(*p, g.button,
                               g.button.center().y() + (buttonMetrics.ascent() - buttonMetrics.descent()) / 2,
                               busyText(), buttonFont(), t.inkSoft, Qt::AlignRight, Qt::ElideRight);
        } else {
            ui::CapsuleButton::paintFace(*p, g.button, buttonText(), buttonFont(), ui::CapsuleButton::Look::quiet, t);
        }
        p->restore();
    }
};

}  // namespace

// --- view ----------------------------------------------------------------

AppsList::AppsList(QWidget* parent) : QListView(parent), m_model(new AppsListModel(this)) {
    setModel(m_model);
    setItemDelegate(new AppsDelegate(this));
    setUniformItemSizes(true);
    ui::setUpCardList(*this, 12);
    setViewportMargins(16, 16, 16, 16 - kRowGap);
    ui::RowMenuHooks menu;
    menu.open = [this](const QModelIndex& row, QPoint globalPos) { openRowMenu(row.row(), globalPos); };
    ui::installRowMenu(this, std::move(menu));
}

QMenu* AppsList::openRowMenu(int row, QPoint globalPos) {
    if (row < 0 || row >= rowCount()) return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* uninstall = menu->addAction(QStringLiteral("Uninstall\u2026"));
    uninstall->setEnabled(!rowBusy(row));
    connect(uninstall, &QAction::triggered, this, [this, row] { emit uninstallRequested(row); });
    menu->popup(globalPos);
    return menu;
}

void AppsList::setApps(std::vector<model::AppsModel::AppEntry> apps) { m_model->setApps(std::move(apps)); }

const std::vector<model::AppsModel::AppEntry>& AppsList::apps() const { return m_model->apps(); }

int AppsList::rowCount() const { return m_model->rowCount(); }

void AppsList::setBusyPaths(std::set<std::string> paths) { m_model->setBusyPaths(std::move(paths)); }

bool AppsList::rowBusy(int row) const {
    return row >= 0 && row < rowCount() && m_model->busy(apps()[static_cast<size_t>(row)]);
}

void AppsList::setIconLookup(IconLookup lookup) {
    m_model->setLookup(std::move(lookup));
    viewport()->update();
}

AppsList::RowTexts AppsList::rowTexts(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const auto& app = apps()[static_cast<size_t>(row)];
    return {AppsListModel::nameOf(app), appDetailLine(app), appTotalText(app),
            m_model->busy(app) ? busyText() : buttonText()};
}

QRect AppsList::uninstallButtonRect(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const QRect item = visualRect(m_model->index(row));
    return rowGeometry(QRectF(item).adjusted(0, 0, 0, -kRowGap)).button.toAlignedRect();
}

void AppsList::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && !rowBusy(index.row()) && uninstallButtonRect(index.row()).contains(pos))
        emit uninstallRequested(index.row());
}

}  // namespace tolm::screens
