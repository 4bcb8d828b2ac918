#include "screens/survey/LargeFileList.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

#include "model/FormatBytes.h"
#include "model/ToQString.h"
#include "screens/survey/ClutterList.h"
#include "screens/survey/FileTypeDisplay.h"
#include "ui/FileReveal.h"
#include "ui/Fonts.h"
#include "ui/RowMenu.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CardList.h"
#include "ui/widgets/CardRow.h"
#include "ui/widgets/ElidedLine.h"

namespace tolm::screens {

// --- model ---------------------------------------------------------------

class LargeFileModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setFiles(std::vector<engine::LargeFile> files) {
        beginResetModel();
        m_files = std::move(files);
        endResetModel();
    }
    const std::vector<engine::LargeFile>& files() const { return m_files; }

    void setBusy(std::set<std::string> paths) {
        if (paths == m_busy) return;
        m_busy = std::move(paths);
        if (!m_files.empty()) emit dataChanged(index(0), index(rowCount() - 1));
    }
    bool isBusy(int row) const {
        return row >= 0 && row < rowCount() && m_busy.count(m_files[static_cast<size_t>(row)].path) != 0;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_files.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The delegate paints from the file itself; the display role serves
        // accessibility and keyboard search.
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return nameOf(m_files[static_cast<size_t>(index.row())].path);
    }

    static QString nameOf(const std::string& path) {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        return model::toQString(name);
    }
    static QString folderOf(const std::string& path) {
        const std::string folder = ui::parentFolder(path);
        return model::toQString(folder);
    }

private:
    std::vector<engine::LargeFile> m_files;
    std::set<std::string> m_busy;  // paths being moved to the Trash
};

namespace {

constexpr int kRowGap = 2;  // between rows
constexpr double kPadX = 10;
constexpr double kPadY = 7;
constexpr double kSpacing = 12;
constexpr double kSymbolFrame = 22;
constexpr double kAgeFrame = 90;
constexpr double kSizeFrame = 86;
constexpr double kMenuSymbol = 14;
constexpr double kMenuFrame = 22;
constexpr double kRadius = 8;

QFont nameFont() { return ui::uiFont(13); }
QFont folderFont() { return ui::monoFont(10); }
QFont ageFont() { return ui::uiFont(11); }
QFont sizeFont() { return ui::monoFont(13, QFont::Medium); }
QFont busyFont() { return ui::uiFont(12); }
const QString kMoving = QStringLiteral("Moving\u2026");

int rowHeight() {
    const double text = QFontMetricsF(nameFont()).height() + 1 + QFontMetricsF(folderFont()).height();
    return static_cast<int>(std::ceil(2 * kPadY + text));
}

// Where each part of a row goes; `row` excludes the gap below it.
struct RowGeometry {
    QRectF symbol, text, age, size, menu;
};

RowGeometry rowGeometry(const QRectF& row) {
    RowGeometry g;
    const QRectF inner = row.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    double right = inner.right();
    g.menu = QRectF(right - kMenuFrame, inner.top(), kMenuFrame, inner.height());
    right -= kMenuFrame + kSpacing;
    g.size = QRectF(right - kSizeFrame, inner.top(), kSizeFrame, inner.height());
    right -= kSizeFrame + kSpacing;
    g.age = QRectF(right - kAgeFrame, inner.top(), kAgeFrame, inner.height());
    right -= kAgeFrame + kSpacing;
    g.symbol = QRectF(inner.left(), inner.top(), kSymbolFrame, inner.height());
    const double textLeft = g.symbol.right() + kSpacing;
    g.text = QRectF(textLeft, inner.top(), std::max(0.0, right - textLeft), inner.height());
    return g;
}

class LargeFileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, rowHeight() + kRowGap);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const LargeFileModel*>(index.model());
        const engine::LargeFile& file = model->files()[static_cast<size_t>(index.row())];
        // A file on its way to the Trash: its words in the caption colour and
        // "Moving…" where its size was, until the outcome.
        const bool busy = model->isBusy(index.row());
        const ui::TolmTheme t = ui::themeOf(option.widget);
        const QRectF row = QRectF(option.rect).adjusted(0, 0, 0, -kRowGap);
        const RowGeometry g = rowGeometry(row);

        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::TextAntialiasing);
        ui::paintCardRow(*p, row, t, kRadius, ui::showsRowFocusRing(option));

        ui::Symbols::draw(*p, g.symbol, fileTypeSymbol(file.type), t.inkSoft, 14);

        const QFontMetricsF nameMetrics(nameFont());
        const QFontMetricsF folderMetrics(folderFont());
        const double block = nameMetrics.height() + 1 + folderMetrics.height();
        const double top = g.text.center().y() - block / 2;
        ui::drawElidedLine(*p, g.text, top + nameMetrics.ascent(), LargeFileModel::nameOf(file.path), nameFont(),
                           busy ? t.inkSoft : t.ink, Qt::AlignLeft, Qt::ElideMiddle);
        ui::drawElidedLine(*p, g.text, top + nameMetrics.height() + 1 + folderMetrics.ascent(),
                           LargeFileModel::folderOf(file.path), folderFont(), t.inkSoft, Qt::AlignLeft,
                           Qt::ElideMiddle);

        auto centredBaseline = [&](const QFont& font) {
            const QFontMetricsF m(font);
            return row.center().y() + (m.ascent() - m.descent()) / 2;
        };
        ui::drawElidedLine(*p, g.age, centredBaseline(ageFont()), ageLabel(file.modified), ageFont(), t.inkSoft,
                           Qt::AlignRight, Qt::ElideRight);
        if (busy) {
            ui::drawElidedLine(*p, g.size, centredBaseline(busyFont()), kMoving, busyFont(), t.inkSoft, Qt::AlignRight,
                               Qt::ElideRight);
        } else {
            ui::drawElidedLine(*p, g.size, centredBaseline(sizeFont()), model::formatBytes(file.size), sizeFont(),
                               t.ink, Qt::AlignRight, Qt::ElideRight);
        }
        ui::Symbols::draw(*p, g.menu, "ellipsis.circle", t.inkSoft, kMenuSymbol);
        p->restore();
    }
};

}  // namespace

