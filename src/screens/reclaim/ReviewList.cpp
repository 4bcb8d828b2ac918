/*
 * Backs the review sheet's list. The model holds the fixed items and answers the name, folder and
 * method roles, and the delegate paints each row at a fixed height. The delegate reads the symbol,
 * size and raw path straight from the model's item, and uses the roles only for the folder and
 * method texts, which write home as "~". Each row is laid out from the right: the size box first,
 * then the method text, then the name over the folder in whatever width remains.
 */
#include "screens/reclaim/ReviewList.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::screens {

QString itemName(const std::string& path) {
    // A path with no slash is its own name; a trailing slash leaves an empty name ("/a/b/" gives
    // "").
    const size_t slash = path.rfind('/');
    return QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
}

QString itemFolder(const std::string& path, std::string_view home) {
    const size_t slash = path.rfind('/');
    // No slash means the folder line is empty. A path directly under the root, such as "/tmp",
    // keeps "/" rather than an empty folder.
    if (slash == std::string::npos) return {};
    return model::homeRelativePath(slash == 0 ? std::string_view("/") : std::string_view(path).substr(0, slash), home);
}

QString methodText(const engine::ReclaimMethod& method, std::string_view home) {
    const QString label = QString::fromStdString(method.label());
    // Only command methods have their paths rewritten; any other label is shown as it is.
    return method.isCommand() ? model::homeRelativeText(label, home) : label;
}

ReviewListModel::ReviewListModel(std::vector<engine::Reclaimable> items, std::string home, QObject* parent)
    : QAbstractListModel(parent), m_items(std::move(items)), m_home(std::move(home)) {}

int ReviewListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ReviewListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end get an empty value, because item() does not check its index.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return itemName(item(index.row()).path);
    if (role == folderRole) return itemFolder(item(index.row()).path, m_home);
    if (role == methodRole) return methodText(item(index.row()).method, m_home);
    return {};
}

ReviewRowDelegate::ReviewRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// The height is fixed, so every row is kRowHeight (38 px) tall; the 400 width is only a hint.
QSize ReviewRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {400, kRowHeight}; }

void ReviewRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast relies on this delegate being used only with a ReviewListModel.
    const auto* model = static_cast<const ReviewListModel*>(index.model());
    const engine::Reclaimable& item = model->item(index.row());
    const ui::TolmTheme theme = ui::themeOf(option.widget);
    // Insets the content 16 px on each side. The symbol takes the first 16 px, and the text starts
    // after it plus the gap.
    const QRect row = option.rect.adjusted(16, 0, -16, 0);
    constexpr int kGap = 10;
    // save and restore keep this row's pen, font and antialiasing from leaking into the rest of
    // the view's painting.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    // Symbol: how the item goes.
    const QRectF symbolBox(row.left(), row.top(), 16, row.height());
    ui::Symbols::draw(*p, symbolBox, item.method.isCommand() ? "terminal" : "trash", theme.inkSoft, 11);

    // Size, right-aligned in an 80 px box.
    int right = row.right();
    const QFont sizeFont = ui::monoFont(12);
    p->setFont(sizeFont);
    p->setPen(theme.ink);
    p->drawText(QRect(right - 80, row.top(), 80, row.height()), Qt::AlignVCenter | Qt::AlignRight,
                model::formatBytes(item.size));
    right -= 80 + kGap;

    // How it is removed.
    const QFont methodFont = ui::monoFont(10);
    const QFontMetrics methodMetrics(methodFont);
    const QString method = index.data(ReviewListModel::methodRole).toString();
    // The method box is the text's width plus 2, capped at half of the space left. For example,
    // with 500 px left of the size box, a long command gets at most 250 px and is elided in the
    // middle, so both its start and its end stay visible.
    const int methodWidth =
        std::min(static_cast<int>(std::ceil(QFontMetricsF(methodFont).horizontalAdvance(method))) + 2,
                 std::max(0, (right - row.left()) / 2));
    p->setFont(methodFont);
    p->setPen(theme.inkSoft);
    p->drawText(QRect(right - methodWidth, row.top(), methodWidth, row.height()), Qt::AlignVCenter | Qt::AlignRight,
                methodMetrics.horizontalAdvance(method) < methodWidth
                    ? method
                    : methodMetrics.elidedText(method, Qt::ElideMiddle, methodWidth));
    right -= methodWidth + kGap;

    // Name over folder.
    const int left = row.left() + 16 + kGap;
    // Clamped at 0, so a very narrow row draws no text instead of using a negative width.
    const int width = std::max(0, right - left);
    const QFont nameFont = ui::uiFont(12);
    const QFont folderFont = ui::monoFont(10);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int folderHeight = QFontMetrics(folderFont).height();
    // Centres the name, a 1 px gap and the folder line as a single block on the row's middle.
    const int top = row.center().y() - (nameHeight + 1 + folderHeight) / 2;
    p->setFont(nameFont);
    p->setPen(theme.ink);
    p->drawText(QRect(left, top, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(nameFont).elidedText(itemName(item.path), Qt::ElideMiddle, width));
    p->setFont(folderFont);
    p->setPen(theme.inkSoft);
    p->drawText(QRect(left, top + nameHeight + 1, width, folderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(folderFont)
                    .elidedText(index.data(ReviewListModel::folderRole).toString(), Qt::ElideMiddle, width));

    // Hairline under the row, as an inset list draws it.
    if (index.row() + 1 < model->rowCount()) {
        p->setPen(QPen(theme.hairline, 1));
        p->drawLine(QPointF(left, option.rect.bottom() + 0.5), QPointF(row.right(), option.rect.bottom() + 0.5));
    }
    p->restore();
}

}  // namespace tolm::screens
