#pragma once
// The texts of the Apps screen and its uninstall sheet,
// as plain functions of the model's state. Pure; any thread.

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

#include "model/AppsModel.h"

namespace tolm::screens {

// "Reading ~/Applications…": the folder as model::homeRelativePath writes it.
QString appsReadingLabel(const std::string& applications, const std::string& home);

// "3 apps · footprint includes caches, support & containers" ("1 app · …").
QString appsHeaderSubtitle(std::size_t count);

// The row's second line: the identifier (or, without one, the path, under
// `home` written "~/…") until the data footprint is known, then
// "app 1.2 MB · data 340 KB".
QString appDetailLine(const model::AppsModel::AppEntry& app, const std::string& home);

// The row's total: application plus data, as a byte amount.
QString appTotalText(const model::AppsModel::AppEntry& app);

// The application's size plus every leftover's that is its own (shared
// ones stay where they are).
qint64 uninstallTotal(const model::AppsModel::AppEntry& app, const std::vector<model::AppsModel::Leftover>& leftovers);

// "Uninstall Obsidian".
QString uninstallTitle(const model::AppsModel::AppEntry& app);
// "Moves the app and 2 leftover items to Trash — 1.2 MB." ("1 leftover item").
QString uninstallSummary(std::size_t leftoverCount, qint64 totalBytes);
// A shared leftover's trailing text: "shared with Shared-2.0.AppImage, kept".
QString sharedLeftoverNote(const model::AppsModel::Leftover& leftover);
// "Move 1.2 MB to Trash".
QString uninstallButtonText(qint64 totalBytes);

// The last component of a path, for display.
QString lastPathComponent(const std::string& path);

}  // namespace tolm::screens
