#pragma once
// What a quick clean-up did, for the place that started it (Health's
// Improve button, the tray menu).

#include <QString>
#include <QtGlobal>

namespace tolm::model {

struct QuickCleanOutcome {
    int cleaned = 0;            // folders moved to the Trash
    int toolCleaned = 0;        // items whose own tool freed at least 1 byte of the listed folder
    int heldBack = 0;           // items a running program holds, left alone
    int failed = 0;             // items refused or failed
    qint64 freedBytes = 0;      // what comes back once the Trash is emptied
    qint64 toolFreedBytes = 0;  // what the tools freed of the listed folders, free at once
    QString message = {};       // the first failure's line, with a count of the others
};

// The outcome as a few plain lines for the user: what moved and when its
// space comes back, what the tools freed, what was left alone, and the first
// failure. A tool that freed nothing of its listed folder goes unmentioned.
QString quickCleanSummary(const QuickCleanOutcome& outcome);

}  // namespace tolm::model
