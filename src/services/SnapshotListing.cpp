/*
 * Parses the block listing into LocalSnapshot values and turns the date token inside snapshot
 * names into local time points. parseSnapshotListing walks the text line by line and gathers one
 * block in a Pending. It closes that block into a snapshot when the next UUID line or the end of
 * the text arrives. close asks snapshotDate for the date; snapshotDate finds the token with
 * findDateToken and checks it through localDateTime.
 */
#include "services/SnapshotListing.h"

#include <ctime>

namespace tolm::services {
namespace {

constexpr size_t kTokenLength = 17;  // yyyy-MM-dd-HHmmss

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// 8-4-4-4-12 hexadecimal digits, either case, and nothing else.
bool isUUID(std::string_view text) {
    // Dashes must sit at positions 8, 13, 18 and 23; the other 32 characters must all be hex
    // digits.
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHex(text[i])) return false;
    }
    return true;
}

std::string_view trimChars(std::string_view text, std::string_view chars) {
    size_t first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}

// Where the first date token starts, or npos.
size_t findDateToken(std::string_view name) {
    // Each 'd' in the pattern needs a digit and every other position a dash. The first start that
    // fits wins, so a name holding two tokens gives the earlier one.
    constexpr std::string_view kShape = "dddd-dd-dd-dddddd";
    for (size_t start = 0; start + kTokenLength <= name.size(); ++start) {
        bool match = true;
        for (size_t i = 0; i < kTokenLength && match; ++i) {
            match = kShape[i] == 'd' ? isDigit(name[start + i]) : name[start + i] == '-';
        }
        if (match) return start;
    }
    return std::string_view::npos;
}

int digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    // Nothing is checked here: callers pass only offsets inside a token whose characters
    // findDateToken has already shown to be digits.
    for (size_t i = 0; i < count; ++i) value = value * 10 + (text[at + i] - '0');
    return value;
}

struct Pending {
    std::string uuid;
    std::string name;
    bool purgeable = false;
};

LocalSnapshot close(const Pending& pending) {
    LocalSnapshot snapshot;
    snapshot.name = pending.name;
    snapshot.date = snapshotDate(pending.name);
    // An update is recognised by the name alone, with either a dot or a dash between the two
    // words.
    snapshot.isOSUpdate =
        pending.name.find("os.update") != std::string::npos || pending.name.find("os-update") != std::string::npos;
    snapshot.purgeable = pending.purgeable;
    snapshot.uuid = pending.uuid;
    return snapshot;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> localDateTime(int year, int month, int day, int hour, int minute,
                                                                   int second) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Fields are checked before mktime, because mktime would otherwise normalise them and turn 30
    // February into early March instead of failing.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    if (hour < 0 || minute < 0 || second < 0) return std::nullopt;
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int lastDay = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > lastDay) return std::nullopt;

    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;  // let the time zone say whether summer time applies
    std::time_t seconds = std::mktime(&fields);
    // -1 is both mktime's error value and a real time one second before the epoch, so a result
    // whose fields still say December 1969 is kept.
    if (seconds == static_cast<std::time_t>(-1) && !(fields.tm_year == 69 && fields.tm_mon == 11)) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

std::optional<std::chrono::system_clock::time_point> snapshotDate(std::string_view name) {
    size_t at = findDateToken(name);
    if (at == std::string_view::npos) return std::nullopt;
    // Offsets within the token yyyy-MM-dd-HHmmss are year 0, month 5, day 8, hour 11, minute 13
    // and second 15. "backup-2024-03-05-142530" has its token at 7 and gives 5 March 2024,
    // 14:25:30.
    return localDateTime(digits(name, at, 4), digits(name, at + 5, 2), digits(name, at + 8, 2),
                         digits(name, at + 11, 2), digits(name, at + 13, 2), digits(name, at + 15, 2));
}

std::string snapshotDateToken(std::string_view name) {
    size_t at = findDateToken(name);
    // Without a token the name itself serves, so every name yields some token text.
    if (at == std::string_view::npos) return std::string(name);
    return std::string(name.substr(at, kTokenLength));
}

std::vector<LocalSnapshot> parseSnapshotListing(std::string_view text) {
    std::vector<LocalSnapshot> snapshots;
    Pending pending;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty()) continue;

        // Tree marks and indentation of the listing.
        std::string_view trimmedLine = trimChars(line, "|+- \t");
        // A UUID line starts a new block and closes the previous one only if it gained a name. A
        // block that never got a name is dropped, and its UUID is overwritten.
        if (isUUID(trimmedLine)) {
            if (!pending.name.empty()) {
                snapshots.push_back(close(pending));
                pending.name.clear();
                pending.purgeable = false;
            }
            pending.uuid = std::string(trimmedLine);
        } else if (trimmedLine.substr(0, 5) == "Name:") {
            std::string name;
            for (size_t i = 0; i < trimmedLine.size();) {
                // Every "Name:" in the line is cut out, not just the leading one, and the rest is
                // trimmed: "Name: a" gives "a".
                if (trimmedLine.substr(i, 5) == "Name:") {
                    i += 5;
                } else {
                    name.push_back(trimmedLine[i++]);
                }
            }
            pending.name = std::string(trimChars(name, " \t"));
        } else if (trimmedLine.substr(0, 10) == "Purgeable:") {
            // Any "Yes" on the line counts. Anything else, or a block with no Purgeable line,
            // leaves false.
            pending.purgeable = trimmedLine.find("Yes") != std::string_view::npos;
        }
    }
    // The last block has no following UUID line to close it.
    if (!pending.name.empty()) snapshots.push_back(close(pending));
    return snapshots;
}

}  // namespace tolm::services
