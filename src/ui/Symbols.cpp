#include "ui/Symbols.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tolm::ui::Symbols {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

struct SymbolRow {
    std::string_view name;  // the name the views ask for
    char32_t codepoint;     // Material Icons glyph (its own name in the comment)
};

// Chosen for the look of the named symbol, not for the Material name.
constexpr std::array<SymbolRow, 61> kSymbols = {{
    // Screens
    {"scope", 0xe8e1},               // track_changes
    {"sparkles", 0xe65f},            // auto_awesome
    {"hand.raised", 0xe925},         // pan_tool
    {"speedometer", 0xe9e4},         // speed
    {"square.grid.2x2", 0xe9b0},     // grid_view
    {"tray.full", 0xe97f},           // all_inbox
    {"doc.on.doc", 0xe14d},          // content_copy
    {"circle.hexagongrid", 0xe6dd},  // bubble_chart
    {"heart.text.square", 0xeaa2},   // monitor_heart
    {"internaldrive", 0xe1db},       // storage
    {"list.star", 0xe6b1},           // checklist
    {"gearshape", 0xe8b8},           // settings
    // Shared components
    {"laptopcomputer", 0xe31e},  // laptop
    {"chevron.right", 0xe5cc},   // chevron_right
    {"chevron.left", 0xe5cb},    // chevron_left
    {"chevron.down", 0xe5cf},    // expand_more
    {"trash.fill", 0xe872},      // delete
    {"trash", 0xe92e},           // delete_outline
    // File types
    {"film", 0xe02c},              // movie
    {"music.note", 0xe405},        // music_note
    {"photo", 0xe410},             // photo
    {"doc.zipper", 0xeb2c},        // folder_zip
    {"opticaldiscdrive", 0xe019},  // album
    {"doc.text", 0xe873},          // description
    {"doc", 0xe24d},               // insert_drive_file
    // Screens' own symbols
    {"internaldrive.fill", 0xe1db},             // storage
    {"externaldrive.fill", 0xe1c2},             // sd_storage
    {"circle.hexagongrid.fill", 0xe6dd},        // bubble_chart
    {"hand.raised.fill", 0xe925},               // pan_tool
    {"doc.on.doc.fill", 0xe173},                // file_copy
    {"heart.fill", 0xe87d},                     // favorite
    {"folder.fill", 0xe2c7},                    // folder
    {"tray", 0xe156},                           // inbox
    {"app", 0xe3c6},                            // crop_square
    {"arrow.clockwise", 0xe5d5},                // refresh
    {"arrow.counterclockwise", 0xe042},         // replay
    {"arrow.up.right", 0xf1e1},                 // north_east
    {"arrow.down.right", 0xf1e4},               // south_east
    {"arrow.right.circle.fill", 0xeaaa},        // arrow_circle_right
    {"arrow.down.circle", 0xf181},              // arrow_circle_down
    {"checkmark.circle.fill", 0xe86c},          // check_circle
    {"checkmark.seal", 0xef76},                 // verified
    {"info.circle", 0xe88f},                    // info_outline
    {"questionmark.circle", 0xe8fd},            // help_outline
    {"questionmark.circle.fill", 0xe887},       // help
    {"ellipsis.circle", 0xef64},                // pending
    {"sidebar.leading", 0xf114},                // view_sidebar
    {"clock.arrow.circlepath", 0xe889},         // history
    {"lock", 0xe897},                           // lock
    {"lock.open.display", 0xe898},              // lock_open
    {"minus.circle", 0xe15d},                   // remove_circle_outline
    {"magnifyingglass", 0xe8b6},                // search
    {"globe", 0xe80b},                          // public
    {"network", 0xeb2f},                        // lan
    {"memorychip", 0xe322},                     // memory
    {"terminal", 0xeb8e},                       // terminal
    {"xmark", 0xe5cd},                          // close
    {"xmark.circle.fill", 0xe5c9},              // cancel
    {"checkmark", 0xe5ca},                      // check
    {"exclamationmark.triangle.fill", 0xe002},  // warning
    {"plus", 0xe145},                           // add
}};

QString iconFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kFontPath));
        if (id < 0) return QString();
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

}  // namespace

QString glyph(std::string_view name) {
    for (const SymbolRow& row : kSymbols) {
        if (row.name == name) {
            const char32_t cp = row.codepoint;
            return QString::fromUcs4(&cp, 1);
        }
    }
    return {};
}

bool fontAvailable() { return !iconFamily().isEmpty(); }

QFont font(double pixelSize) {
    QFont f(iconFamily());
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void draw(QPainter& painter, const QRectF& box, std::string_view name, const QColor& color, double pixelSize) {
    const QString text = glyph(name);
    if (text.isEmpty() || !fontAvailable()) return;
    const QFont f = font(pixelSize);
    const QFontMetricsF metrics(f);
    // Centre the em box (ascent above the baseline, descent below) rather than
    // the ink, so glyphs sit like text of the same size would.
    const double width = metrics.horizontalAdvance(text);
    const QPointF baseline(box.center().x() - width / 2, box.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    painter.save();
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(baseline, text);
    painter.restore();
}

QPixmap pixmap(std::string_view name, const QColor& color, double pixelSize, qreal devicePixelRatio) {
    const int side = std::max(1, static_cast<int>(std::ceil(pixelSize * devicePixelRatio)));
    QPixmap pm(side, side);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double logical = side / devicePixelRatio;
    draw(p, QRectF(0, 0, logical, logical), name, color, pixelSize);
    return pm;
}

std::vector<std::string_view> knownNames() {
    std::vector<std::string_view> names;
    names.reserve(kSymbols.size());
    for (const SymbolRow& row : kSymbols) names.push_back(row.name);
    return names;
}

}  // namespace tolm::ui::Symbols
