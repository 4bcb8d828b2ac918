/*
 * Builds the System screen's results page as one scrolling column of cards, each filled from the
 * application model or the snapshot model. Each card keeps a fixed head: its eyebrow, plus a note
 * for disk images and a refresh button for snapshots. The rest of the card is a body that its show
 * method clears with clearFrom and rebuilds when its model signals. The constructor calls every
 * show method once, so the page is filled before any signal arrives. A snapshot change rebuilds
 * both the snapshot card and the command output line. Show in Folder failures appear in the
 * message line under the header, which each disk-image rebuild hides again.
 */
#include "screens/system/SystemPage.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QScrollArea>
#include <QVBoxLayout>

#include "engine/survey/DiskImageAdvice.h"
#include "model/AppModel.h"
#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/SnapshotModel.h"
#include "model/ToQString.h"
#include "screens/system/SystemFigures.h"
#include "ui/FileReveal.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/Eyebrow.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/ScrollColumn.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/StatBlock.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/Tag.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {
namespace {

using ui::ThemedLabel;
using ui::ThemeRole;

// The disk-image rows' tint.
const QColor kDiskTint(0x7C, 0x83, 0xFF);

ThemedLabel* note(const QString& text, double size = 11, ThemeRole role = ThemeRole::inkSoft) {
    auto* label = new ThemedLabel(text, ui::uiFont(size), role);
    label->setWordWrap(true);
    return label;
}

// A card holding a vertical stack with the given spacing; returns the stack.
QVBoxLayout* addCard(QVBoxLayout* column, int spacing, QWidget** cardOut = nullptr) {
    // The body expands horizontally so the stack fills the card's width. Callers get the stack,
    // not the card, and the show methods later clear it from an index past its head.
    auto* card = new ui::Card(18);
    auto* body = new QWidget;
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    card->setContent(body);
    column->addWidget(card);
    // Only the disk-image card asks for the card itself, so that it can be hidden when there are
    // no images.
    if (cardOut != nullptr) *cardOut = card;
    return stack;
}

// Removes and deletes every item of a layout from `first` on.
void clearFrom(QVBoxLayout* layout, int first) {
    // Items before first are kept: clearFrom(m_diskRows, 2) keeps the eyebrow and the note.
    // Widgets go through deleteLater rather than delete, because a rebuild can run from inside the
    // clicked signal of a button being removed, such as delete or Thin.
    while (layout->count() > first) {
        QLayoutItem* item = layout->takeAt(first);
        if (QWidget* widget = item->widget()) widget->deleteLater();
        // A nested layout gives up its direct items one level deep, and their widgets are also
        // deleted later.
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0)) {
                if (child->widget()) child->widget()->deleteLater();
                delete child;
            }
        }
        delete item;
    }
}

// A horizontal line of widgets; a null entry is flexible space.
QWidget* row(int spacing, std::initializer_list<QWidget*> items) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items) {
        // A null entry becomes a stretch of factor 1. For example, {eyebrow, nullptr, refresh}
        // pushes the refresh button to the right edge.
        if (item == nullptr) {
            layout->addStretch(1);
        } else {
            layout->addWidget(item, 0, Qt::AlignVCenter);
        }
    }
    return line;
}

// The kind tag of a snapshot row: ink on soft ink for an OS update, on soft
// accent for a timeline snapshot, at a quarter opacity.
ui::Tag* kindTag(const QString& text, bool osUpdate) {
    auto* tag = new ui::Tag(text, ui::uiFont(9, QFont::DemiBold), ThemeRole::ink,
                            osUpdate ? ThemeRole::inkSoft : ThemeRole::accentSoft, 0.25, QSize(12, 4));
    // The tag is fixed at its size hint, so a row's stretch cannot widen it.
    tag->setFixedSize(tag->sizeHint());
    return tag;
}

}  // namespace

