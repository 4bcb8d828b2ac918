/*
 * Holds the help texts as a constant table and turns it, on first use, into the list of HelpTopic
 * values. A compile-time check ties the table to model::kScreenRows: each row's non-empty
 * helpTopic must match exactly one title here, and no two rows may name the same one. While
 * building the list, all() attaches to each topic the screen whose row names its title and gives
 * it a fresh random UUID. find and the badge accessors work only on that list. A title that no row
 * names becomes a general topic, badged with a question mark in a fixed colour.
 */
#include "app/HelpTopic.h"

#include <array>
#include <iterator>

#include "model/ToQString.h"
#include "ui/TolmTheme.h"

namespace tolm::app {
namespace {

using model::Screen;

struct TopicText {
    // A string_view title can be compared with row.helpTopic inside the constexpr check below.
    std::string_view title;  // a screen's row names its page by this title
    const char* lead;
    // The array fixes three slots per topic; a longer topic needs a wider array, and null slots
    // are skipped when the list is built.
    std::array<const char*, 3> paragraphs;  // unused slots are null
};

// The order here is the order of all(), of the Help list, and of find's fallback, which takes the
// first entry.
constexpr TopicText kTopics[] = {
    {"Getting started",
     "Tolm surveys your drive, shows what's using space, and helps you reclaim it safely.",
     {"Press Scan on the Overview screen, or choose Run Survey (Ctrl+R), to survey your home "
      "folder. Tolm measures the space each file really takes on disk and counts a hard-linked "
      "file only once.",
      "Each module has its own scan button. Move between modules with the sidebar or the Go menu "
      "(Ctrl+1 to Ctrl+9).",
      "When Tolm says it can't read all of your files, allow reading so Tolm can see your whole "
      "drive; without it, some protected folders are skipped (that's normal)."}},
    {"Survey",
     "The home dashboard — your drive at a glance.",
     {"The storage ribbon breaks your scanned space down by file type. The finding cards "
      "summarise what's recoverable and route you to the right module.",
      "Trends appears once you've run two or more surveys, charting how your drive changes over "
      "time.",
      nullptr}},
    {"Reclaim & safety",
     "Clear caches, logs, and developer junk — safely.",
     {"Items are graded: safe (pure cache, zero risk), regenerates (rebuilds on next "
      "build/install), and review (may lose non-code state — left unchecked by default).",
      "Normal mode shows the categories as a bubble map with the safe ones ticked; click a "
      "bubble to tick or untick its category. Developer mode, switched on with Developer view, "
      "lists every item on its own and adds an age filter.",
      "Removals go to the Trash by default. The review sheet shows exactly what will be removed "
      "before the clean-up starts."}},
    {"Clutter",
     "Find your largest and oldest files.",
     {"Filter by type — video, audio, photos, archives, disk images — and sort by size or age. "
      "Show anything in its folder, or move it to the Trash.",
      nullptr, nullptr}},
    {"Duplicates",
     "Find byte-identical files and keep just one.",
     {"Only files of the same size are candidates, and only those are hashed (SHA-256), so the "
      "scan stays fast. Each set lets you keep the first copy and Trash the rest.",
      nullptr, nullptr}},
    {"Lens",
     "See where your space went.",
     {"Lens shows the folders of your last survey two ways: a bubble map you can click into, "
      "and a drill-down list beside it. Tick the folders you no longer need and move them to the "
      "Trash.",
      nullptr, nullptr}},
    {"Apps",
     "Uninstall applications cleanly.",
     {"Lists installed apps by size. Uninstalling removes the app and its leftovers — caches, "
      "preferences, support files, and saved state — not just the bundle.",
      nullptr, nullptr}},
    {"Privacy",
     "Clear browsing traces.",
     {"Finds caches, histories, and cookies across your browsers, plus recent-item state. Quit a "
      "browser before clearing its data so its session isn't disrupted.",
      "Tolm has no malware scanner — that requires a signature database, and a fake one would be "
      "worse than none.",
      nullptr}},
    {"Tune",
     "Quick performance levers.",
     {"See memory pressure, free up RAM, flush the DNS cache, and remove startup launch agents. "
      "Memory and DNS actions ask for administrator permission — Tolm never runs them silently.",
      nullptr, nullptr}},
    {"Health",
     "Live vitals for your computer.",
     {"Disk, memory, CPU, and battery gauges update every couple of seconds. The Improve section "
      "offers one-tap tune-ups and quick links to the relevant modules.",
      nullptr, nullptr}},
    {"System & snapshots",
     "The space that a map of your folders can't show.",
     {"Shows the space the file system reserves for the administrator — ordinary programs can't "
      "use it, and it isn't junk — and the local snapshots that snapper keeps. Snapper reports "
      "no size per snapshot, only whether its clean-up rules may free each one, so Tolm shows "
      "the reserved total and each snapshot's state.",
      "Thinning lets snapper's clean-up rules choose which snapshots to free; you can also delete "
      "a single snapshot. Both ask for administrator permission first. Without snapper set up for "
      "the system volume, there are no snapshots to list.",
      nullptr}},
    {"Privacy & trust",
     "Tolm works entirely on your computer.",
     {"Nothing is uploaded anywhere — all scanning and cleaning is local. Destructive actions "
      "default to the Trash, and admin actions always go through the system's standard "
      "authorization prompt.",
      "Tolm runs with your own permissions rather than in a sandbox, so that it can survey your "
      "whole drive.",
      nullptr}},
};

// The badge colour for topics that no screen row names.
constexpr QRgb kGeneralBadge = 0xFFF5A623;

// Every help topic a screen's row names is one of the topics above, and no
// topic is named by two rows.
constexpr bool everyRowsHelpTopicResolves() {
    // For example, a row naming "Clutter" counts found = 1 and passes. A misspelt or missing title
    // counts 0, and a title repeated in the table counts 2; both fail the check.
    for (const model::ScreenRow& row : model::kScreenRows) {
        if (row.helpTopic.empty()) continue;
        int found = 0;
        for (const TopicText& text : kTopics) found += text.title == row.helpTopic ? 1 : 0;
        if (found != 1) return false;
        // Two rows naming the same topic also fail, since screenOfTopic would only ever return the
        // first of them.
        for (const model::ScreenRow& other : model::kScreenRows) {
            if (&other != &row && other.helpTopic == row.helpTopic) return false;
        }
    }
    return true;
}
// A mismatch stops compilation, so renaming a title here or a helpTopic in the rows must be done
// on both sides.
static_assert(everyRowsHelpTopicResolves());

// The screen whose row names the topic titled `title`; none for a general topic.
std::optional<Screen> screenOfTopic(std::string_view title) {
    for (const model::ScreenRow& row : model::kScreenRows) {
        // Every title in kTopics is non-empty, so rows with an empty helpTopic never match here.
        if (row.helpTopic == title) return row.screen;
    }
    // No row names the title, so the topic gets no screen and takes the general badge.
    return std::nullopt;
}

}  // namespace

const std::vector<HelpTopic>& HelpTopic::all() {
    // A function-local static is initialised once, even with several threads.
    static const std::vector<HelpTopic> topics = [] {
        // The lambda runs once, on the first call, and later calls return the same vector;
        // references into it stay valid.
        std::vector<HelpTopic> list;
        list.reserve(std::size(kTopics));
        for (const TopicText& text : kTopics) {
            HelpTopic topic;
            // The ids are made anew in each process, so they must not be stored and compared
            // across runs.
            topic.id = QUuid::createUuid();
            topic.screen = screenOfTopic(text.title);
            topic.title = model::toQString(text.title);
            topic.lead = QString::fromUtf8(text.lead);
            for (const char* paragraph : text.paragraphs) {
                // Null slots are dropped. For example, "Clutter" ends up with one paragraph and
                // "Getting started" with three.
                if (paragraph != nullptr) topic.paragraphs.append(QString::fromUtf8(paragraph));
            }
            list.push_back(std::move(topic));
        }
        return list;
    }();
    return topics;
}

// A missing id, or one made in another run, falls back to the first topic, so find always returns
// some topic.
const HelpTopic& HelpTopic::find(const std::optional<QUuid>& id) {
    const std::vector<HelpTopic>& topics = all();
    if (id) {
        for (const HelpTopic& topic : topics) {
            if (topic.id == *id) return topic;
        }
    }
    // kTopics has twelve entries, so the list is never empty here.
    return topics.front();
}

std::string_view HelpTopic::badgeSymbol() const {
    // A topic with a screen uses that screen's symbol; a general one uses the fixed question-mark
    // symbol.
    return screen ? model::symbol(*screen) : std::string_view("questionmark.circle");
}

// The same split as badgeSymbol: the screen's tint, else kGeneralBadge.
QColor HelpTopic::badgeColor() const { return screen ? ui::tint(*screen) : QColor::fromRgb(kGeneralBadge); }

}  // namespace tolm::app
