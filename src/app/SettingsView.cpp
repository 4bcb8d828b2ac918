/*
 * Builds the settings form as a scrolled page of grouped rows and ties each control both ways to
 * the model's settings: a user action calls a setter, and the settings' change signals redraw the
 * controls, so no control holds its own value. Folder edits go through addScanRoot and
 * removeScanRoot, which write the whole list back and start a survey; the list's change signal
 * then rebuilds the rows and clears the note. showNote sets the note under the folder list, as an
 * alert for a refused folder or as information for one that replaced others. The test accessors
 * read the built widgets back by member or by object name.
 */
#include "app/SettingsView.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/CountText.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/ThemedLabel.h"
#include "ui/widgets/ToggleSwitch.h"

namespace tolm::app {
namespace {

using Appearance = model::AppSettings::Appearance;

// Room above and below each row's content, and between sections: the form
// with one folder fits the Settings window's 460 x 360 unscrolled.
constexpr int kRowPadding = 5;
// Added with addSpacing before each section after the first, on top of the form's 6 px spacing
// between items.
constexpr int kSectionGap = 8;

// Paths are raw bytes; decoded for display only.
QString shownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// One group of a grouped form: rows on a rounded surface, hairlines between.
class FormGroup : public ui::Panel {
public:
    // Rows sit 12 px in from the sides and 4 px from top and bottom; spacing is zero, so only row
    // padding and the dividers separate rows.
    explicit FormGroup(QWidget* parent = nullptr) : ui::Panel(8, parent) {
        m_rows = new QVBoxLayout(this);
        m_rows->setContentsMargins(12, 4, 12, 4);
        m_rows->setSpacing(0);
    }

    // Direct access for content that should bypass addRow's holder and automatic divider, as the
    // scan-roots group's inner list and Add row do.
    QVBoxLayout* rows() const { return m_rows; }

    // A divider goes in only when the layout already holds an item, so three rows give row,
    // divider, row, divider, row. Any margins the row layout had are replaced by kRowPadding above
    // and below, and the holder widget takes ownership of the layout.
    void addRow(QLayout* row) {
        if (m_rows->count() > 0) m_rows->addWidget(new ui::Divider(Qt::Horizontal, 0, this));
        auto* holder = new QWidget(this);
        row->setContentsMargins(0, kRowPadding, 0, kRowPadding);
        holder->setLayout(row);
        m_rows->addWidget(holder);
    }

private:
    QVBoxLayout* m_rows;
};

// Indented 4 px from the form's left margin, in the inkSoft role.
ui::ThemedLabel* sectionHeader(const QString& text, QWidget* parent) {
    auto* header = new ui::ThemedLabel(text, ui::uiFont(12, QFont::DemiBold), ui::ThemeRole::inkSoft, parent);
    header->setContentsMargins(4, 0, 0, 0);
    return header;
}

// Auto-repeat makes holding the button emit clicked repeatedly, and each click is one day in the
// constructor's handlers.
QToolButton* stepButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRepeat(true);
    button->setFixedSize(24, 22);
    button->setFont(ui::uiFont(14, QFont::Medium));
    return button;
}

// Segment order System, Light, Dark; the inverse of the kOrder table in the theme picker's
// handler. A value outside the three listed cases lands on the Dark segment.
int appearanceIndex(Appearance appearance) {
    switch (appearance) {
        case Appearance::system: return 0;
        case Appearance::light: return 1;
        case Appearance::dark: return 2;
    }
    return 2;
}

}  // namespace

// Zero means no age limit and reads "all"; any other count goes through countText, which is given
// both the singular and the plural noun.
QString ageFilterLabel(qint64 days) {
    const QString prefix = QStringLiteral("Age filter default: ");
    if (days == 0) return prefix + QStringLiteral("all");
    return prefix + model::countText(days, QStringLiteral("day"), QStringLiteral("days"));
}