SystemPage::SystemPage(model::AppModel& app, model::SnapshotModel& snapshots, ui::FileRevealer& revealer,
                       QWidget* parent)
    : QWidget(parent), m_app(app), m_snapshots(snapshots), m_revealer(revealer) {
    setAttribute(Qt::WA_StyledBackground, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A column at most 760 wide, centred in the width.
    auto* scroll = new ui::ScrollColumn(760 + 2 * 28, 28, 20);
    outer->addWidget(scroll);
    QVBoxLayout* column = scroll->column();

    column->addWidget(new ui::ModuleHeader(model::Screen::system, QStringLiteral("System & snapshots"),
                                           QStringLiteral("what the survey can't show")));
    // The message line: what a Show in Folder could not do.
    m_message = note({}, 12, ThemeRole::alert);
    m_message->setObjectName(QStringLiteral("systemMessage"));
    // The line starts hidden; only the Show in Folder callback in showDiskImages shows it, and
    // each disk-image rebuild hides it.
    m_message->hide();
    column->addWidget(m_message);

    // Capacity.
    m_capacity = addCard(column, 12);
    m_capacity->addWidget(new ui::Eyebrow(QStringLiteral("Capacity")));

    // Disk images & VMs.
    m_diskRows = addCard(column, 10, &m_diskCard);
    m_diskRows->addWidget(new ui::Eyebrow(QStringLiteral("Disk images & VMs")));
    // The eyebrow and this note are items 0 and 1, which is why showDiskImages clears from 2.
    m_diskRows->addWidget(note(
        QStringLiteral("Big disk-image and virtual-machine files. These often hold far more space than they really use "
                       "\u2014 compacting reclaims it.")));

    // Local snapshots.
    m_snapshotRows = addCard(column, 12);
    auto* refresh = new ui::SymbolButton("arrow.clockwise", 11);
    refresh->setToolTip(QStringLiteral("List the snapshots again"));
    refresh->setAccessibleName(QStringLiteral("Refresh snapshots"));
    // The button calls the model directly; the card is redrawn later, when the model emits
    // changed.
    connect(refresh, &QAbstractButton::clicked, &m_snapshots, &model::SnapshotModel::refreshSnapshots);
    m_refresh = refresh;
    // The eyebrow, a stretch and the refresh button form item 0, which is why showSnapshots clears
    // from 1.
    m_snapshotRows->addWidget(row(8, {new ui::Eyebrow(QStringLiteral("Local snapshots")), nullptr, refresh}));

    // Protected areas.
    QVBoxLayout* protectedRows = addCard(column, 6);
    protectedRows->addWidget(new ui::Eyebrow(QStringLiteral("Protected areas")));
    protectedRows->addWidget(
        note(QStringLiteral(
                 "Folders that only the administrator can read stay invisible to Tolm \u2014 it can't list them, and "
                 "never claims to. The gap between your survey and the volume total lives there."),
             12));
    m_blocked = note({});
    protectedRows->addWidget(m_blocked);

    // The output is selectable so the user can copy a command's text.
    m_output = new ThemedLabel({}, ui::monoFont(10), ThemeRole::inkSoft);
    m_output->setWordWrap(true);
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_output);
    // The final stretch keeps the cards at the top when they are shorter than the view.
    column->addStretch(1);

    // Each model signal rebuilds only the card that depends on it.
    connect(&m_app, &model::AppModel::volumeChanged, this, &SystemPage::showCapacity);
    connect(&m_app, &model::AppModel::insightsChanged, this, &SystemPage::showDiskImages);
    connect(&m_app, &model::AppModel::blockedPathsChanged, this, &SystemPage::showProtected);
    connect(&m_snapshots, &model::SnapshotModel::changed, this, [this] {
        showSnapshots();
        showOutput();
    });
    showCapacity();
    showDiskImages();
    showSnapshots();
    showProtected();
    showOutput();
}

void SystemPage::showCapacity() {
    // Keeps only the eyebrow at index 0.
    clearFrom(m_capacity, 1);
    const auto figures = capacityFigures(m_app.volume());
    if (!figures) {
        m_capacity->addWidget(note(QStringLiteral("Volume capacity unavailable."), 12));
        return;
    }
    // The null entry at the end becomes a stretch, so the four blocks sit together at the left.
    m_capacity->addWidget(
        row(28, {
                    new ui::StatBlock(QStringLiteral("total"), model::formatBytes(figures->total), false),
                    new ui::StatBlock(QStringLiteral("used"), model::formatBytes(figures->used), false),
                    new ui::StatBlock(QStringLiteral("free"), model::formatBytes(figures->free), false),
                    new ui::StatBlock(QStringLiteral("reserved"), model::formatBytes(figures->reserved), true),
                    nullptr,
                }));
    m_capacity->addWidget(note(QStringLiteral(
        "Reserved space is kept back by the file system for the administrator; ordinary programs can't use "
        "it. It's not junk.")));
}

