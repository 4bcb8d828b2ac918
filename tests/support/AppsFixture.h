#pragma once
// A fixture home for the Apps catalogue: a temporary home folder with its own
// XDG folders, an Applications folder and the places the catalogue looks
// in. fill() adds three applications with data and desktop entries.
// Header-only: used by the model and the screen tests.

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <string_view>

#include "model/AppsCatalogue.h"
#include "support/TempTree.h"

namespace tolm::test {

class AppsFixture {
public:
    AppsFixture() {
        for (const char* folder : {"home/Applications", "home/.local/share/applications", "home/.config", "home/.cache",
                                   "home/.local/state", "home/.var/app"}) {
            m_tree.dir(folder);
        }
        m_places.home = m_tree.path("home");
        m_places.dataHome = m_tree.path("home/.local/share");
        m_places.configHome = m_tree.path("home/.config");
        m_places.cacheHome = m_tree.path("home/.cache");
        m_places.stateHome = m_tree.path("home/.local/state");
        m_places.applications = m_tree.path("home/Applications");
        m_places.desktopEntries = m_tree.path("home/.local/share/applications");
        m_places.sandboxData = m_tree.path("home/.var/app");
        m_places.trash = m_tree.path("home/.local/share/Trash");
        m_places.scanRoots = {m_places.home};
    }

    const model::AppsPlaces& places() const { return m_places; }
    model::AppsPlaces& places() { return m_places; }
    const TempTree& tree() const { return m_tree; }
    // A path below the fixture home ("" gives the home folder).
    std::string home(std::string_view relative = {}) const {
        return relative.empty() ? m_places.home : m_places.home + "/" + std::string(relative);
    }

    void file(std::string_view relative, std::size_t bytes = 0) const {
        m_tree.file("home/" + std::string(relative), bytes);
    }
    void dir(std::string_view relative) const { m_tree.dir("home/" + std::string(relative)); }
    void symlink(std::string_view target, std::string_view relative) const {
        m_tree.symlink(target, "home/" + std::string(relative));
    }
    void text(std::string_view relative, const std::string& contents) const {
        file(relative);
        std::ofstream(home(relative), std::ios::trunc) << contents;
    }
    void executable(std::string_view relative, std::size_t bytes = 0) const {
        file(relative, bytes);
        ::chmod(home(relative).c_str(), 0755);
    }
    // A desktop entry whose Exec= runs program.
    void desktopEntry(std::string_view relative, const std::string& program, const std::string& icon = {}) const {
        text(relative, "[Desktop Entry]\nType=Application\nName=App\nExec=" + program + " %U\n" +
                           (icon.empty() ? std::string() : "Icon=" + icon + "\n"));
    }

    // Three applications:
    // - Obsidian-1.5.3.AppImage (AppImage, 300 KB) with its desktop entry
    //   md.obsidian.Obsidian.desktop in the user's applications folder and
    //   data in ~/.config/obsidian (40 KB);
    // - Editor (app folder with AppRun and org.example.Editor.desktop, 500 KB
    //   inside) with data in ~/.cache/org.example.Editor (20 KB) and
    //   ~/.var/app/org.example.Editor (8 KB);
    // - krita-5.2.2.appimage (100 KB), desktop entry appimagekit_1-krita.desktop,
    //   data in ~/.local/share/krita (10 KB visible, 6 KB hidden).
    void fill() const {
        file("Applications/Obsidian-1.5.3.AppImage", 300'000);
        desktopEntry(".local/share/applications/md.obsidian.Obsidian.desktop",
                     home("Applications/Obsidian-1.5.3.AppImage"), "obsidian");
        file(".config/obsidian/Preferences", 40'000);

        executable("Applications/Editor/AppRun", 4'000);
        desktopEntry("Applications/Editor/org.example.Editor.desktop", "AppRun", "editor");
        file("Applications/Editor/usr/bin/editor", 500'000);
        file(".cache/org.example.Editor/blob", 20'000);
        file(".var/app/org.example.Editor/data", 8'000);

        file("Applications/krita-5.2.2.appimage", 100'000);
        desktopEntry(".local/share/applications/appimagekit_1-krita.desktop", home("Applications/krita-5.2.2.appimage"),
                     "krita");
        file(".local/share/krita/brushes", 10'000);
        file(".local/share/krita/.session", 6'000);
    }

private:
    TempTree m_tree;
    model::AppsPlaces m_places;
};

}  // namespace tolm::test
