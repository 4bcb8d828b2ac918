/*
 * Builds the tray menu from nothing on each call. `menu.clear()` drops the previous actions, and
 * the model's current scan phase decides which entries appear. Text lines are disabled actions,
 * and buttons are actions wired to lambdas. The handlers are captured by copy, and each one is
 * checked for emptiness only when its entry is triggered.
 */
#include "app/TrayMenu.h"

#include <QAction>
#include <QMenu>

#include "model/AppModel.h"
#include "model/FormatBytes.h"
#include "model/QuickCleanSummary.h"
#include "model/QuickCleanup.h"
#include "model/ResultFigures.h"

namespace tolm::app {
namespace {

void addText(QMenu& menu, const QString& text) {
    QAction* line = menu.addAction(text);
    // A disabled action cannot be chosen, so it reads as a plain line of text.
    line->setEnabled(false);
}

QAction* addButton(QMenu& menu, const QString& text, std::function<void()> action) {
    QAction* button = menu.addAction(text);
    // The menu is the connection's context, so the connection ends when the menu is destroyed.
    QObject::connect(button, &QAction::triggered, &menu, std::move(action));
    return button;
}

}  // namespace

void fillTrayMenu(QMenu& menu, model::AppModel& app, const TrayHandlers& handlers) {
    using Phase = model::AppModel::ScanPhase;
    // Clearing first keeps repeated fills from stacking entries and their connections.
    menu.clear();
    addText(menu, QStringLiteral("Free space: ") + model::formatBytes(app.freeSpace()));
    menu.addSeparator();
    // A copy of the handlers lets the entry outlive the caller's TrayHandlers.
    addButton(menu, QStringLiteral("Open Tolm"), [handlers] {
        if (handlers.bringToFront) handlers.bringToFront();
    });
    // While surveying, the running count replaces the command, so a second survey cannot be
    // started from here.
    if (app.scanPhase() == Phase::scanning) {
        addText(menu, QStringLiteral("Surveying\u2026 ") + model::formatBytes(app.bytesScanned()));
    } else {
        model::AppModel* model = &app;
        addButton(menu, QStringLiteral("Run survey"), [model, handlers] {
            // Moves to the survey screen only when another screen is shown.
            if (model->selection() != model::Screen::survey) {
                model->setSelection(model::Screen::survey);
            }
            model->startScan();
            if (handlers.bringToFront) handlers.bringToFront();
        });
    }
    // Offered only after a finished survey, and only when at least one byte is offered; a zero
    // offer leaves the entry out.
    if (app.scanPhase() == Phase::finished) {
        // What the clean-up will really clean: a running program's items are
        // left alone, so they are not offered (as of the offer's last look,
        // which TrayItem asks for).
        if (const qint64 safe = app.quickCleanup().offeredBytes(); safe >= 1) {
            model::AppModel* model = &app;
            // Only the notify handler and the model pointer are captured; the home path is read
            // when the entry is clicked.
            addButton(menu, QStringLiteral("Clean safe caches (") + model::formatBytes(safe) + QStringLiteral(")"),
                      [model, notify = handlers.notify] {
                          // The outcome is told where the clean-up was asked for.
                          model->quickCleanup().run(model, [notify, home = model->home()](
                                                               const std::vector<engine::Cleaner::Record>& records) {
                              // An empty notify skips telling the outcome.
                              if (notify)
                                  notify(QStringLiteral("Clean safe caches"), model::quickCleanSummary(records, home));
                          });
                      });
        }
    }
    menu.addSeparator();
    // Placed after a separator, at the end of the menu.
    addButton(menu, QStringLiteral("Quit Tolm"), [handlers] {
        if (handlers.quit) handlers.quit();
    });
}

}  // namespace tolm::app
