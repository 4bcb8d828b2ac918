#pragma once
// The user's settings, held in memory for the run: the appearance, the
// audience, the folders a survey walks, the age filter and whether removing
// deletes for good. The application model creates the one instance; screens
// read and change it there.
//
// Thread: the main thread only.
// Change notices: each setter always stores the new value and emits its
// <name>Changed() signal only when it differs (scanRoots path by path).

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tolm::model {

class AppSettings final : public QObject {
    Q_OBJECT
public:
    enum class Audience { normal, developer };
    enum class Appearance { system, light, dark };

    // home is the first and only scan root until one is set.
    explicit AppSettings(std::string home, QObject* parent = nullptr);

    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance value);
    Audience audience() const { return m_audience; }
    void setAudience(Audience value);
    // Folders a survey walks, as raw paths.
    const std::vector<std::string>& scanRoots() const { return m_scanRoots; }
    void setScanRoots(std::vector<std::string> value);
    // Items younger than this many days are left out of clean-up lists.
    qint64 ageFilterDays() const { return m_ageFilterDays; }
    void setAgeFilterDays(qint64 value);
    bool hardDeleteEnabled() const { return m_hardDeleteEnabled; }
    void setHardDeleteEnabled(bool value);

signals:
    void appearanceChanged();
    void audienceChanged();
    void scanRootsChanged();
    void ageFilterDaysChanged();
    void hardDeleteEnabledChanged();

private:
    Appearance m_appearance = Appearance::dark;
    Audience m_audience = Audience::normal;
    std::vector<std::string> m_scanRoots;
    qint64 m_ageFilterDays = 14;
    bool m_hardDeleteEnabled = false;
};

// Raw values: "Normal"/"Developer" and "system"/"light"/"dark"; parsing
// matches the text exactly, letter case included.
QString rawValue(AppSettings::Audience audience);
std::optional<AppSettings::Audience> audienceFromRawValue(const QString& text);
QString rawValue(AppSettings::Appearance appearance);
std::optional<AppSettings::Appearance> appearanceFromRawValue(const QString& text);

}  // namespace tolm::model
