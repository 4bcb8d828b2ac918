/*
 * Tests icon lookup against a throwaway icon theme. The fixture writes a theme holding one 16 px
 * green icon and makes it current. desktopEntryIcon resolves either a theme name or an absolute
 * file path. fileIcon falls back to the file's type when the name finds nothing. Icons are told
 * apart by the colour of their centre pixel.
 */
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/FileIcons.h"

namespace tolm::ui {
namespace {

// A 16 px square of one colour, written as a PNG.
bool writeSquare(const QString& path, const QColor& color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    // mkpath creates any missing folders before the image is saved into them.
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

// The centre pixel is enough to identify an icon because every test image is one solid colour.
QColor centreOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }

// An icon theme of our own in a temporary folder, made current for the test
// and put back afterwards.
class IconTheme : public ::testing::Test {
protected:
    // The current theme name and search paths are saved before being replaced, so TearDown can put
    // them back for later tests.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_savedPaths = QIcon::themeSearchPaths();
        m_savedName = QIcon::themeName();
        const QString theme = m_dir.path() + QStringLiteral("/tolmtest");
        ASSERT_TRUE(QDir().mkpath(theme));
        QFile index(theme + QStringLiteral("/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // Qt reads a theme's directories from index.theme; one fixed 16x16/apps directory is all
        // this lookup needs.
        index.write(
            "[Icon Theme]\nName=tolmtest\nDirectories=16x16/apps\n\n"
            "[16x16/apps]\nSize=16\nType=Fixed\n");
        index.close();
        ASSERT_TRUE(writeSquare(theme + QStringLiteral("/16x16/apps/org.example.Maps.png"), Qt::green));
        // The search path points at the parent of the theme folder, whose name matches the theme
        // name set next.
        QIcon::setThemeSearchPaths({m_dir.path()});
        QIcon::setThemeName(QStringLiteral("tolmtest"));
    }
    void TearDown() override {
        QIcon::setThemeName(m_savedName);
        QIcon::setThemeSearchPaths(m_savedPaths);
    }

    QTemporaryDir m_dir;
    QStringList m_savedPaths;
    QString m_savedName;
};

TEST_F(IconTheme, AnIconValueIsAThemeNameOrAnAbsolutePath) {
    const QString file = m_dir.path() + QStringLiteral("/images/red.png");
    ASSERT_TRUE(writeSquare(file, Qt::red));
    struct Case {
        QString value;
        bool found;
        QColor colour;
    };
    // A bare name with a .png suffix still finds the themed icon. A missing file, an unknown name
    // and an empty value each give a null icon.
    const Case cases[] = {
        {QStringLiteral("org.example.Maps"), true, Qt::green},
        {QStringLiteral("org.example.Maps.png"), true, Qt::green},  // a suffix on a bare name is dropped
        {file, true, Qt::red},
        {m_dir.path() + QStringLiteral("/images/missing.png"), false, {}},
        {QStringLiteral("no-such-icon"), false, {}},
        {QString(), false, {}},
    };
    for (const Case& c : cases) {
        const QIcon icon = desktopEntryIcon(c.value);
        EXPECT_EQ(!icon.isNull(), c.found) << c.value.toStdString();
        if (c.found) {
            EXPECT_EQ(centreOf(icon), c.colour) << c.value.toStdString();
        }
    }
}

TEST_F(IconTheme, WithoutAnIconTheFileTypeGivesOne) {
    const QString text = m_dir.path() + QStringLiteral("/notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello\n");
    file.close();
    // An unknown name, or no name, still gives a type icon for a text file and for a folder.
    EXPECT_FALSE(fileIcon(QStringLiteral("no-such-icon"), text).isNull());
    EXPECT_FALSE(fileIcon({}, m_dir.path()).isNull());  // a folder
    // A name that does resolve wins over the file's type.
    EXPECT_EQ(centreOf(fileIcon(QStringLiteral("org.example.Maps"), text)), QColor(Qt::green));
}

}  // namespace
}  // namespace tolm::ui
