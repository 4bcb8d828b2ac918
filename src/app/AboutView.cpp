/*
 * Builds the About window's content and paints its mark. The constructor first collects the card's
 * label and value rows into m_rows, then builds one label pair per row, so infoRows reports
 * exactly what the card shows, in the same order. An empty fixed-size slot holds the mark's place
 * in the column. paintEvent paints the ground and then the mark centred on that slot's geometry,
 * so the layout decides where the mark lands.
 */
#include "app/AboutView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "BuildInfo.h"
#include "model/ToQString.h"
#include "ui/AppMark.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::app {
namespace {

const QString kMissing = QStringLiteral("—");

// The build's recorded string is decoded as UTF-8. An empty one becomes the dash, so the card
// never shows a blank value.
QString orMissing(const char* text) {
    const QString value = QString::fromUtf8(text);
    return value.isEmpty() ? kMissing : value;
}

// The glow, the disc and the drive symbol, centred on `center`.
void paintMark(QPainter& painter, const ui::TolmTheme& theme, QPointF center) {
    // The glow is the palette's accent at half opacity. It is used both for the blurred disc
    // behind the mark and for the disc's shadow.
    QColor glow = theme.accent;
    glow.setAlphaF(0.5f);
    ui::fillBlurredDisc(painter, center, 48, 34, glow);
    // A 78-pixel disc centred on `center`: a centre of (48, 48) gives the square from (9, 9) to
    // (87, 87).
    const QRectF disc(center.x() - 39, center.y() - 39, 78, 78);
    QPainterPath path;
    path.addEllipse(disc);
    // The shadow follows the disc's outline, 6 pixels lower. It is drawn before the mark so the
    // mark lies over it.
    ui::drawShadow(painter, path, 16, glow, QPointF(0, 6));
    ui::paintAppMark(painter, disc);
}

}  // namespace

QString appVersion() { return orMissing(TOLM_VERSION); }
QString appBuild() { return orMissing(TOLM_BUILD_NUMBER); }
QString appName() { return QStringLiteral("Tolm"); }

// With nothing recorded by the build, both parts are the dash and the text is "— (—)".
QString versionText(const QString& version, const QString& build) {
    return version + QStringLiteral(" (") + build + QStringLiteral(")");
}

AboutView::AboutView(services::DeviceInfo device, QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);

    // The append order is the card's top-to-bottom order: Version, System, then Chip.
    m_rows.append({QStringLiteral("Version"), versionText(appVersion(), appBuild())});
    m_rows.append({QStringLiteral("System"), model::toQString(device.osVersion)});
    // The Chip row is left out entirely when the device reports no chip, so the card may have only
    // two rows.
    if (!device.chip.empty()) m_rows.append({QStringLiteral("Chip"), model::toQString(device.chip)});

    auto* name = new ui::ThemedLabel(appName(), ui::uiFont(26, QFont::Bold), ui::ThemeRole::ink, this);
    name->setAlignment(Qt::AlignCenter);
    auto* tagline = new ui::ThemedLabel(QStringLiteral("See what's heavy. Reclaim what's not."), ui::uiFont(12),
                                        ui::ThemeRole::inkSoft, this);
    tagline->setAlignment(Qt::AlignCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(name);
    titles->addWidget(tagline);

    auto* card = new ui::Panel(12, this);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(18, 12, 18, 12);
    rows->setSpacing(6);
    for (const auto& [label, value] : m_rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        // The label is aligned to the top, so it stays beside the first line when its value wraps.
        row->addWidget(new ui::ThemedLabel(label, ui::uiFont(12), ui::ThemeRole::inkSoft, card), 0, Qt::AlignTop);
        auto* shown = new ui::ThemedLabel(value, ui::monoFont(12, QFont::Medium), ui::ThemeRole::ink, card);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A long system or processor name wraps: the window keeps its width.
        shown->setWordWrap(true);
        // Expanding, with stretch 1 below, gives the value all the width the label leaves. Word
        // wrap then has a bounded width to wrap in.
        shown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(shown, 1);
        rows->addLayout(row);
    }

    auto* credit = new ui::ThemedLabel(QStringLiteral("Made with care. Nothing leaves your computer."),
                                       ui::monoFont(10), ui::ThemeRole::inkSoft, this);
    credit->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    // The mark is painted by the view itself so its glow is not cut off at
    // the edges of a child widget.
    m_markSlot = new QWidget(this);
    m_markSlot->setFixedSize(96, 96);
    // The slot ignores the mouse, so clicks reach the view beneath it.
    m_markSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_markSlot, 0, Qt::AlignHCenter);
    column->addLayout(titles);
    column->addWidget(card);
    column->addWidget(credit);
}

void AboutView::paintEvent(QPaintEvent*) {
    const ui::TolmTheme theme = ui::themeOf(this);
    QPainter painter(this);
    ui::paintGround(painter, QRectF(rect()), theme);
    painter.setRenderHint(QPainter::Antialiasing);
    // The slot is a direct child of the view, so its geometry is already in the painter's
    // coordinates.
    paintMark(painter, theme, QRectF(m_markSlot->geometry()).center());
}

}  // namespace tolm::app
