/*
 * Shows the first-run pages in a fixed-size sheet and animates each change of page. The
 * constructor lays out a column of two empty slot widgets, the title and body labels and a button
 * row, and wires the buttons to next, back and skip. setPage records the page being left in
 * m_fromPage, sets m_page and runs m_transition, whose ticks write m_progress and repaint. refresh
 * swaps the texts and buttons to the new page at once, while paintEvent draws the orb and the page
 * dots between the old and new page by m_progress. m_page always stays within the page table
 * because setPage clamps it.
 */
#include "app/WelcomeView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "app/WelcomePages.h"
#include "ui/Fonts.h"
#include "ui/ReduceMotion.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::app {
namespace {

constexpr int kOuterRing = 238;  // the outer ring's diameter
// The hero's room in the column: the faint outer ring reaches this far past
// it above and below, into room kept for it, so that three lines of text
// still leave kTextToDots above the page dots in the sheet's 460 px.
constexpr int kRingOverhang = 8;
// 238 − 2 × 8 = 222 px: the slot is shorter than the outer ring, which spills 8 px past it above
// and below.
constexpr int kHeroHeight = kOuterRing - 2 * kRingOverhang;
constexpr int kTextInset = 20;  // above the title, under the outer ring
constexpr int kDotHeight = 7;
// An inactive dot is a 7 × 7 circle; the current page's dot stretches to 18 px.
constexpr double kDotSpacing = 7;
constexpr double kDotWide = 18;
constexpr int kTransitionMs = 500;

// Takes the colour by value and returns the changed copy, so the caller's colour keeps its alpha.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// t = 0 gives a and t = 1 gives b; for example, lerp(7, 18, 0.5) is 12.5.
double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

WelcomeView::WelcomeView(std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent), m_onFinish(std::move(onFinish)) {
    // 560 × 460; the ring overhang and text spacing are sized for this height.
    setMinimumSize(kSheetSize);

    // An empty placeholder that only reserves the hero's height in the layout; paintEvent draws
    // the hero at its centre, and mouse events pass through it to the view.
    m_heroSlot = new QWidget(this);
    m_heroSlot->setFixedHeight(kHeroHeight);
    m_heroSlot->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Both labels start empty; refresh fills them from the current page.
    m_title = new ui::ThemedLabel({}, ui::uiFont(26, QFont::Bold), ui::ThemeRole::ink, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_body = new ui::ThemedLabel({}, ui::uiFont(14), ui::ThemeRole::inkSoft, this);
    m_body->setAlignment(Qt::AlignCenter);
    m_body->setWordWrap(true);
    // A fixed width lets refresh measure the wrapped text's height at a width that is known before
    // the first layout.
    m_body->setFixedWidth(380);

    // Like the hero slot, this only reserves room; paintDots draws into its rectangle.
    m_dotsSlot = new QWidget(this);
    m_dotsSlot->setFixedHeight(kDotHeight);
    m_dotsSlot->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_skip = new ui::PlainButton(QStringLiteral("Skip"), ui::uiFont(13), ui::ThemeRole::inkSoft, {}, this);
    m_back = new ui::PlainButton(QStringLiteral("Back"), ui::uiFont(13), ui::ThemeRole::inkSoft, {}, this);
    m_primary = new ui::CapsuleButton(QStringLiteral("Next"), ui::uiFont(14, QFont::DemiBold), QSize(22, 11), this);
    // Object names let the buttons be found by name, for example through findChild.
    m_skip->setObjectName(QStringLiteral("welcomeSkip"));
    m_back->setObjectName(QStringLiteral("welcomeBack"));
    m_primary->setObjectName(QStringLiteral("welcomePrimary"));
    connect(m_skip, &QAbstractButton::clicked, this, &WelcomeView::skip);
    connect(m_back, &QAbstractButton::clicked, this, &WelcomeView::back);
    connect(m_primary, &QAbstractButton::clicked, this, &WelcomeView::next);

    auto* text = new QVBoxLayout;
    text->setSpacing(10);
    text->setContentsMargins(0, kTextInset, 0, 0);
    text->addWidget(m_title, 0, Qt::AlignHCenter);
    text->addWidget(m_body, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(30, 0, 30, 22);
    buttons->setSpacing(14);
    buttons->addWidget(m_skip);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_primary);

    // Top to bottom: 8 px for the ring overhang, a stretch, hero, text, at least 20 px, a stretch,
    // dots, 22 px, buttons; the two stretches share the spare height so the hero-and-text block
    // floats in the middle.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(kRingOverhang);
    column->addStretch(1);
    column->addWidget(m_heroSlot);
    column->addLayout(text);
    column->addSpacing(kTextToDots);
    column->addStretch(1);
    column->addWidget(m_dotsSlot);
    column->addSpacing(22);
    column->addLayout(buttons);

    // Runs 0 → 1 over half a second; paint code reads the result only through m_progress.
    m_transition.setDuration(kTransitionMs);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    // No overshoot: the change settles like a critically damped spring.
    m_transition.setEasingCurve(QEasingCurve::OutCubic);
    // Each tick stores the eased value and schedules a repaint; nothing else moves m_progress
    // while the animation runs.
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });

