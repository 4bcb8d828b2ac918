#pragma once
// The one-line Trash row: how much the Trash holds and the one action that
// fits the moment ("Empty" for a readable Trash that holds something, "Open
// Folder" when the Trash cannot be read), or a small spinner while it is
// measured or emptied. It shows the four Trash figures it is given and asks
// for a measurement (measureWanted) once each time the row comes on screen;
// its embedder measures and hands the new figures back with setFigures.
//
// Emptying deletes for good, so "Empty" first asks in a window-modal dialog
// that names the size to be freed; only its confirmation asks the embedder
// to empty (emptyConfirmed).
//
// The row shows and hides itself by the rule in TrashRowState (a readable,
// empty Trash hides it unless showWhenEmpty); embedders should not hide it
// themselves. Main thread only.

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

#include "ui/TrashRowState.h"

class QStackedLayout;

namespace tolm::ui {

class ConfirmationSheet;

class ThemedLabel;

class TrashBanner : public QWidget {
    Q_OBJECT
public:
    // How "Open Folder" reaches the file manager; tests pass a fake.
    using FolderOpener = std::function<void(const QUrl&)>;

    TrashBanner(TrashFigures figures, bool showWhenEmpty, QWidget* parent = nullptr);

    // Shows `figures` from now on; an open confirmation follows them.
    void setFigures(TrashFigures figures);
    void setFolderOpener(FolderOpener opener);

    // The Trash's own folder ($XDG_DATA_HOME/Trash), as a file URL.
    static QUrl trashFolderUrl();

    // What the row shows right now (for tests and the gallery).
    TrashFigures figures() const { return m_figures; }
    TrashRowState state() const { return trashRowState(figures()); }
    QString subtitleText() const;
    // The formatted size, or "" when no size is shown.
    QString figureText() const;
    QWidget* emptyButton() const { return m_emptyButton; }
    QWidget* openFolderButton() const { return m_openButton; }
    QWidget* spinner() const { return m_spinner; }
    // The open confirmation, or null.
    ConfirmationSheet* confirmation() const;

signals:
    // The row came on screen (not a window coming back from the taskbar).
    void measureWanted();
    // The user confirmed emptying the Trash for good.
    void emptyConfirmed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void askToEmpty();
    QString confirmationText() const;

    TrashFigures m_figures;
    bool m_showWhenEmpty;
    bool m_hiddenByRule = false;
    FolderOpener m_openFolder;
    ThemedLabel* m_subtitle;
    ThemedLabel* m_size;
    QWidget* m_spinner;
    QWidget* m_emptyButton;
    QWidget* m_openButton;
    QPointer<ConfirmationSheet> m_confirmation;
};

}  // namespace tolm::ui
