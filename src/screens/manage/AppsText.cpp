/*
 * Formats the Apps screen's and uninstall sheet's strings from model values, using the shared
 * count, byte and home-path helpers. uninstallTotal is the one function that computes a number;
 * uninstallSummary and uninstallButtonText format such a total.
 */
#include "screens/manage/AppsText.h"

#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/ToQString.h"

namespace tolm::screens {
QString appsReadingLabel(const std::string& applications, const std::string& home) {
    return QStringLiteral("Reading %1…").arg(model::homeRelativePath(applications, home));
}

QString appsHeaderSubtitle(std::size_t count) {
    return QStringLiteral("%1 · footprint includes caches, support & containers")
        .arg(model::countText(qint64(count), QStringLiteral("app"), QStringLiteral("apps")));
}

QString appDetailLine(const model::AppsModel::AppEntry& app, const std::string& home) {
    // A data total below 1 means no data footprint to show. The line is then the bundle
    // identifier, or the home-relative path when there is none.
    if (app.dataTotal < 1)
        return app.bundleID ? model::toQString(*app.bundleID) : model::homeRelativePath(app.path, home);
    return QStringLiteral("app %1 · data %2").arg(model::formatBytes(app.size), model::formatBytes(app.dataTotal));
}

// For example, size 1,000,000 and dataTotal 340,000 format 1,340,000 bytes.
QString appTotalText(const model::AppsModel::AppEntry& app) { return model::formatBytes(app.size + app.dataTotal); }

qint64 uninstallTotal(const model::AppsModel::AppEntry& app, const std::vector<model::AppsModel::Leftover>& leftovers) {
    qint64 total = app.size;
    for (const auto& leftover : leftovers) {
        // Only unshared leftovers count. For example, app 100 with leftovers of 20 (own) and 30
        // (shared) gives 120.
        if (leftover.sharedWith.empty()) total += leftover.size;
    }
    return total;
}

QString uninstallTitle(const model::AppsModel::AppEntry& app) {
    return QStringLiteral("Uninstall %1").arg(model::toQString(app.name));
}

QString uninstallSummary(std::size_t leftoverCount, qint64 totalBytes) {
    // The first arg fills %1 with the count text, the second fills %2 with the byte amount.
    return QStringLiteral("Moves the app and %1 to Trash — %2.")
        .arg(model::countText(qint64(leftoverCount), QStringLiteral("leftover item"), QStringLiteral("leftover items")))
        .arg(model::formatBytes(totalBytes));
}

QString sharedLeftoverNote(const model::AppsModel::Leftover& leftover) {
    return QStringLiteral("shared with %1, kept").arg(model::toQString(leftover.sharedWith));
}

QString uninstallButtonText(qint64 totalBytes) {
    return QStringLiteral("Move %1 to Trash").arg(model::formatBytes(totalBytes));
}

QString lastPathComponent(const std::string& path) {
    // Without a slash the whole path is returned. A trailing slash gives an empty name: "/a/b.app"
    // gives "b.app", "/a/" gives "".
    const std::size_t slash = path.rfind('/');
    return model::toQString(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace tolm::screens
