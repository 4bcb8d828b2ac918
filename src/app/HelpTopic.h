#pragma once
// The help topics in the order the Help window lists them: two general ones
// and one for each screen whose row names a page (model::ScreenRow's
// helpTopic). Built once per process, on first use; each topic's id is a
// random UUID made then, so ids hold while the process runs and nothing
// refers to them across runs.
// Texts are shown verbatim. Main thread only after the first call.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <string_view>
#include <vector>

#include "model/Screen.h"

namespace tolm::app {

struct HelpTopic {
    QUuid id;
    std::optional<model::Screen> screen;  // the screen whose row names this topic; none for a general one
    QString title;
    QString lead;
    QStringList paragraphs;

    static const std::vector<HelpTopic>& all();

    // The topic whose id equals `id`; the first topic when none does.
    static const HelpTopic& find(const std::optional<QUuid>& id);

    // The badge: the screen's symbol and tint, or "questionmark.circle" in
    // #F5A623 for a general topic.
    std::string_view badgeSymbol() const;
    QColor badgeColor() const;
};

}  // namespace tolm::app
