/*
 * Reads snapper's snapshots and composes its administrator lines by running the tool through the
 * injected launcher and parsing its CSV output. list and the line composers all begin with
 * lookUpConfig, which runs `list-configs` and picks the configuration whose subvolume equals the
 * volume. list then runs `list` for that configuration and hands the table to parseSnapperList,
 * which reads it through parseCSV by column name. runSnapper sets a C locale for every run and
 * folds the launch, the exit status and a UTF-8 check into one Answer. Nothing is kept between
 * calls, so each call runs snapper afresh.
 */
#include "services/SnapperSource.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "services/ShellQuote.h"
#include "services/SnapshotListing.h"
#include "services/SystemFiles.h"
#include "services/VolumeInfo.h"

namespace tolm::services {
namespace {

// The index of a header column, or none.
std::optional<size_t> column(const std::vector<std::string>& header, std::string_view name) {
    // The header field must match the name exactly; when two columns share a name, the first one
    // wins.
    auto it = std::find(header.begin(), header.end(), name);
    if (it == header.end()) return std::nullopt;
    return static_cast<size_t>(it - header.begin());
}

std::string_view field(const std::vector<std::string>& row, std::optional<size_t> index) {
    // A missing column and a row too short for it both read as an empty field, so a row lacking a
    // value parses as if that value were blank.
    if (!index || *index >= row.size()) return {};
    return row[*index];
}

// "2026-12-14 18:15:00", snapper's ISO form, as local time.
std::optional<std::chrono::system_clock::time_point> isoDate(std::string_view text) {
    // The fixed positions below need exactly 19 characters after trimming: "2026-12-14 18:15:00"
    // has dashes at 4 and 7, the space at 10 and colons at 13 and 16.
    text = trimmed(text);
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    auto number = [&](size_t at, size_t count) { return parseInteger(text.substr(at, count)); };
    auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // localDateTime rejects fields that fit their width but name no real time, such as month 13 or
    // 30 February.
    return localDateTime(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day),
                         static_cast<int>(*hour), static_cast<int>(*minute), static_cast<int>(*second));
}

}  // namespace

