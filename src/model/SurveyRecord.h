#pragma once
// One entry of the survey history: the figures of one finished survey.
// Plain value; the history file stores these oldest first.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolm::model {

struct SurveyRecord {
    QDateTime date;                                // end of the survey, UTC
    qint64 totalScanned = 0;                       // allocated bytes surveyed
    qint64 used = 0;                               // bytes in use on the volume; 0 unknown
    qint64 free = 0;                               // bytes available on the volume; 0 unknown
    qint64 reclaimable = 0;                        // bytes of the reclaimable items found
    QMap<QString, qint64> types;                   // file-type raw name to bytes
    std::optional<QMap<QString, qint64>> folders;  // folder path to bytes; none in old records
    // The scan folders the survey walked, by full path: two surveys compare
    // only when they walked the same ones. None in records written before.
    std::optional<QStringList> scanRoots;
};

}  // namespace tolm::model