// Both paths are decoded for display only. none and contains yield an empty string because neither
// is a refusal, and addScanRoot calls this only for same, sameFolder and inside.
QString overlapNote(const model::RootConflict& conflict, const std::string& candidate) {
    const QString wanted = shownPath(candidate);
    const QString existing = shownPath(conflict.existing);
    switch (conflict.overlap) {
        case model::RootOverlap::none: return {};
        case model::RootOverlap::same: return QStringLiteral("%1 is already in the list.").arg(wanted);
        case model::RootOverlap::sameFolder:
            return QStringLiteral(
                       "%1 was not added: it is the same folder as %2, which is already surveyed, "
                       "so its files would be counted twice.")
                .arg(wanted, existing);
        case model::RootOverlap::inside:
            return QStringLiteral(
                       "%1 was not added: it lies inside %2, which is already surveyed, "
                       "so its files would be counted twice.")
                .arg(wanted, existing);
        case model::RootOverlap::contains: return {};  // the candidate replaces what it holds
    }
    // Reached only for a value outside the enum's listed cases.
    return {};
}

// Pronoun and verb follow the count: replacing only /home with / gives "/ was added in place of
// /home: it holds it, so that folder is surveyed as part of it."; two or more roots are
// comma-joined with "them" and "those folders are".
QString replacedNote(const std::vector<std::string>& replaced, const std::string& candidate) {
    QStringList shown;
    for (const std::string& root : replaced) shown << shownPath(root);
    return QStringLiteral("%1 was added in place of %2: it holds %3, so %4 surveyed as part of it.")
        .arg(shownPath(candidate), shown.join(QStringLiteral(", ")),
             replaced.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
             replaced.size() == 1 ? QStringLiteral("that folder is") : QStringLiteral("those folders are"));
}

