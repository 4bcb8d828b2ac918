#include "services/PowerInfo.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "services/SystemFiles.h"

namespace tolm::services {
namespace {

std::optional<std::string> attribute(const std::string& supply, const char* name) {
    auto line = readFirstLine(supply + "/" + name);
    if (!line) return std::nullopt;
    return std::string(trimmed(*line));
}

std::optional<long long> integerAttribute(const std::string& supply, const char* name) {
    auto text = attribute(supply, name);
    return text ? parseInteger(*text) : std::nullopt;
}

}  // namespace

int64_t batteryPercent(int64_t current, int64_t maximum) {
    if (maximum < 1) return current;
    return static_cast<int64_t>(std::llround(static_cast<double>(current) / static_cast<double>(maximum) * 100.0));
}

PowerInfo readPowerInfo(const std::string& root) {
    const std::string folder = underRoot(root, "/sys/class/power_supply");
    const auto names = folderNames(folder);

    std::string battery;
    std::optional<bool> mainsOnline;  // none: no supply but batteries reports "online"
    for (const auto& name : names) {
        const std::string supply = folder + "/" + name;
        auto type = attribute(supply, "type");
        if (!type) continue;
        if (*type == "Battery") {
            if (battery.empty() && attribute(supply, "scope").value_or("") != "Device") battery = supply;
            continue;
        }
        if (auto online = integerAttribute(supply, "online")) {
            mainsOnline = mainsOnline.value_or(false) || *online == 1;
        }
    }
    if (battery.empty()) return PowerInfo{};

    // The battery's charge as current and full figures: energy (µWh) or charge
    // (µAh), whichever the driver gives; otherwise the driver's own percentage
    // against 100. A missing current counts 0, a missing maximum 100.
    int64_t current = 0;
    int64_t maximum = 100;
    if (auto now = integerAttribute(battery, "energy_now")) {
        current = *now;
        maximum = integerAttribute(battery, "energy_full").value_or(100);
    } else if (auto charge = integerAttribute(battery, "charge_now")) {
        current = *charge;
        maximum = integerAttribute(battery, "charge_full").value_or(100);
    } else {
        current = integerAttribute(battery, "capacity").value_or(0);
    }

    PowerInfo info;
    info.hasBattery = true;
    info.percent = batteryPercent(current, maximum);
    auto status = attribute(battery, "status");
    info.charging = status && *status == "Charging";
    // Mains power is what an adapter says; a machine whose adapter reports
    // nothing is on mains when its battery is not discharging. An unknown
    // state is not mains.
    if (mainsOnline) {
        info.onAC = *mainsOnline;
    } else {
        info.onAC = status && (*status == "Charging" || *status == "Full" || *status == "Not charging");
    }
    return info;
}

}  // namespace tolm::services
