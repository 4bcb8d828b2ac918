#pragma once
// The first-run introduction: four pages, one at a time, each with a symbol
// on a coloured orb, a title and a short text. Next and Back page through;
// Skip (any page but the last) and Get Started (the last page) both call
// onFinish. The view never hides itself and does not remember the call: its
// presenter stores the onboarding flag and closes the sheet.
// Main thread only.

#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QLabel;

namespace tolm::ui {
class CapsuleButton;
class PlainButton;
}  // namespace tolm::ui

namespace tolm::ui {
class ThemedLabel;
}

namespace tolm::app {

class WelcomeView : public QWidget {
public:
    static constexpr QSize kSheetSize{560, 460};
    // The least room between the text and the page dots below it.
    static constexpr int kTextToDots = 20;

    explicit WelcomeView(std::function<void()> onFinish, QWidget* parent = nullptr);

    // Index of the page shown, 0 … pageCount() − 1.
    int page() const { return m_page; }
    int pageCount() const;
    bool onLastPage() const { return m_page == pageCount() - 1; }

    // The button actions, as the buttons run them.
    void next();  // the primary button: next page, or onFinish on the last
    void back();  // previous page; nothing on the first
    void skip();  // onFinish

    // Widgets the user sees (for journey tests).
    ui::PlainButton* skipButton() const { return m_skip; }
    ui::PlainButton* backButton() const { return m_back; }
    ui::CapsuleButton* primaryButton() const { return m_primary; }
    ui::ThemedLabel* titleLabel() const { return m_title; }
    ui::ThemedLabel* bodyLabel() const { return m_body; }
    QRect dotsGeometry() const;
    QPointF heroCenter() const;

    // The current page's colour.
    QColor pageColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setPage(int page);
    void refresh();
    void paintHero(QPainter& painter, QPointF center) const;
    void paintDots(QPainter& painter, const QRectF& box) const;
    QColor shownColor() const;  // between the previous and the current page's colour

    std::function<void()> m_onFinish;
    int m_page = 0;
    int m_fromPage = 0;
    double m_progress = 1.0;  // of the change from m_fromPage to m_page
    QVariantAnimation m_transition;

    QWidget* m_heroSlot = nullptr;
    QWidget* m_dotsSlot = nullptr;
    ui::ThemedLabel* m_title = nullptr;
    ui::ThemedLabel* m_body = nullptr;
    ui::PlainButton* m_skip = nullptr;
    ui::PlainButton* m_back = nullptr;
    ui::CapsuleButton* m_primary = nullptr;
};

}  // namespace tolm::app