// Builds the four groups top to bottom, wraps the page in a scroll area, connects the model's
// signals, and only then reads the current settings into the controls.
SettingsView::SettingsView(model::AppModel& app, FolderChooser chooser, QWidget* parent)
    : QWidget(parent), m_app(app), m_chooser(std::move(chooser)) {
    // Kept so sizeHint can ask the page for its height at the preferred width.
    auto* page = new QWidget;
    m_page = page;
    page->setAutoFillBackground(false);
    auto* form = new QVBoxLayout(page);
    form->setContentsMargins(20, 12, 20, 12);
    // The scroll area must never squeeze rows below their text's height.
    form->setSizeConstraint(QLayout::SetMinimumSize);
    form->setSpacing(6);

    // Scan roots
    form->addWidget(sectionHeader(QStringLiteral("Scan roots"), page));
    auto* roots = new FormGroup(page);
    // The roots get their own inner layout so rebuildRoots can empty and refill it without
    // touching the divider and Add row after it.
    auto* rootRows = new QWidget(roots);
    m_rootRows = new QVBoxLayout(rootRows);
    m_rootRows->setContentsMargins(0, 0, 0, 0);
    m_rootRows->setSpacing(0);
    roots->rows()->addWidget(rootRows);
    // The Add row bypasses addRow, so this divider and the row's padding are placed by hand.
    roots->rows()->addWidget(new ui::Divider(Qt::Horizontal, 0, roots));
    m_add = new ui::PlainButton(QStringLiteral("Add folder…"), ui::uiFont(13), ui::ThemeRole::accent, {}, roots);
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(0, kRowPadding, 0, kRowPadding);
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    roots->rows()->addLayout(addRow);
    form->addWidget(roots);
    // Hidden until showNote is given non-empty text; showNote resets the role on every call.
    m_note = new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::alert, page);
    m_note->setWordWrap(true);
    m_note->setContentsMargins(4, 2, 4, 0);
    m_note->hide();
    form->addWidget(m_note);
    connect(m_add, &QAbstractButton::clicked, this, &SettingsView::addScanRoot);

    // Cleanup
    form->addSpacing(kSectionGap);
    form->addWidget(sectionHeader(QStringLiteral("Cleanup"), page));
    auto* cleanup = new FormGroup(page);
    m_age = new ui::ThemedLabel({}, ui::monoFont(12), ui::ThemeRole::ink, cleanup);
    m_ageDown = stepButton(QStringLiteral("−"), cleanup);
    m_ageUp = stepButton(QStringLiteral("+"), cleanup);
    m_ageDown->setToolTip(QStringLiteral("Fewer days"));
    m_ageUp->setToolTip(QStringLiteral("More days"));
    auto* ageRow = new QHBoxLayout;
    ageRow->setSpacing(2);
    ageRow->addWidget(m_age, 1);
    ageRow->addWidget(m_ageDown);
    ageRow->addWidget(m_ageUp);
    cleanup->addRow(ageRow);
    // Clamped to 0..kMaxAgeDays: at 0 the minus step gives max(0, -1) = 0 and at 365 the plus step
    // gives min(365, 366) = 365. showAge, run on each change, also disables the button at either
    // bound.
    connect(m_ageDown, &QAbstractButton::clicked, this,
            [this] { m_app.settings().setAgeFilterDays(std::max<qint64>(0, m_app.settings().ageFilterDays() - 1)); });
    connect(m_ageUp, &QAbstractButton::clicked, this, [this] {
        m_app.settings().setAgeFilterDays(std::min<qint64>(kMaxAgeDays, m_app.settings().ageFilterDays() + 1));
    });

    auto* hardDeleteText = new QVBoxLayout;
    hardDeleteText->setSpacing(2);
    hardDeleteText->addWidget(new ui::ThemedLabel(QStringLiteral("Delete permanently by default"), ui::uiFont(13),
                                                  ui::ThemeRole::ink, cleanup));
    hardDeleteText->addWidget(new ui::ThemedLabel(QStringLiteral("Off keeps cleanup reversible (moves to Trash)."),
                                                  ui::uiFont(11), ui::ThemeRole::inkSoft, cleanup));
    // No visible text of its own; the accessible name carries the label shown beside it.
    m_hardDelete = new ui::ToggleSwitch(QString(), cleanup);
    m_hardDelete->setAccessibleName(QStringLiteral("Delete permanently by default"));
    auto* hardDeleteRow = new QHBoxLayout;
    hardDeleteRow->addLayout(hardDeleteText, 1);
    hardDeleteRow->addWidget(m_hardDelete, 0, Qt::AlignVCenter);
    cleanup->addRow(hardDeleteRow);
    // toggled also fires when setChecked changes the state in code, as the model-driven update
    // does; the setter then receives the value the model already holds.
    connect(m_hardDelete, &QAbstractButton::toggled, this,
            [this](bool on) { m_app.settings().setHardDeleteEnabled(on); });
    form->addWidget(cleanup);

    // Appearance
    form->addSpacing(kSectionGap);
    form->addWidget(sectionHeader(QStringLiteral("Appearance"), page));
    auto* appearance = new FormGroup(page);
    m_theme = new ui::SegmentedControl({QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")},
                                       appearance);
    m_theme->setAccessibleName(QStringLiteral("Theme"));
    auto* themeRow = new QHBoxLayout;
    themeRow->addWidget(new ui::ThemedLabel(QStringLiteral("Theme"), ui::uiFont(13), ui::ThemeRole::ink, appearance));
    themeRow->addStretch(1);
    themeRow->addWidget(m_theme);
    appearance->addRow(themeRow);
    // index picks from kOrder, the inverse of appearanceIndex, so it relies on the control's three
    // segments staying in this order.
    connect(m_theme, &ui::SegmentedControl::currentChanged, this, [this](int index) {
        static constexpr Appearance kOrder[] = {Appearance::system, Appearance::light, Appearance::dark};
        m_app.settings().setAppearance(kOrder[index]);
    });
    form->addWidget(appearance);

    // Re-scan
    form->addSpacing(kSectionGap);
    auto* rescan = new FormGroup(page);
    m_rescan = new ui::PlainButton(QStringLiteral("Re-scan now"), ui::uiFont(13), ui::ThemeRole::accent, {}, rescan);
    auto* rescanRow = new QHBoxLayout;
    rescanRow->addWidget(m_rescan);
    rescanRow->addStretch(1);
    rescan->addRow(rescanRow);
    connect(m_rescan, &QAbstractButton::clicked, this, [this] { m_app.startScan(); });
    form->addWidget(rescan);
    form->addStretch(1);

    // widgetResizable makes the page follow the viewport's width; with the horizontal bar off,
    // only the height can scroll. The unfilled viewport lets the background behind it show
    // through.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Any change to the list, from this view or elsewhere, rebuilds the rows and clears the note.
    connect(&m_app.settings(), &model::AppSettings::scanRootsChanged, this, [this] {
        rebuildRoots();
        showNote({});
    });
    connect(&m_app.settings(), &model::AppSettings::ageFilterDaysChanged, this, &SettingsView::showAge);
    connect(&m_app.settings(), &model::AppSettings::hardDeleteEnabledChanged, this,
            [this] { m_hardDelete->setChecked(m_app.settings().hardDeleteEnabled()); });
    connect(&m_app.settings(), &model::AppSettings::appearanceChanged, this,
            [this] { m_theme->setCurrent(appearanceIndex(m_app.settings().appearance())); });

    // Fill the controls from the model once; later changes arrive through the connections above.
    rebuildRoots();
    showAge();
    m_hardDelete->setChecked(m_app.settings().hardDeleteEnabled());
    m_theme->setCurrent(appearanceIndex(m_app.settings().appearance()));
}

