/*
 * Implements the in-memory settings and the text forms of its two enums. Every setter hands its
 * field, the new value and its signal to assign. The free functions map Audience and Appearance to
 * their stored words and back.
 */
#include "model/AppSettings.h"

#include <utility>

#include "model/Assign.h"

namespace tolm::model {

// The home path is moved into a one-element list, so the survey walks home alone until
// setScanRoots replaces the list.
AppSettings::AppSettings(std::string home, QObject* parent) : QObject(parent), m_scanRoots{std::move(home)} {}

void AppSettings::setAppearance(Appearance value) {
    assign(this, m_appearance, value, &AppSettings::appearanceChanged);
}
void AppSettings::setAudience(Audience value) { assign(this, m_audience, value, &AppSettings::audienceChanged); }
// The vector is moved into assign, and the whole list is compared to decide on scanRootsChanged.
void AppSettings::setScanRoots(std::vector<std::string> value) {
    assign(this, m_scanRoots, std::move(value), &AppSettings::scanRootsChanged);
}
void AppSettings::setAgeFilterDays(qint64 value) {
    assign(this, m_ageFilterDays, value, &AppSettings::ageFilterDaysChanged);
}
void AppSettings::setHardDeleteEnabled(bool value) {
    assign(this, m_hardDeleteEnabled, value, &AppSettings::hardDeleteEnabledChanged);
}

QString rawValue(AppSettings::Audience audience) {
    return audience == AppSettings::Audience::normal ? QStringLiteral("Normal") : QStringLiteral("Developer");
}

// Tries each enumerator in turn against its own rawValue, so the mapping can't drift from
// rawValue. For example, "Developer" gives developer, while "developer" matches neither and gives
// nullopt.
std::optional<AppSettings::Audience> audienceFromRawValue(const QString& text) {
    for (auto audience : {AppSettings::Audience::normal, AppSettings::Audience::developer}) {
        if (rawValue(audience) == text) return audience;
    }
    return std::nullopt;
}

QString rawValue(AppSettings::Appearance appearance) {
    switch (appearance) {
        case AppSettings::Appearance::system: return QStringLiteral("system");
        case AppSettings::Appearance::light: return QStringLiteral("light");
        case AppSettings::Appearance::dark: return QStringLiteral("dark");
    }
    // Only a value outside the three named appearances gets here, and its empty text parses back
    // to no appearance.
    return {};
}

// Parses by rendering each of the three values and comparing texts exactly, as
// audienceFromRawValue does.
std::optional<AppSettings::Appearance> appearanceFromRawValue(const QString& text) {
    for (auto appearance :
         {AppSettings::Appearance::system, AppSettings::Appearance::light, AppSettings::Appearance::dark}) {
        if (rawValue(appearance) == text) return appearance;
    }
    return std::nullopt;
}

}  // namespace tolm::model
