#pragma once
// Applications whose data folders are not named like their programs: the
// folder name an application keeps under ~/.config, ~/.cache or ~/.var/app
// (Flatpak), and the names its running processes go by (comm or executable
// base name). The Cleaner holds back an item whose path runs through such a
// folder while one of those programs runs (Cleaner::runningConflict). A
// folder named exactly like its program ("slack" for Slack) needs no row;
// rows for those are here anyway where the application is a common one.
//
// Both names are compared with ASCII letters case-insensitive, whole names.
// Plain data; read on any thread.

#include <array>
#include <cstddef>
#include <string_view>

namespace tolm::engine {

struct AppFolderPrograms {
    static constexpr std::size_t kMaxPrograms = 3;

    std::string_view app;                                 // the application, for the reader of this table
    std::string_view folder;                              // its data folder's name
    std::array<std::string_view, kMaxPrograms> programs;  // unused slots are empty
};

inline constexpr auto kAppFolderPrograms = std::to_array<AppFolderPrograms>({
    {"Chrome", "google-chrome", {"chrome"}},
    {"Chrome Beta", "google-chrome-beta", {"chrome"}},
    {"Chrome Dev", "google-chrome-unstable", {"chrome"}},
    {"Chrome (Flatpak)", "com.google.Chrome", {"chrome"}},
    {"Chromium", "chromium", {"chromium", "chromium-browser"}},
    {"Chromium (Flatpak)", "org.chromium.Chromium", {"chromium", "chrome"}},
    {"Brave", "BraveSoftware", {"brave", "brave-browser"}},
    {"Brave (Flatpak)", "com.brave.Browser", {"brave"}},
    {"Edge", "microsoft-edge", {"msedge"}},
    {"Edge Beta", "microsoft-edge-beta", {"msedge"}},
    {"Edge Dev", "microsoft-edge-dev", {"msedge"}},
    {"Edge (Flatpak)", "com.microsoft.Edge", {"msedge"}},
    {"Vivaldi", "vivaldi", {"vivaldi-bin", "vivaldi"}},
    {"Vivaldi Snapshot", "vivaldi-snapshot", {"vivaldi-bin", "vivaldi"}},
    {"Vivaldi (Flatpak)", "com.vivaldi.Vivaldi", {"vivaldi-bin", "vivaldi"}},
    {"Signal", "Signal", {"signal-desktop"}},
    {"Signal (Flatpak)", "org.signal.Signal", {"signal-desktop"}},
    {"Slack", "Slack", {"slack"}},
    {"Slack (Flatpak)", "com.slack.Slack", {"slack"}},
    {"Discord", "discord", {"Discord"}},
    {"Discord Canary", "discordcanary", {"DiscordCanary"}},
    {"Discord PTB", "discordptb", {"DiscordPTB"}},
    {"Discord (Flatpak)", "com.discordapp.Discord", {"Discord"}},
    {"Element", "Element", {"element-desktop"}},
    {"Element (Flatpak)", "im.riot.Riot", {"element-desktop"}},
    {"Teams", "Microsoft Teams", {"teams"}},
    {"Teams for Linux", "teams-for-linux", {"teams-for-linux"}},
    {"Teams for Linux (Flatpak)", "com.github.IsmaelMartinez.teams_for_linux", {"teams-for-linux"}},
    {"Spotify", "spotify", {"spotify"}},
    {"Spotify (Flatpak)", "com.spotify.Client", {"spotify"}},
    {"Obsidian", "obsidian", {"obsidian"}},
    {"Obsidian (Flatpak)", "md.obsidian.Obsidian", {"obsidian"}},
    {"VS Code", "Code", {"code"}},
    {"VS Code Insiders", "Code - Insiders", {"code-insiders"}},
    {"Code - OSS", "Code - OSS", {"code-oss"}},
    {"VS Code (Flatpak)", "com.visualstudio.code", {"code"}},
    {"VSCodium", "VSCodium", {"codium"}},
    {"VSCodium (Flatpak)", "com.vscodium.codium", {"codium"}},
});

}  // namespace tolm::engine
