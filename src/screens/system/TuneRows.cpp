/*
 * Builds one row of the Tune screen's background-item list and tracks whether its entry is being
 * removed. The constructor lays out the tick box, the icon, and the label over the home-relative
 * path. It then adds either a tag for an unremovable entry, which is dimmed to 0.6, or a hidden
 * spinner and busy text for a removable one. setBusy switches a removable row between idle and
 * busy, and dim applies the row's opacity through a graphics effect.
 */
#include "screens/system/TuneRows.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/HomePath.h"
#include "ui/BusyText.h"
#include "ui/FileIcons.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/TickMenu.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

TuneAgentRow::TuneAgentRow(const model::TuneModel::Agent& agent, bool ticked, const std::string& home, QWidget* parent)
    : QWidget(parent), m_path(agent.path), m_removable(agent.removable), m_opacity(agent.removable ? 1.0 : 0.6) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    m_check = new QCheckBox;
    m_check->setChecked(ticked);
    m_check->setEnabled(agent.removable);
    m_check->setAccessibleName(agent.label);
    // The row re-emits the box's toggled as its own signal, so a listener can connect to the row
    // itself.
    connect(m_check, &QCheckBox::toggled, this, &TuneAgentRow::toggled);
    row->addWidget(m_check);
    ui::installTickMenu(this, m_check);

    auto* icon = new QLabel;
    // Takes the icon from the entry's program when it names one, otherwise from the entry's own
    // file.
    const std::string& iconPath = agent.program ? *agent.program : agent.path;
    icon->setPixmap(ui::fileTypeIcon(QString::fromStdString(iconPath)).pixmap(22, 22));
    icon->setFixedSize(22, 22);
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_label = new ui::ThemedLabel(agent.label, ui::uiFont(12));
    m_label->setElideMode(Qt::ElideRight);
    texts->addWidget(m_label);
    m_pathLine =
        new ui::ThemedLabel(model::homeRelativePath(agent.path, home), ui::monoFont(10), ui::ThemeRole::inkSoft);
    m_pathLine->setElideMode(Qt::ElideMiddle);
    texts->addWidget(m_pathLine);
    row->addLayout(texts, 1);

    if (!agent.removable) {
        m_tag = new ui::ThemedLabel(
            agent.overridesSystem ? QStringLiteral("turns off a system item") : QStringLiteral("system"),
            ui::uiFont(10), ui::ThemeRole::inkSoft);
        row->addWidget(m_tag);
        // Applied once and never undone, because setBusy returns at once for unremovable rows.
        dim(m_opacity);
    } else {
        // The spinner and busy text exist only on removable rows; setBusy's early return keeps the
        // other rows from reaching these null pointers.
        m_spinner = new ui::SmallSpinner;
        m_spinner->hide();
        row->addWidget(m_spinner);
        m_moving =
            new ui::ThemedLabel(ui::busyText(engine::RemovalMode::trash), ui::uiFont(10), ui::ThemeRole::inkSoft);
        m_moving->hide();
        row->addWidget(m_moving);
    }
}

void TuneAgentRow::dim(double opacity) {
    m_opacity = opacity;
    if (opacity >= 1.0) {
        // At full opacity the effect is dropped instead of being kept at 1.0.
        setGraphicsEffect(nullptr);
        return;
    }
    // A new effect replaces the previous one, which QWidget deletes when it installs the new
    // effect.
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(opacity);
    setGraphicsEffect(effect);
}

void TuneAgentRow::setBusy(std::optional<engine::RemovalMode> going) {
    // Only the user's own entries are ever moved.
    if (!m_removable) return;
    // The text is updated even when busyness does not change, so a removal that switches mode
    // while running relabels the row.
    if (going) m_moving->setText(ui::busyText(*going));
    const bool busy = going.has_value();
    // When busyness is unchanged, the tick box, spinner and dimming are already right.
    if (busy == m_busy) return;
    m_busy = busy;
    m_check->setEnabled(!busy);
    m_spinner->setVisible(busy);
    m_moving->setVisible(busy);
    dim(busy ? 0.6 : 1.0);
}

QString TuneAgentRow::tag() const {
    // While busy, the busy text takes the place of any other tag.
    if (m_busy) return m_moving->text();
    return m_tag ? m_tag->text() : QString();
}

double TuneAgentRow::opacity() const { return m_opacity; }

}  // namespace tolm::screens
