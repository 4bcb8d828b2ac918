/*
 * Hosts the Apps content inside the module scaffold and ties the scaffold's scan button to the
 * model. followModel runs at construction and on every scanned or loading change. It sets the
 * scaffold's phase and, while loading, the reading label. The view supplies the list's icon
 * lookup. Uninstall requests from the content go to confirmUninstall, which keeps at most one
 * sheet, tracked by a QPointer.
 */
#include "screens/manage/AppsView.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "model/ToQString.h"
#include "screens/manage/AppsContent.h"
#include "screens/manage/AppsList.h"
#include "screens/manage/AppsText.h"
#include "screens/manage/UninstallSheet.h"
#include "ui/FileIcons.h"
#include "ui/widgets/ModuleScaffold.h"

namespace tolm::screens {
namespace {

// The picture its desktop entry names inside an app folder (NAME.png,
// NAME.svg, or the folder's .DirIcon), else the shared lookup: the theme
// icon or image Icon= names, else the icon of the file's type.
QIcon applicationIcon(const model::AppsModel::AppEntry& app) {
    const QString name = model::toQString(app.icon);
    const QString path = model::toQString(app.path);
    // Only a folder is searched, and only when the icon name is not an absolute path.
    if (!name.startsWith(QLatin1Char('/')) && QFileInfo(path).isDir()) {
        QStringList candidates;
        // For Icon=foo in folder /x, the candidates are /x/foo.png, /x/foo.svg, then /x/.DirIcon,
        // tried in that order. An empty name leaves only .DirIcon.
        if (!name.isEmpty()) candidates << name + QStringLiteral(".png") << name + QStringLiteral(".svg");
        candidates << QStringLiteral(".DirIcon");
        for (const QString& file : candidates) {
            const QFileInfo picture(path + QLatin1Char('/') + file);
            if (picture.isFile()) return QIcon(picture.absoluteFilePath());
        }
    }
    // Used for plain files, absolute icon names, or a folder with no matching picture.
    return ui::fileIcon(name, path);
}

}  // namespace

AppsView::AppsView(model::AppsModel& apps, QWidget* parent)
    : QWidget(parent),
      m_apps(apps),
      m_scaffold(new ui::ModuleScaffold(model::Screen::apps, this)),
      m_content(new AppsContent(apps)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    m_scaffold->setTitle(QStringLiteral("Apps"));
    m_scaffold->setSubtitle(QStringLiteral(
        "List installed apps by size and uninstall them cleanly \u2014 the app plus its leftover caches, "
        "preferences, and support files."));
    m_scaffold->setScanLabel(QStringLiteral("Scan applications"));
    m_scaffold->setScanDetail({});
    m_scaffold->setContent(m_content);

    connect(m_scaffold, &ui::ModuleScaffold::scanRequested, this, [this] { m_apps.scan(); });
    connect(&m_apps, &model::AppsModel::hasScannedChanged, this, &AppsView::followModel);
    connect(&m_apps, &model::AppsModel::loadingChanged, this, &AppsView::followModel);
    // setIconLookup clears the icon cache and repaints, so rows already shown pick the lookup up.
    m_content->list()->setIconLookup(applicationIcon);
    connect(m_content, &AppsContent::uninstallRequested, this,
            [this](const model::AppsModel::AppEntry& app) { confirmUninstall(app); });
    // Brings the scaffold in line with the model's current state on first show.
    followModel();
}

void AppsView::followModel() {
    if (m_apps.loading()) {
        // The label is refreshed only while loading, so it names the folder being read.
        const model::AppsPlaces places = m_apps.places();
        m_scaffold->setScanningLabel(appsReadingLabel(places.applications, places.home));
    }
    m_scaffold->setPhase(ui::modulePhase(m_apps.hasScanned(), m_apps.loading()));
}

UninstallSheet* AppsView::confirmUninstall(const model::AppsModel::AppEntry& app) {
    // A path already being uninstalled opens nothing and leaves any open sheet alone.
    if (m_apps.isUninstalling(app.path)) return nullptr;
    // The QPointer reads null once the earlier sheet is destroyed, so only a live sheet is
    // rejected.
    if (m_sheet) m_sheet->reject();
    m_sheet = new UninstallSheet(m_apps, app, this);
    m_sheet->open();
    return m_sheet;
}

}  // namespace tolm::screens
