#pragma once
// What a quick clean-up did, as the place that started it (Health's Improve
// button, the tray menu) tells the user: counted from its records.

#include <QString>
#include <QtGlobal>

#include <string_view>
#include <vector>

#include "engine/reclaim/Cleaner.h"

namespace tolm::model {

// The quick clean-up's records, counted as its summary names them.
struct QuickCleanCounts {
    int cleaned = 0;            // folders moved to the Trash
    int toolCleaned = 0;        // items whose own tool freed at least 1 byte of the listed folder
    int heldBack = 0;           // items a running program holds, left alone
    int failed = 0;             // items refused or failed
    qint64 freedBytes = 0;      // what comes back once the Trash is emptied
    bool freedComplete = true;  // false: part of a moved folder could not be read, more comes back
    bool freedShared = false;   // true: a moved folder's volume may share blocks, less may come back
    qint64 toolFreedBytes = 0;  // what the tools freed of the listed folders, free at once
};

QuickCleanCounts quickCleanCounts(const std::vector<engine::Cleaner::Record>& records);

// The records as a few plain lines for the user: first the first failure's
// line with a count of the others (removalMessage), its paths under home
// written "~/…" (homeRelativeText), so a place that shows only the start
// still shows it; then what moved and when its space comes back, what the
// tools freed, and what was left alone while which programs run, named as
// Reclaim's rows name them, in alphabetical order ("…while Chrome and VS
// Code run."). A tool that freed nothing of its listed folder goes
// unmentioned.
QString quickCleanSummary(const std::vector<engine::Cleaner::Record>& records, std::string_view home);

}  // namespace tolm::model