// --- view ----------------------------------------------------------------

LargeFileList::LargeFileList(QWidget* parent) : QListView(parent), m_model(new LargeFileModel(this)) {
    setModel(m_model);
    setItemDelegate(new LargeFileDelegate(this));
    setUniformItemSizes(true);
    ui::setUpCardList(*this, 12);
    setViewportMargins(16, 16, 16, 16 - kRowGap);
    // A right-click on a row and the Menu key open the row's menu, as its
    // menu button does.
    ui::RowMenuHooks menu;
    menu.open = [this](const QModelIndex& row, QPoint globalPos) { emit menuRequested(row.row(), globalPos); };
    menu.keyAnchor = [this](const QModelIndex& row) { return menuButtonRect(row.row()).bottomLeft(); };
    ui::installRowMenu(this, std::move(menu));
}

void LargeFileList::setFiles(std::vector<engine::LargeFile> files) { m_model->setFiles(std::move(files)); }

const std::vector<engine::LargeFile>& LargeFileList::files() const { return m_model->files(); }

int LargeFileList::rowCount() const { return m_model->rowCount(); }

void LargeFileList::setBusy(std::set<std::string> paths) { m_model->setBusy(std::move(paths)); }

bool LargeFileList::rowBusy(int row) const { return m_model->isBusy(row); }

LargeFileList::RowTexts LargeFileList::rowTexts(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const engine::LargeFile& file = files()[static_cast<size_t>(row)];
    return {LargeFileModel::nameOf(file.path), LargeFileModel::folderOf(file.path), ageLabel(file.modified),
            m_model->isBusy(row) ? kMoving : model::formatBytes(file.size)};
}

QRect LargeFileList::menuButtonRect(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const QRect item = visualRect(m_model->index(row));
    return rowGeometry(QRectF(item).adjusted(0, 0, 0, -kRowGap)).menu.toAlignedRect();
}

void LargeFileList::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return;
    const QRect button = menuButtonRect(index.row());
    if (button.contains(pos)) emit menuRequested(index.row(), viewport()->mapToGlobal(button.bottomLeft()));
}

void LargeFileList::keyPressEvent(QKeyEvent* event) {
    // Space presses the current row's menu button (the Menu key is handled
    // with the right-click, by installRowMenu).
    const QModelIndex index = currentIndex();
    if (index.isValid() && event->key() == Qt::Key_Space) {
        emit menuRequested(index.row(), viewport()->mapToGlobal(menuButtonRect(index.row()).bottomLeft()));
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace tolm::screens