// heightForWidth returns -1 when the page's layout has no height-for-width, and the plain size
// hint is used instead. The cap is integer math: 1000 px of available height caps at 900.
QSize SettingsView::sizeHint() const {
    int height = m_page->heightForWidth(kPreferredWidth);
    if (height < 0) height = m_page->sizeHint().height();
    if (const QScreen* shownOn = screen()) {
        height = std::min(height, shownOn->availableGeometry().height() * 9 / 10);
    }
    return {kPreferredWidth, height};
}

// With no chooser, a cancelled dialog or an empty path, nothing changes, the note included.
void SettingsView::addScanRoot() {
    if (!m_chooser) return;
    const std::optional<std::string> chosen = m_chooser(this);
    if (!chosen || chosen->empty()) return;
    const model::RootConflict conflict = model::scanRootConflict(m_app.settings().scanRoots(), *chosen);
    // same, sameFolder and inside refuse the folder and leave the list unchanged; none and
    // contains go on to add it.
    if (conflict.overlap != model::RootOverlap::none && conflict.overlap != model::RootOverlap::contains) {
        showNote(overlapNote(conflict, *chosen));
        return;
    }
    // A folder that holds roots takes their place ("/" in place of the home
    // folder surveys the whole computer).
    const std::vector<std::string> replaced = model::rootsInside(m_app.settings().scanRoots(), *chosen);
    // Copy the list, drop every entry that the new folder holds, and append the new folder last.
    std::vector<std::string> roots = m_app.settings().scanRoots();
    std::erase_if(roots, [&](const std::string& root) {
        return std::find(replaced.begin(), replaced.end(), root) != replaced.end();
    });
    roots.push_back(*chosen);
    // Must come before showNote: the scanRootsChanged handler clears the note, so a note set
    // earlier would be wiped.
    m_app.settings().setScanRoots(std::move(roots));
    if (replaced.empty()) {
        showNote({});
    } else {
        // Done as asked, and said why: information, not an alert.
        showNote(replacedNote(replaced, *chosen), false);
    }
    // Starts a survey both for a plain addition and for a replacement.
    m_app.startScan();
}

// std::erase removes every entry equal to root; the list is written back and a survey starts even
// when nothing matched.
void SettingsView::removeScanRoot(const std::string& root) {
    std::vector<std::string> roots = m_app.settings().scanRoots();
    std::erase(roots, root);
    m_app.settings().setScanRoots(std::move(roots));
    m_app.startScan();
}

