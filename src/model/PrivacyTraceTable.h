#pragma once
// The browser traces the Privacy screen measures and clears: ten fixed
// definitions, each a browser's (or the system's) kind of trace, the places it
// lives under the home folder and the process names that mean the browser is
// running. Plain data, no Qt; read on any thread.
//
// A location is the home folder's path followed by its suffix; it may be a
// file or a folder. The running names are compared with a process's comm name
// or its executable's base name, exactly but in any letter case (a substring
// would let "systemd" stand for "System"). A definition without running names
// never counts as running.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/removal/ProcessSnapshot.h"

namespace tolm::model {

struct PrivacyTraceDefinition {
    static constexpr std::size_t kMaxLocations = 2;
    static constexpr std::size_t kMaxProcessNames = 3;

    std::string_view app;   // browser name, or "System"
    std::string_view kind;  // "Caches", "History", "Cookies" or "Recent items"
    // Suffixes after the home folder, in order; unused slots are empty.
    std::array<std::string_view, kMaxLocations> locations;
    // Process names of the running browser; unused slots are empty.
    std::array<std::string_view, kMaxProcessNames> processNames;
};

inline constexpr std::array<PrivacyTraceDefinition, 10> kPrivacyTraceDefinitions{{
    {"Web", "Caches", {"/.cache/epiphany"}, {"epiphany"}},
    {"Web",
     "History",
     {"/.local/share/epiphany/ephy-history.db", "/.local/share/epiphany/ephy-history.db-wal"},
     {"epiphany"}},
    {"Chrome", "Caches", {"/.cache/google-chrome", "/.config/google-chrome/Default/Cache"}, {"chrome"}},
    {"Chrome", "History", {"/.config/google-chrome/Default/History"}, {"chrome"}},
    {"Chrome",
     "Cookies",
     {"/.config/google-chrome/Default/Cookies", "/.config/google-chrome/Default/Network/Cookies"},
     {"chrome"}},
    {"Brave", "Caches", {"/.cache/BraveSoftware", "/.config/BraveSoftware/Brave-Browser/Default/Cache"}, {"brave"}},
    {"Edge", "Caches", {"/.cache/microsoft-edge", "/.config/microsoft-edge/Default/Cache"}, {"msedge"}},
    {"Chromium", "Caches", {"/.cache/chromium"}, {"chromium"}},
    {"Firefox", "Caches", {"/.cache/mozilla/firefox"}, {"firefox", "firefox-esr", "firefox-bin"}},
    {"System", "Recent items", {"/.local/share/recently-used.xbel"}, {}},
}};

// The name the Privacy screen gives a running program: the browser whose
// running names hold processName ("Chrome" for "chrome", "Firefox" for
// "firefox-esr"), compared as above; empty for a program no definition names.
inline std::string_view privacyAppRunningAs(std::string_view processName) {
    for (const PrivacyTraceDefinition& definition : kPrivacyTraceDefinitions) {
        const bool named = std::any_of(
            definition.processNames.begin(), definition.processNames.end(),
            [&](std::string_view name) { return !name.empty() && engine::sameProgramName(name, processName); });
        if (named) return definition.app;
    }
    return {};
}

}  // namespace tolm::model
