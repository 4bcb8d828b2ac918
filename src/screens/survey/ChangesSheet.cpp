/*
 * Builds a fixed-size dialog that lists folder changes in up to three sections (grew, appeared,
 * vanished), adding a section only when its list is non-empty. buildSection makes each section and
 * records three things: the section widget, its heading, and each row's icon and amount label.
 * recolour walks the recorded rows and paints them in their section's colour, adjusted against the
 * theme's ground. It runs once at the end of construction and again on every palette change, so
 * every row must be recorded before the first call. The test accessors find a section's labels by
 * object name, so buildSection and those accessors must use the same names.
 */
#include "screens/survey/ChangesSheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "model/FormatBytes.h"
#include "screens/survey/SurveyFigures.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/Eyebrow.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

namespace {

// Object names given to each row's amount and name labels; amountTexts and nameTexts look labels
// up by these, so both sides must keep using the same constants.
constexpr char kAmountName[] = "changeAmount";
constexpr char kNameName[] = "changeName";

}  // namespace

ChangesSheet::ChangesSheet(const model::FolderChanges& changes, QWidget* parent) : ui::Sheet(parent) {
    setWindowTitle(QStringLiteral("What changed"));
    setFixedSize(kWidth, kHeight);

    // Zero margins and spacing let the header, divider and scroll area meet edge to edge; the
    // inner gaps come from the header and body layouts' own margins.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::ThemedLabel(QStringLiteral("What changed"), ui::uiFont(17, QFont::DemiBold)));
    titles->addWidget(
        new ui::ThemedLabel(QStringLiteral("since your previous survey"), ui::uiFont(11), ui::ThemeRole::inkSoft));
    header->addLayout(titles);
    header->addStretch(1);
    auto* done = new ui::CapsuleButton(QStringLiteral("Done"));
    done->setPadding(QSize(16, 7));
    // Accepting the dialog closes it; as the default button, Done also answers Return.
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    setDefaultButton(done);
    m_done = done;
    header->addWidget(done, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(new ui::Divider);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Neither the viewport nor the body fills its background, so the sheet's own ground shows
    // through behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* sections = new QVBoxLayout(body);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(18);

    // Sections are added in the fixed order grew, appeared, vanished, and only when non-empty, so
    // a section index counts only the shown sections: with no growth, index 0 is Appeared.
    if (!changes.grew.empty()) {
        // No colour here: recolour resolves it to the theme's accent on every pass, so Grew
        // follows accent changes.
        sections->addWidget(buildSection(QStringLiteral("Grew"), changes.grew, std::nullopt, Kind::grew));
    }
    if (!changes.appeared.empty()) {
        sections->addWidget(
            buildSection(QStringLiteral("Appeared"), changes.appeared, QColor(62, 155, 255), Kind::appeared));
    }
    if (!changes.gone.empty()) {
        sections->addWidget(buildSection(QStringLiteral("Vanished"), changes.gone, QColor(50, 199, 123), Kind::gone));
    }
    // The placeholder shows only when all three lists are empty; m_sections then stays empty and
    // the accessors return empty lists.
    if (changes.grew.empty() && changes.appeared.empty() && changes.gone.empty()) {
        auto* none = new ui::ThemedLabel(QStringLiteral("No notable folder changes since the last survey."),
                                         ui::uiFont(13), ui::ThemeRole::inkSoft);
        none->setObjectName(QStringLiteral("noChanges"));
        sections->addWidget(none);
    }
    sections->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Runs after every row is recorded in m_tinted, giving the rows their first colour before any
    // palette change arrives.
    recolour();
}

QColor ChangesSheet::sectionInk(const QColor& color, const ui::TolmTheme& theme) {
    // The sheet's ground runs from groundHi to ground: readable on both ends.
    return ui::readableOn(ui::readableOn(color, theme.ground), theme.groundHi);
}

void ChangesSheet::recolour() {
    // The theme is read from the widget at each call, so a new palette's accent reaches the rows
    // that have no colour of their own.
    const ui::TolmTheme theme = ui::themeOf(this);
    // Only the icon and amount take the section colour; the name and path labels keep their themed
    // roles.
    for (const Tinted& row : m_tinted) {
        const QColor ink = sectionInk(row.color.value_or(theme.accent), theme);
        row.icon->setFixedColor(ink);
        row.amount->setFixedColor(ink);
    }
}

void ChangesSheet::changeEvent(QEvent* event) {
    ui::Sheet::changeEvent(event);
    // The sheet takes its window's palette as it opens.
    if (event->type() == QEvent::PaletteChange) recolour();
}

// Grew shows the difference: an old size of 1 GB and a new size of 1.5 GB give "+" with
// formatBytes of 0.5 GB. Appeared shows the whole new size.
QString ChangesSheet::amountText(const model::FolderChange& change, Kind kind) {
    switch (kind) {
        case Kind::grew: return QStringLiteral("+") + model::formatBytes(change.newSize - change.oldSize);
        case Kind::appeared: return QStringLiteral("+") + model::formatBytes(change.newSize);
        // Vanished leaves the switch, so the return below serves it, as it would any value outside
        // the enum.
        case Kind::gone: break;
    }
    return QStringLiteral("\u2212") + model::formatBytes(change.oldSize);
}

QWidget* ChangesSheet::buildSection(const QString& word, const std::vector<model::FolderChange>& list,
                                    std::optional<QColor> color, Kind kind) {
    auto* section = new QWidget;
    auto* rows = new QVBoxLayout(section);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // The count is of the whole list, not the rows shown: 14 changes give "Grew (14)" over 12
    // rows.
    const QString heading = QStringLiteral("%1 (%2)").arg(word).arg(list.size());
    // Headings and sections are appended in the same call, so index i in m_headings names the
    // widget at index i in m_sections.
    m_headings << heading;
    rows->addWidget(new ui::Eyebrow(heading));

    // Rows beyond kRowsPerSection are not built; they appear only in the heading's count.
    const std::size_t shown = std::min<std::size_t>(list.size(), kRowsPerSection);
    for (std::size_t i = 0; i < shown; ++i) {
        const model::FolderChange& change = list[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // The icon starts in the accent role; recolour then gives it a fixed colour.
        auto* icon = new ui::SymbolIcon("folder.fill", 12, ui::ThemeRole::accent, nullptr, 16);
        row->addWidget(icon, 0, Qt::AlignVCenter);

        auto* labels = new QVBoxLayout;
        labels->setSpacing(1);
        // The first line shows the last path component; the full path follows on the line below.
        auto* name = new ui::ThemedLabel(lastPathComponent(change.path), ui::uiFont(12));
        name->setObjectName(QString::fromLatin1(kNameName));
        name->setWordWrap(true);
        labels->addWidget(name);
        auto* path = new ui::ThemedLabel(change.path, ui::monoFont(9), ui::ThemeRole::inkSoft);
        path->setElideMode(Qt::ElideMiddle);
        // An ignored horizontal size policy lets the path label shrink below its text width, so a
        // long path is elided in the middle instead of widening the sheet.
        path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        labels->addWidget(path);
        row->addLayout(labels, 1);

        auto* amount = new ui::ThemedLabel(amountText(change, kind), ui::monoFont(12, QFont::Medium));
        amount->setObjectName(QString::fromLatin1(kAmountName));
        // The colour is kept as an optional so that an absent colour is resolved to the accent at
        // each recolour rather than fixed now.
        m_tinted.push_back({color, icon, amount});
        row->addWidget(amount, 0, Qt::AlignVCenter);
        rows->addLayout(row);
    }
    m_sections << section;
    return section;
}

QStringList ChangesSheet::amountTexts(int section) const {
    QStringList texts;
    // An out-of-range index, or any index when no sections were built, gives an empty list.
    if (section < 0 || section >= m_sections.size()) return texts;
    // The search runs recursively under the section widget, which the labels belong to once their
    // row layouts sit in its layout.
    for (auto* label : m_sections[section]->findChildren<QLabel*>(QString::fromLatin1(kAmountName))) {
        texts << label->text();
    }
    return texts;
}

QStringList ChangesSheet::nameTexts(int section) const {
    QStringList texts;
    if (section < 0 || section >= m_sections.size()) return texts;
    for (auto* label : m_sections[section]->findChildren<QLabel*>(QString::fromLatin1(kNameName))) {
        texts << label->text();
    }
    return texts;
}

}  // namespace tolm::screens