    // Focus given to the view lands on the primary button.
    setFocusProxy(m_primary);
    // Shows page 0's texts and colour before the first show.
    refresh();
}

QRect WelcomeView::dotsGeometry() const { return m_dotsSlot->geometry(); }

QPointF WelcomeView::heroCenter() const { return QRectF(m_heroSlot->geometry()).center(); }

int WelcomeView::pageCount() const { return static_cast<int>(welcomePages().size()); }

// Safe to index because setPage clamps m_page into the table.
QColor WelcomeView::pageColor() const { return QColor::fromRgb(welcomePages()[m_page].color); }

// On the last page the view stays where it is and only reports completion; closing is left to the
// onFinish caller.
void WelcomeView::next() {
    if (onLastPage()) {
        // onFinish may be empty, in which case Get Started does nothing.
        if (m_onFinish) m_onFinish();
        return;
    }
    setPage(m_page + 1);
}

void WelcomeView::back() {
    if (m_page > 0) setPage(m_page - 1);
}

void WelcomeView::skip() {
    if (m_onFinish) m_onFinish();
}

void WelcomeView::setPage(int page) {
    // Out-of-range requests land on the first or last page, and asking for the current page
    // returns early, so the animation is not restarted.
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page) return;
    // A change in the middle of another starts from what is on screen now.
    m_fromPage = m_progress < 0.5 ? m_fromPage : m_page;
    m_page = page;
    // Stopping first means the old run sends no more ticks that could overwrite the reset below.
    m_transition.stop();
    // With reduced motion the change is finished at once, with no animation.
    if (ui::reduceMotion()) {
        m_progress = 1.0;
    } else {
        // Reset before starting so the first paint shows the page being left, not the end state of
        // the previous change.
        m_progress = 0.0;
        m_transition.start();
    }
    refresh();
}

// Only the hero and dots animate; texts, the button label and the button fill switch to the new
// page straight away.
void WelcomeView::refresh() {
    const WelcomePage& shown = welcomePages()[m_page];
    m_title->setText(QString::fromUtf8(shown.title));
    m_body->setText(QString::fromUtf8(shown.body));
    // A wrapped label under a centring alignment gets no height-for-width
    // from the layout; the text must never be cut, so reserve its lines.
    m_body->setMinimumHeight(m_body->heightForWidth(m_body->width()));
    m_primary->setText(onLastPage() ? QStringLiteral("Get Started") : QStringLiteral("Next"));
    // The fill uses the target page's colour and the current theme, so refresh has to run again
    // whenever the theme's palette changes.
    m_primary->setFill(QBrush(ui::themeOf(this).orbGradient(pageColor())));
    // The label length differs between "Next" and "Get Started", so the button's size hint
    // changes.
    m_primary->updateGeometry();
    // Skip is faded rather than hidden, so it keeps its place in the button row, while Back is
    // hidden outright on page 0.
    m_skip->setOpacity(onLastPage() ? 0.0 : 1.0);
    m_back->setVisible(m_page >= 1);
    update();
}

void WelcomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Return moves on, as the primary button is the one to press.
    m_primary->setFocus(Qt::OtherFocusReason);
}

void WelcomeView::changeEvent(QEvent* event) {
    // The palette arrives with the window's theme; the gradient depends on it.
    if (event->type() == QEvent::PaletteChange) refresh();
    QWidget::changeEvent(event);
}

QColor WelcomeView::shownColor() const {
    const QColor from = QColor::fromRgb(welcomePages()[m_fromPage].color);
    // At progress 0 this is the leaving page's colour, at 1 the current page's.
    return ui::blended(from, pageColor(), m_progress);
}

void WelcomeView::paintEvent(QPaintEvent*) {
    const ui::TolmTheme theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The ground is painted first; the hero and dots go on top of it.
    ui::paintGround(painter, QRectF(rect()), theme);

    // The hero is painted here rather than inside its slot so its glow is not
    // clipped to the slot's box.
    paintHero(painter, heroCenter());
    paintDots(painter, QRectF(m_dotsSlot->geometry()));
}

