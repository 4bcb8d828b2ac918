/*
 * Places the pulsing orb, the status line, the progress bar and the detail in a centred column by
 * hand, with 18-pixel gaps. columnHeight sums the same heights that layOut steps through, so the
 * minimum size and the placement agree. setStatus, setDetail and every resize run layOut again.
 */
#include "ui/widgets/ModuleScanningFace.h"

#include <QCoreApplication>

#include <algorithm>

#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/ModuleOrb.h"
#include "ui/widgets/ModuleProgressBar.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {
namespace {

constexpr int kSpacing = 18;
constexpr int kBarWidth = 300;

}  // namespace

ModuleScanningFace::ModuleScanningFace(model::Screen screen, const QString& status, const QString& detail,
                                       QWidget* parent)
    : QWidget(parent),
      m_orb(new ModuleOrb(screen, true, this)),
      m_status(new ThemedLabel(status, uiFont(15, QFont::Medium), ThemeRole::ink, this)),
      m_bar(new ModuleProgressBar(tint(screen), kBarWidth, this)),
      m_detail(new NumericLabel({}, monoFont(12, QFont::Medium), ThemeRole::inkSoft, this)) {
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_detail->setAlignment(Qt::AlignHCenter);
    m_orb->lower();
    setDetail(detail);
}

void ModuleScanningFace::setStatus(const QString& status) {
    m_status->setText(status);
    layOut();
}

void ModuleScanningFace::setDetail(const QString& detail) {
    // The placeholder is looked up under the "ModuleScanningFace" translation context, which the
    // translation files must use.
    m_detail->setText(detail.isEmpty() ? QCoreApplication::translate("ModuleScanningFace", "working…") : detail, true);
    layOut();
}

QString ModuleScanningFace::shownDetail() const { return m_detail->text(); }

int ModuleScanningFace::columnHeight() const {
    // The column's height is 224 for the orb, then 18, the status, 18, the bar's 6, 18 and the
    // detail.
    return ModuleOrb::kSide + kSpacing + m_status->sizeHint().height() + kSpacing + ModuleProgressBar::kHeight +
           kSpacing + m_detail->sizeHint().height();
}

QSize ModuleScanningFace::minimumSizeHint() const {
    return {ModuleOrb::kSide + 2 * ModuleOrb::kOverhang, columnHeight()};
}

void ModuleScanningFace::resizeEvent(QResizeEvent*) { layOut(); }

void ModuleScanningFace::layOut() {
    const int w = width();
    const int cx = w / 2;
    // The column is centred vertically and clamped at 0 when the frame is shorter than the column.
    int y = std::max(0, (height() - columnHeight()) / 2);
    const int m = ModuleOrb::kOverhang;
    m_orb->setGeometry(cx - ModuleOrb::kSide / 2 - m, y - m, ModuleOrb::kSide + 2 * m, ModuleOrb::kSide + 2 * m);
    y += ModuleOrb::kSide + kSpacing;
    const int statusHeight = m_status->sizeHint().height();
    m_status->setGeometry(0, y, w, statusHeight);
    y += statusHeight + kSpacing;
    // The bar's size was fixed at construction, so it is only moved here. Centring uses kBarWidth,
    // the width the bar was built with.
    m_bar->move(cx - kBarWidth / 2, y);
    y += ModuleProgressBar::kHeight + kSpacing;
    // The detail spans the full width and is centred by its alignment, as the status is.
    m_detail->setGeometry(0, y, w, m_detail->sizeHint().height());
}

}  // namespace tolm::ui