// A quote outside quotes opens a quoted stretch, and inside one a doubled quote stands for one
// quote; separators, line ends and carriage returns inside it stay as text. Example: a,"b,""c"""
// followed by a line end gives one row, ["a", "b,\"c\""].
std::vector<std::vector<std::string>> parseCSV(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string value;
    bool quoted = false;
    bool any = false;  // the current row has begun
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                value.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                value.push_back(c);
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(std::move(value));
            value.clear();
            any = true;
        } else if (c == '\n') {
            // A line with no characters at all is skipped. A line of only separators still makes a
            // row: "," gives two empty fields.
            if (any || !value.empty()) {
                row.push_back(std::move(value));
                rows.push_back(std::move(row));
            }
            row.clear();
            value.clear();
            any = false;
        } else if (c != '\r') {
            value.push_back(c);
            any = true;
        }
    }
    // The last row needs no line end after it.
    if (any || !value.empty()) {
        row.push_back(std::move(value));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<LocalSnapshot> parseSnapperList(std::string_view csv) {
    std::vector<LocalSnapshot> snapshots;
    auto rows = parseCSV(csv);
    if (rows.empty()) return snapshots;
    const auto& header = rows.front();
    const auto number = column(header, "number");
    const auto type = column(header, "type");
    const auto date = column(header, "date");
    const auto cleanup = column(header, "cleanup");
    // Without a number column no snapshot can be named, so the result is empty; any other column
    // may be missing and then reads as blank.
    if (!number) return snapshots;

    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        auto value = parseInteger(field(row, number));
        if (!value || *value <= 0) continue;  // 0 is the running system; anything else unreadable
        LocalSnapshot snapshot;
        snapshot.name = std::to_string(*value);
        snapshot.date = isoDate(field(row, date));
        std::string_view kind = field(row, type);
        // Only the types pre and post count as updates; any other type, or a missing type column,
        // gives false.
        snapshot.isOSUpdate = kind == "pre" || kind == "post";
        // Any non-blank cleanup value marks the snapshot purgeable, whatever algorithm it names.
        snapshot.purgeable = !trimmed(field(row, cleanup)).empty();
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

SnapperSource::SnapperSource(std::string tool, engine::ChildLauncher launcher)
    : m_tool(std::move(tool)), m_launcher(std::move(launcher)) {}

SnapperSource::Answer SnapperSource::runSnapper(std::vector<std::string> args) const {
    engine::ChildRequest request;
    request.tool = m_tool;
    request.args = std::move(args);
    // Untranslated messages and dates, whatever the user's language.
    request.setEnvironment = {{"LC_ALL", "C"}};
    engine::ChildOutcome outcome = m_launcher(request);
    Answer answer;
    answer.started = outcome.started;
    if (!outcome.started) return answer;
    // Output that is not valid UTF-8 is dropped entirely and counts as a failure, even with exit
    // status 0.
    const bool text = engine::isValidUtf8(outcome.output);
    if (text) answer.text = std::move(outcome.output);
    // A failing snapper (no permission, no such configuration) prints an error
    // where the table would be: that is no listing at all.
    answer.ok = text && !outcome.signaled && outcome.exitStatus == 0;
    // A failure with no text of its own gets a composed message, so callers never report an empty
    // reason: exit status 1 with empty output gives "snapper failed with exit status 1".
    if (!answer.ok && trimmed(answer.text).empty()) {
        answer.text = outcome.signaled ? "snapper was stopped by signal " + std::to_string(outcome.exitStatus)
                                       : "snapper failed with exit status " + std::to_string(outcome.exitStatus);
    }
    return answer;
}

SnapperSource::ConfigLookup SnapperSource::lookUpConfig(const std::string& volume) const {
    ConfigLookup lookup;
    Answer answer = runSnapper({"--csvout", "list-configs"});
    if (!answer.started) return lookup;  // not installed
    if (!answer.ok) {
        lookup.failure = std::string(trimmed(answer.text));
        return lookup;
    }
    auto rows = parseCSV(answer.text);
    // Successful output with no rows gives neither a config nor a failure, so the volume reads as
    // unavailable.
    if (rows.empty()) return lookup;
    const auto config = column(rows.front(), "config");
    const auto subvolume = column(rows.front(), "subvolume");
    for (size_t r = 1; r < rows.size(); ++r) {
        // The subvolume must equal the volume text exactly, so "/home/" does not find a
        // configuration listed for "/home". The first matching row with a non-empty name wins.
        if (field(rows[r], subvolume) == volume && !field(rows[r], config).empty()) {
            lookup.config = std::string(field(rows[r], config));
            return lookup;
        }
    }
    return lookup;
}

std::optional<std::string> SnapperSource::configFor(const std::string& volume) const {
    return lookUpConfig(volume).config;
}

SnapshotList SnapperSource::list(const std::string& volume) const {
    SnapshotList result;
    ConfigLookup lookup = lookUpConfig(volume);
    if (!lookup.config) {
        // snapper is there but could not even name its configurations: that is
        // a failure to list, not a machine without snapshots.
        if (!lookup.failure.empty()) {
            result.available = true;
            result.failure = std::move(lookup.failure);
        }
        return result;
    }
    // Once a configuration is found the tool counts as set up, even if the listing below fails.
    result.available = true;
    Answer answer = runSnapper({"--csvout", "--iso", "-c", *lookup.config, "list", "--disable-used-space"});
    if (!answer.ok) {
        result.failure = std::string(trimmed(answer.text));
        return result;
    }
    result.snapshots = parseSnapperList(answer.text);
    return result;
}

std::string SnapperSource::thinLine(int64_t bytes, int /*urgency*/, const std::string& volume) const {
    auto config = configFor(volume);
    auto capacity = readVolumeInfo(volume);
    if (!config || !capacity) return {};
    // A negative request counts as zero, so the target is never below what is free now.
    bytes = std::max<int64_t>(bytes, 0);
    // The sum is clamped to the largest int64 rather than overflowing. For example, 10 GiB free
    // and bytes of 5 GiB give a target of 15 GiB, written in bytes.
    int64_t target = capacity->available > std::numeric_limits<int64_t>::max() - bytes
                         ? std::numeric_limits<int64_t>::max()
                         : capacity->available + bytes;
    return shellQuote(m_tool) + " -c " + shellQuote(*config) + " cleanup --free-space " + std::to_string(target) +
           " number";
}

std::string SnapperSource::deleteLine(const LocalSnapshot& snapshot) const {
    // The configuration is always the one for "/", whatever snapshot is passed; its number goes
    // through shellQuote like the other values.
    auto config = configFor("/");
    if (!config || snapshot.name.empty()) return {};
    return shellQuote(m_tool) + " -c " + shellQuote(*config) + " delete " + shellQuote(snapshot.name);
}

// Uses the constructor's defaults: the kSnapper path and engine::runChild.
std::unique_ptr<SnapshotSource> systemSnapshotSource() { return std::make_unique<SnapperSource>(); }

}  // namespace tolm::services