void WelcomeView::paintHero(QPainter& painter, QPointF center) const {
    const ui::TolmTheme theme = ui::themeOf(this);
    const QColor color = shownColor();

    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // The ring diameters are 130, 184 and 238 px, the last being kOuterRing; their alphas are
        // 0.16, 0.115 and 0.07, so the rings fade outward. The 0.5 px inset keeps each 1 px pen
        // inside its diameter.
        const double radius = (130.0 + 54.0 * i) / 2.0;
        painter.setPen(QPen(withAlpha(color, 0.16 - 0.045 * i), 1.0));
        painter.drawEllipse(center, radius - 0.5, radius - 0.5);
    }
    // A blurred disc at half the colour's opacity sits under the orb as its glow.
    ui::fillBlurredDisc(painter, center, 75, 44, withAlpha(color, 0.5));

    const QRectF orb(center.x() - 54, center.y() - 54, 108, 108);
    QPainterPath disc;
    disc.addEllipse(orb);
    // The shadow is drawn before the fill, offset 8 px down, so the orb covers its own shadow and
    // only the lower edge shows.
    ui::drawShadow(painter, disc, 20, withAlpha(color, 0.5), QPointF(0, 8));
    painter.fillPath(disc, QBrush(theme.orbGradient(color)));

    // The outgoing symbol fades as the incoming one appears.
    const WelcomePage& to = welcomePages()[m_page];
    const WelcomePage& from = welcomePages()[m_fromPage];
    const double t = m_progress;
    // The outgoing symbol is drawn only while a change between different symbols is still running.
    if (from.symbol != to.symbol && t < 1.0) {
        painter.setOpacity(1.0 - t);
        ui::Symbols::draw(painter, orb, from.symbol, Qt::white, 44);
    }
    // When both pages share a symbol it stays at full opacity instead of dipping and rising.
    painter.setOpacity(from.symbol != to.symbol ? t : 1.0);
    ui::Symbols::draw(painter, orb, to.symbol, Qt::white, 44);
    // Restored so later painting, such as the dots, is not faded.
    painter.setOpacity(1.0);
}

void WelcomeView::paintDots(QPainter& painter, const QRectF& box) const {
    const ui::TolmTheme theme = ui::themeOf(this);
    const int count = pageCount();
    // There is room for eight dots; the table has four.
    std::array<double, 8> widths{};
    // At rest the row is 3 × 7 of spacing + 3 × 7 + 18 of dots = 60 px. During a change the
    // leaving and arriving dots trade width (12.5 each at progress 0.5), so the total stays 60 and
    // the row does not jump.
    double total = kDotSpacing * (count - 1);
    for (int i = 0; i < count; ++i) {
        const double fromWidth = i == m_fromPage ? kDotWide : kDotHeight;
        const double toWidth = i == m_page ? kDotWide : kDotHeight;
        widths[static_cast<size_t>(i)] = lerp(fromWidth, toWidth, m_progress);
        total += widths[static_cast<size_t>(i)];
    }
    // Starts half the row's width left of the slot's centre, so the row is centred horizontally.
    double x = box.center().x() - total / 2.0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double w = widths[static_cast<size_t>(i)];
        const QColor fromColor = i == m_fromPage ? QColor::fromRgb(welcomePages()[m_fromPage].color) : theme.hairline;
        const QColor toColor = i == m_page ? pageColor() : theme.hairline;
        QColor color = m_progress >= 1.0 ? toColor : fromColor;
        // Only dots whose colour differs between the two pages get a mix; the rest keep their end
        // colour.
        if (m_progress < 1.0 && fromColor != toColor) {
            // Mix including opacity: the hairline is translucent.
            color = QColor::fromRgbF(static_cast<float>(lerp(fromColor.redF(), toColor.redF(), m_progress)),
                                     static_cast<float>(lerp(fromColor.greenF(), toColor.greenF(), m_progress)),
                                     static_cast<float>(lerp(fromColor.blueF(), toColor.blueF(), m_progress)),
                                     static_cast<float>(lerp(fromColor.alphaF(), toColor.alphaF(), m_progress)));
        }
        // Each dot is a capsule of the slot's height; kDotHeight is also the slot's fixed height.
        const QRectF dot(x, box.top(), w, kDotHeight);
        painter.setBrush(color);
        painter.drawPath(ui::capsule(dot));
        x += w + kDotSpacing;
    }
}

}  // namespace tolm::app
