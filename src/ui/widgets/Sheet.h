#pragma once
// A sheet: the one kind of window-modal dialog. It sits over its parent's
// window (centred on it as the window moves, window-modal, no minimise or
// maximise buttons),
// takes that window's palette when it opens, paints the page ground, closes
// with Escape or Ctrl+W (cancel: rejected) and clicks its default button on
// Return.
// Open it with open(), never exec(), so the event loop never nests; it
// deletes itself once closed. Main thread only.

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QSize>

namespace tolm::ui {

class Sheet : public QDialog {
    Q_OBJECT
public:
    // Over `parent`'s window (any widget inside it may be given).
    explicit Sheet(QWidget* parent);

    // Fills the sheet with one view (takes ownership), edge to edge.
    void setContent(QWidget* content);
    // The button Return clicks (while it is enabled); none by default.
    void setDefaultButton(QAbstractButton* button);
    QAbstractButton* defaultButton() const { return m_default; }

    // Takes the window's palette, centres the sheet and opens it window-modal.
    void open() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreOnWindow();

    QPointer<QAbstractButton> m_default;
};

// A sheet of fixed `size` holding `content`, opened over `window`.
Sheet* openSheet(QWidget* window, QWidget* content, QSize size);

}  // namespace tolm::ui
