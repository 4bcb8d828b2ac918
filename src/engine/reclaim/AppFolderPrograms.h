#pragma once
// Applications whose data folders are not named like their programs: the
// folder name an application keeps under ~/.config, ~/.cache or ~/.var/app
// (Flatpak), and the names its running processes go by (comm or executable
// base name). The Cleaner holds back an item whose path runs through such a
// folder while one of those programs runs (Cleaner::runningConflict). A
// folder named exactly like its program ("slack" for Slack) needs no row;
// rows for those are here anyway where the application is a common one.
// A clean-up that such a program holds back names the application as the
// user knows it: the row's app ("VS Code", not the folder's "Code"); a
// Flatpak's row carries the application's plain name too.
//
// Both names are compared with ASCII letters case-insensitive, whole names.
// Plain data; read on any thread.

#include <array>
#include <cstddef>
#include <string_view>

namespace tolm::engine {

struct AppFolderPrograms {
    static constexpr std::size_t kMaxPrograms = 3;

    std::string_view app;                                 // the application's name, as the user knows it
    std::string_view folder;                              // its data folder's name
    std::array<std::string_view, kMaxPrograms> programs;  // unused slots are empty
};

inline constexpr auto kAppFolderPrograms = std::to_array<AppFolderPrograms>({
    {"Chrome", "google-chrome", {"chrome"}},
    {"Chrome Beta", "google-chrome-beta", {"chrome"}},
    {"Chrome Dev", "google-chrome-unstable", {"chrome"}},
    {"Chrome", "com.google.Chrome", {"chrome"}},  // Flatpak
    {"Chromium", "chromium", {"chromium", "chromium-browser"}},
    {"Chromium", "org.chromium.Chromium", {"chromium", "chrome"}},  // Flatpak
    {"Brave", "BraveSoftware", {"brave", "brave-browser"}},
    {"Brave", "com.brave.Browser", {"brave"}},  // Flatpak
    {"Edge", "microsoft-edge", {"msedge"}},
    {"Edge Beta", "microsoft-edge-beta", {"msedge"}},
    {"Edge Dev", "microsoft-edge-dev", {"msedge"}},
    {"Edge", "com.microsoft.Edge", {"msedge"}},  // Flatpak
    {"Vivaldi", "vivaldi", {"vivaldi-bin", "vivaldi"}},
    {"Vivaldi Snapshot", "vivaldi-snapshot", {"vivaldi-bin", "vivaldi"}},
    {"Vivaldi", "com.vivaldi.Vivaldi", {"vivaldi-bin", "vivaldi"}},  // Flatpak
    {"Signal", "Signal", {"signal-desktop"}},
    {"Signal", "org.signal.Signal", {"signal-desktop"}},  // Flatpak
    {"Slack", "Slack", {"slack"}},
    {"Slack", "com.slack.Slack", {"slack"}},  // Flatpak
    {"Discord", "discord", {"Discord"}},
    {"Discord Canary", "discordcanary", {"DiscordCanary"}},
    {"Discord PTB", "discordptb", {"DiscordPTB"}},
    {"Discord", "com.discordapp.Discord", {"Discord"}},  // Flatpak
    {"Element", "Element", {"element-desktop"}},
    {"Element", "im.riot.Riot", {"element-desktop"}},  // Flatpak
    {"Teams", "Microsoft Teams", {"teams"}},
    {"Teams for Linux", "teams-for-linux", {"teams-for-linux"}},
    {"Teams for Linux", "com.github.IsmaelMartinez.teams_for_linux", {"teams-for-linux"}},  // Flatpak
    {"Spotify", "spotify", {"spotify"}},
    {"Spotify", "com.spotify.Client", {"spotify"}},  // Flatpak
    {"Obsidian", "obsidian", {"obsidian"}},
    {"Obsidian", "md.obsidian.Obsidian", {"obsidian"}},  // Flatpak
    {"VS Code", "Code", {"code"}},
    {"VS Code Insiders", "Code - Insiders", {"code-insiders"}},
    {"Code - OSS", "Code - OSS", {"code-oss"}},
    {"VS Code", "com.visualstudio.code", {"code"}},  // Flatpak
    {"VSCodium", "VSCodium", {"codium"}},
    {"VSCodium", "com.vscodium.codium", {"codium"}},  // Flatpak
});

}  // namespace tolm::engine