void SystemPage::showDiskImages() {
    clearFrom(m_diskRows, 2);
    // A failure about the rows that were shown means nothing for new ones.
    m_message->hide();
    const auto& images = m_app.insights().diskImages;
    // The card hides when the list is empty, but its eyebrow and note stay in place for the next
    // rebuild.
    m_diskCard->setVisible(!images.empty());
    // At most kMaxDiskImageRows rows are built: with 12 images, the first 8 in the insights' order
    // are shown.
    const size_t shown = std::min<size_t>(images.size(), kMaxDiskImageRows);
    for (size_t i = 0; i < shown; ++i) {
        const engine::LargeFile& file = images[i];
        const std::string& path = file.path;
        // The path splits at its last slash. "/home/a/vm.img" gives folder "/home/a" and name
        // "vm.img". "/x.img" gives an empty folder, and a path with no slash is all name with an
        // empty folder.
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

        auto* names = new QWidget;
        auto* nameStack = new QVBoxLayout(names);
        nameStack->setContentsMargins(0, 0, 0, 0);
        nameStack->setSpacing(1);
        nameStack->addWidget(new ThemedLabel(model::toQString(name), ui::uiFont(12)));
        auto* folderLabel =
            new ThemedLabel(model::homeRelativePath(folder, m_app.home()), ui::monoFont(10), ThemeRole::inkSoft);
        folderLabel->setElideMode(Qt::ElideMiddle);
        // The Ignored horizontal policy lets the folder label shrink below its text width and
        // elide in the middle instead of widening the row.
        folderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        nameStack->addWidget(folderLabel);
        names->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

        auto* icon = new ui::SymbolIcon("externaldrive.fill", 13, ThemeRole::ink, nullptr, 18);
        icon->setFixedColor(kDiskTint);
        auto* size = new ThemedLabel(model::formatBytes(file.size), ui::monoFont(13, QFont::Medium));
        auto* reveal = new ui::SymbolButton("magnifyingglass", 11);
        reveal->setToolTip(QStringLiteral("Show in Folder"));
        reveal->setAccessibleName(QStringLiteral("Show in Folder"));
        // The path is copied into the handler because file refers into the insights vector, which
        // a later change can replace.
        connect(reveal, &QAbstractButton::clicked, this, [this, path] {
            // A text handed to this callback is rewritten by homeRelativeText against the home
            // folder and shown in the message line.
            ui::showInFolder(m_revealer, path, this, [this](const QString& text) {
                m_message->setText(model::homeRelativeText(text, m_app.home()));
                m_message->show();
            });
        });

        auto* entry = new QWidget;
        auto* entryStack = new QVBoxLayout(entry);
        entryStack->setContentsMargins(0, 3, 0, 3);
        entryStack->setSpacing(3);
        auto* line = new QWidget;
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(10);
        lineLayout->addWidget(icon, 0, Qt::AlignVCenter);
        lineLayout->addWidget(names, 1);
        lineLayout->addWidget(size, 0, Qt::AlignVCenter);
        lineLayout->addWidget(reveal, 0, Qt::AlignVCenter);
        entryStack->addWidget(line);
        auto* advice = new ThemedLabel(model::toQString(engine::diskImageAdvice(path)), ui::uiFont(10));
        advice->setFixedColor(kDiskTint);
        advice->setWordWrap(true);
        advice->setContentsMargins(28, 0, 0, 0);
        entryStack->addWidget(advice);
        m_diskRows->addWidget(entry);
    }
}

