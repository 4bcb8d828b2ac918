// tolm-gallery: every shared view component in each of its states, in the
// dark or the light palette. With --screenshot FILE it renders the whole page
// offscreen to a PNG and exits.
//
//   tolm-gallery [--light] [--reduce-motion] [--section NAME]... [--screenshot FILE]

#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/ReduceMotion.h"
#include "ui/TolmStyle.h"
#include "ui/WindowTheme.h"

using namespace tolm;

int main(int argc, char** argv) {
    // Screenshots need no display; pick the offscreen platform before Qt starts.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--screenshot") setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    ui::installStyle();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tolm component gallery"));
    parser.addHelpOption();
    const QCommandLineOption lightOption(QStringLiteral("light"), QStringLiteral("Use the light palette."));
    const QCommandLineOption motionOption(QStringLiteral("reduce-motion"),
                                          QStringLiteral("Stand every endless motion still."));
    const QCommandLineOption sectionOption(
        QStringLiteral("section"), QStringLiteral("Show only this section (repeatable)."), QStringLiteral("name"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
                                        QStringLiteral("Write the page to a PNG and exit."), QStringLiteral("file"));
    parser.addOptions({lightOption, motionOption, sectionOption, shotOption});
    parser.process(app);

    if (parser.isSet(motionOption)) ui::setReduceMotionOverride(true);
    const QStringList only = parser.values(sectionOption);

    auto* page = new gallery::GalleryPage;
    for (const gallery::GallerySection& section : gallery::allSections()) {
        if (only.isEmpty() || only.contains(QLatin1String(section.name))) section.build(*page);
    }

    const bool dark = !parser.isSet(lightOption);
    if (parser.isSet(shotOption)) {
        // The page alone, as its own window, at the height it asks for.
        ui::applyTheme(page, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        page->resize(1280, page->sizeHint().height());
        page->show();
        // Let layouts settle and the first frames of any motion arrive.
        QTimer::singleShot(300, &app, [&] {
            page->resize(page->width(), page->sizeHint().height());
            const QPixmap shot = page->grab();
            const QString file = parser.value(shotOption);
            if (!shot.save(file, "PNG")) {
                std::fprintf(stderr, "tolm-gallery: cannot write %s\n", qPrintable(file));
                QApplication::exit(1);
                return;
            }
            QApplication::exit(0);
        });
        return QApplication::exec();
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tolm gallery"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool isDark = dark;
    auto* toggle = new QPushButton(QStringLiteral("Switch appearance"));
    layout->addWidget(toggle);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
    ui::applyTheme(&window, isDark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
    QObject::connect(toggle, &QPushButton::clicked, &window, [&] {
        isDark = !isDark;
        ui::applyTheme(&window, isDark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
    });
    window.resize(1280, 900);
    window.show();
    return QApplication::exec();
}
