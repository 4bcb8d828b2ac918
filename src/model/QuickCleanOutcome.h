#pragma once
// What a quick clean-up did, for the place that started it (Health's
// Improve button, the tray menu).

#include <QString>
#include <QtGlobal>

namespace tolm::model {

struct QuickCleanOutcome {
    int cleaned = 0;        // items removed or cleaned by their tool
    int heldBack = 0;       // items a running program holds, left alone
    int failed = 0;         // items refused or failed
    qint64 freedBytes = 0;  // what comes back once the Trash is emptied
    QString message;        // the first failure's line, with a count of the others
};

// The outcome as a few plain lines for the user: what moved and when its
// space comes back, what was left alone, and the first failure.
QString quickCleanSummary(const QuickCleanOutcome& outcome);

}  // namespace tolm::model
