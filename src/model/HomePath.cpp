/*
 * Rewrites paths and free text so that the home folder reads "~". Both functions compare text
 * only, after trailing slashes are stripped from home. homeRelativePath tests one prefix that must
 * end at a "/" or at the end of the path. homeRelativeText scans every place the home folder's
 * text occurs and rewrites only those that startsAPath and endsTheHome accept.
 */
#include "model/HomePath.h"

#include "engine/common/PathText.h"
#include "model/ToQString.h"

namespace tolm::model {

namespace {

// Where a path may begin in a line of text.
bool startsAPath(const QString& text, qsizetype at) {
    if (at == 0) return true;
    const QChar before = text.at(at - 1);
    return before.isSpace() || QStringLiteral("\"'([\u2018\u201C\u00AB").contains(before);
}

// Where the home folder's own name may end in a line of text.
bool endsTheHome(const QString& text, qsizetype end) {
    if (end == text.size()) return true;
    const QChar after = text.at(end);
    return after == QLatin1Char('/') || after.isSpace() ||
           QStringLiteral(":;,.)]\"'\u2019\u201D\u00BB").contains(after);
}

}  // namespace

QString homeRelativePath(std::string_view path, std::string_view home) {
    const std::string_view base = engine::withoutTrailingSlashes(home);
    // A base of one character or none (from an empty home or "/") is never inside. The prefix must
    // end at a boundary: with home "/h/" and path "/hx/a", the prefix "/h" matches but path[2] is
    // 'x', so the path stays whole.
    const bool inside = base.size() > 1 && path.substr(0, base.size()) == base &&
                        (path.size() == base.size() || path[base.size()] == '/');
    if (!inside) return toQString(path);
    return QStringLiteral("~") + toQString(path.substr(base.size()));
}

QString homeRelativeText(const QString& text, std::string_view home) {
    const std::string_view base = engine::withoutTrailingSlashes(home);
    if (base.size() <= 1) return text;
    const QString folder = toQString(base);
    QString shown;
    qsizetype copied = 0;
    // Searching again from at + 1, not from end, also finds matches that overlap a replaced one.
    for (qsizetype at = text.indexOf(folder); at >= 0; at = text.indexOf(folder, at + 1)) {
        const qsizetype end = at + folder.size();
        // Such an overlap is skipped: with home "/a/a" in "/a/a/a", the match at 0 sets copied to
        // 4, so the match at 2 is dropped.
        if (at < copied || !startsAPath(text, at) || !endsTheHome(text, end)) continue;
        shown += QStringView(text).mid(copied, at - copied);
        shown += QLatin1Char('~');
        copied = end;
    }
    // Every rewrite sets copied to an end above 0, so 0 here means nothing matched and the text
    // returns unchanged.
    if (copied == 0) return text;
    shown += QStringView(text).mid(copied);
    return shown;
}

}  // namespace tolm::model