void SettingsView::rebuildRoots() {
    // takeAt(0) returns null once the layout is empty, which ends the loop; the dividers between
    // rows are widgets too and are removed the same way.
    while (QLayoutItem* item = m_rootRows->takeAt(0)) {
        // The click that removed a root may still be running in this row's
        // button: let the old rows go once control is back in the loop.
        if (QWidget* old = item->widget()) {
            old->hide();
            // Detached at once so findChildren in shownRoots and removeButtonCount no longer finds
            // the old rows before deleteLater runs.
            old->setParent(nullptr);
            old->deleteLater();
        }
        // Deletes only the layout item; the widget it held is scheduled separately above.
        delete item;
    }
    const std::vector<std::string>& roots = m_app.settings().scanRoots();
    // A lone root gets no remove button, so this form cannot empty the list.
    const bool removable = roots.size() >= 2;
    for (size_t i = 0; i < roots.size(); ++i) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, kRowPadding, 0, kRowPadding);
        auto* path = new ui::ThemedLabel(shownPath(roots[i]), ui::monoFont(12), ui::ThemeRole::ink, row);
        path->setElideMode(Qt::ElideMiddle);
        // The full path, which the middle elision may cut; escaped so the path is not read as rich
        // text.
        path->setToolTip(shownPath(roots[i]).toHtmlEscaped());
        path->setObjectName(QStringLiteral("scanRootPath"));
        layout->addWidget(path, 1);
        if (removable) {
            auto* remove = new ui::SymbolButton("minus.circle", 16, row);
            remove->setObjectName(QStringLiteral("removeScanRoot"));
            remove->setToolTip(QStringLiteral("Remove"));
            // Copied for the lambda, which outlives this loop and the model's vector the path came
            // from.
            const std::string root = roots[i];
            connect(remove, &QAbstractButton::clicked, this, [this, root] { removeScanRoot(root); });
            layout->addWidget(remove);
        }
        if (i > 0) m_rootRows->addWidget(new ui::Divider(Qt::Horizontal));
        m_rootRows->addWidget(row);
    }
    // The rows changed, so layouts re-query sizeHint and the window can follow the new height.
    updateGeometry();
}

// Disabling a button at its bound also ends any auto-repeat that reached it.
void SettingsView::showAge() {
    const qint64 days = m_app.settings().ageFilterDays();
    m_age->setText(ageFilterLabel(days));
    m_ageDown->setEnabled(days > 0);
    m_ageUp->setEnabled(days < kMaxAgeDays);
}

// The role is set on every call, so information shown after an alert is drawn in inkSoft; empty
// text hides the label, and updateGeometry lets the height follow.
void SettingsView::showNote(const QString& note, bool alert) {
    m_note->setRole(alert ? ui::ThemeRole::alert : ui::ThemeRole::inkSoft);
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    updateGeometry();
}

// The label text is the decoded path, not the raw bytes stored in the settings.
QStringList SettingsView::shownRoots() const {
    QStringList paths;
    for (const ui::ThemedLabel* label : findChildren<ui::ThemedLabel*>(QStringLiteral("scanRootPath"))) {
        paths << label->text();
    }
    return paths;
}

int SettingsView::removeButtonCount() const {
    return static_cast<int>(findChildren<QAbstractButton*>(QStringLiteral("removeScanRoot")).size());
}

QString SettingsView::ageText() const { return m_age->text(); }
QString SettingsView::noteText() const { return m_note->text(); }
// isHidden rather than isVisible, so the answer does not depend on whether the window itself is
// shown.
bool SettingsView::noteShown() const { return !m_note->isHidden(); }
// True when showNote was last called with alert set, including the note's initial alert role
// before any call.
bool SettingsView::noteIsAlert() const { return m_note->role() == ui::ThemeRole::alert; }

}  // namespace tolm::app
