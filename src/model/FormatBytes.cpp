/*
 * Turns byte amounts into text in decimal units without floating point. formatBytes splits off the
 * sign and hands the magnitude to formatMagnitude, which tries each unit from KB upward and keeps
 * the first whose rounded value stays below 1,000. formatFreedBytes wraps that figure in a
 * qualifier.
 */
#include "model/FormatBytes.h"

#include <array>
#include <cstdint>

namespace tolm::model {
namespace {

struct Unit {
    const char* name;
    int decimals;
};

// Index k is the unit of 1000^k bytes (k >= 1).
constexpr std::array<Unit, 7> kUnits = {{
    {"bytes", 0},
    {"KB", 0},
    {"MB", 1},
    {"GB", 2},
    {"TB", 2},
    {"PB", 2},
    {"EB", 2},
}};

constexpr uint64_t pow10(int n) {
    uint64_t v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

QString formatMagnitude(uint64_t bytes, const QLocale& locale) {
    if (bytes == 1) return QStringLiteral("1 byte");
    if (bytes < 1000) return QStringLiteral("%1 bytes").arg(bytes);
    // Work in whole hundredths (or tenths, units) of the unit so rounding is
    // exact: a double would turn 1,234,999,999 into 1.24 GB at the edges.
    for (size_t k = 1; k < kUnits.size(); ++k) {
        const int decimals = kUnits[k].decimals;
        // A divisor that makes scaled count tenths or hundredths of the unit: for MB (k 2, one
        // decimal) it is 10^6 / 10 = 100,000, so 1,234,567 bytes gives scaled 12, which prints as
        // "1.2 MB".
        const uint64_t divisor = pow10(3 * static_cast<int>(k)) / pow10(decimals);
        // A remainder of at least half the divisor rounds up, so halves go away from zero on the
        // magnitude.
        const uint64_t scaled = bytes / divisor + (bytes % divisor >= divisor / 2 ? 1 : 0);
        // Rounding can reach 1,000 of a unit: 999,600 bytes gives 1,000 KB, so MB is tried and
        // gives scaled 10, printed "1 MB". The last unit is never skipped, so the loop always
        // returns.
        if (scaled >= 1000 * pow10(decimals) && k + 1 < kUnits.size()) continue;
        const uint64_t whole = scaled / pow10(decimals);
        uint64_t fraction = scaled % pow10(decimals);
        int digits = decimals;
        // Drops trailing zeros: scaled 120 at GB prints "1.2 GB", and scaled 100 prints "1 GB".
        while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        QString text = QString::number(whole);
        if (digits > 0) {
            text += locale.decimalPoint();
            // Left-pads the fraction to the digits kept, so 1.05 GB (fraction 5, two digits) keeps
            // its zero and does not print as 1.5.
            text += QStringLiteral("%1").arg(fraction, digits, 10, QLatin1Char('0'));
        }
        return text + QLatin1Char(' ') + QLatin1String(kUnits[k].name);
    }
    return {};
}

}  // namespace

QString formatBytes(qint64 bytes, const QLocale& locale) {
    if (bytes < 0) {
        // Negate in unsigned arithmetic so the most negative value survives.
        const uint64_t magnitude = 0 - static_cast<uint64_t>(bytes);
        return QLatin1Char('-') + formatMagnitude(magnitude, locale);
    }
    return formatMagnitude(static_cast<uint64_t>(bytes), locale);
}

QString formatCount(qint64 count, const QLocale& locale) { return locale.toString(count); }

QString formatFreedBytes(qint64 bytes, bool complete, bool shared, const QLocale& locale) {
    const QString figure = formatBytes(bytes, locale);
    // shared decides first: complete and shared gives "up to", incomplete and shared gives
    // "about". Without sharing, only an incomplete figure gets "at least".
    if (shared) return (complete ? QStringLiteral("up to %1") : QStringLiteral("about %1")).arg(figure);
    return complete ? figure : QStringLiteral("at least %1").arg(figure);
}

}  // namespace tolm::model