void SystemPage::showSnapshots() {
    clearFrom(m_snapshotRows, 1);
    // A listing under way, or none yet this visit, shows only a spinner; the rows and their
    // buttons are gone until the listing answers.
    if (m_snapshots.loading() || m_snapshots.listing() == model::SnapshotModel::Listing::notYet) {
        m_snapshotRows->addWidget(new ui::SmallSpinner);
        return;
    }
    switch (m_snapshots.listing()) {
        // notYet was handled above; listed falls through to draw the rows.
        case model::SnapshotModel::Listing::notYet: break;
        case model::SnapshotModel::Listing::noTool:
            m_snapshotRows->addWidget(
                note(QStringLiteral(
                         "No snapshot tool is set up for this computer's system volume \u2014 snapper isn't installed, "
                         "or has no configuration for /."),
                     12));
            return;
        case model::SnapshotModel::Listing::failed:
            m_snapshotRows->addWidget(note(
                QStringLiteral("Couldn't list the local snapshots: ") + m_snapshots.failure(), 12, ThemeRole::alert));
            return;
        case model::SnapshotModel::Listing::listed: break;
    }
    if (m_snapshots.snapshots().empty()) {
        m_snapshotRows->addWidget(note(QStringLiteral("No local snapshots. Nothing to thin."), 12));
        return;
    }
    m_snapshotRows->addWidget(note(QStringLiteral(
        "snapper doesn't report a size per snapshot here \u2014 only whether its clean-up rules may free each "
        "one.")));
    // While a command runs, every delete button and the Thin button are built disabled; the next
    // changed() rebuilds them.
    const bool idle = !m_snapshots.actionRunning();
    for (const services::LocalSnapshot& snapshot : m_snapshots.snapshots()) {
        auto* state = new ThemedLabel(snapshot.purgeable ? QStringLiteral("freeable") : QStringLiteral("pinned"),
                                      ui::uiFont(10), snapshot.purgeable ? ThemeRole::accent : ThemeRole::inkSoft);
        auto* remove = new ui::PlainButton(QStringLiteral("delete"), ui::uiFont(11), ThemeRole::alert);
        // Delete is enabled only for a freeable snapshot while no command runs; a pinned
        // snapshot's button also shows faded at 0.4 opacity.
        remove->setEnabled(snapshot.purgeable && idle);
        if (!snapshot.purgeable) remove->setOpacity(0.4);
        remove->setAccessibleName(QStringLiteral("Delete snapshot ") + QString::fromStdString(snapshot.name));
        // The snapshot is copied into the handler, so a click names this snapshot even if the
        // model's list has changed since.
        connect(remove, &QAbstractButton::clicked, this, [this, snapshot] { m_snapshots.deleteAction(snapshot); });
        m_snapshotRows->addWidget(row(10, {
                                              kindTag(snapshotKindText(snapshot), snapshot.isOSUpdate),
                                              new ThemedLabel(snapshotDateText(snapshot), ui::uiFont(12)),
                                              nullptr,
                                              state,
                                              remove,
                                          }));
    }
    m_snapshotRows->addWidget(new ui::Divider);
    auto* thin = new ui::CapsuleButton(QStringLiteral("Thin 5 GB"), ui::uiFont(12, QFont::Medium), QSize(12, 6));
    thin->setEnabled(idle);
    connect(thin, &QAbstractButton::clicked, &m_snapshots, &model::SnapshotModel::thinAction);
    auto* thinRow = new QWidget;
    auto* thinLayout = new QHBoxLayout(thinRow);
    thinLayout->setContentsMargins(0, 0, 0, 0);
    thinLayout->setSpacing(10);
    thinLayout->addWidget(
        note(QStringLiteral("Prefer thinning \u2014 let snapper's clean-up rules choose what to free.")), 1);
    thinLayout->addWidget(thin, 0, Qt::AlignVCenter);
    m_snapshotRows->addWidget(thinRow);
}

void SystemPage::showProtected() {
    // The same text decides visibility: a count below 1 gives an empty text, which hides the line.
    const QString text = blockedFoldersText(m_app.blockedPaths());
    m_blocked->setText(text);
    m_blocked->setVisible(!text.isEmpty());
}

void SystemPage::showOutput() {
    const auto& output = m_snapshots.lastActionOutput();
    // The line is hidden both when no command has run (no value) and when the command's text is
    // empty.
    const bool shown = output && !output->isEmpty();
    m_output->setText(shown ? *output : QString());
    m_output->setVisible(shown);
}

}  // namespace tolm::screens
