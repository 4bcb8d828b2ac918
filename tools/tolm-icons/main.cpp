// Writes the application's icon files into an icon-theme folder:
//   tolm-icons DIR  ->  DIR/NxN/apps/tolm.png for every size, DIR/scalable/apps/tolm.svg
// The build runs it offscreen, so the files always match the mark the
// application draws.

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "ui/AppMark.h"
#include "ui/Symbols.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tolm-icons DIR\n");
        return 2;
    }
    if (!tolm::ui::Symbols::fontAvailable()) {
        std::fprintf(stderr, "tolm-icons: the Material Icons font is missing\n");
        return 1;
    }
    // A relative DIR is resolved against the current working directory.
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // write creates the folder under root, then hands the full file path to save; a failed mkpath
    // returns false without calling save, otherwise save's result is returned.
    const auto write = [&](const QString& folder, const QString& name, const auto& save) {
        if (!root.mkpath(folder)) return false;
        return save(root.filePath(folder + QLatin1Char('/') + name));
    };
    for (int side : tolm::ui::kAppIconSizes) {
        // For side 48 this gives "48x48/apps", so the PNG lands at DIR/48x48/apps/tolm.png.
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        const bool ok = write(folder, QStringLiteral("tolm.png"),
                              [&](const QString& path) { return tolm::ui::appMarkImage(side).save(path, "PNG"); });
        if (!ok) {
            std::fprintf(stderr, "tolm-icons: could not write the %d px icon\n", side);
            // Stops at the first failed size, so the larger sizes and the SVG are not written.
            return 1;
        }
    }
    const bool svgOk = write(QStringLiteral("scalable/apps"), QStringLiteral("tolm.svg"), [](const QString& path) {
        QSaveFile file(path);
        // QSaveFile replaces the target only on commit, so a failed open or write leaves any
        // existing tolm.svg unchanged; write returns -1 on error.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(tolm::ui::appMarkSvg()) >= 0 &&
               file.commit();
    });
    if (!svgOk) {
        std::fprintf(stderr, "tolm-icons: could not write the scalable icon\n");
        return 1;
    }
    return 0;
}
