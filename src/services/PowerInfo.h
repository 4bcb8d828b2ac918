#pragma once
// The internal battery and the power source, from /sys/class/power_supply.
//
// Thread: any; reads a few small files per call, no state.
// Failure: never fails; without a battery (or without power-supply data at
// all) it reads as no battery, on mains power.

#include <cstdint>
#include <string>

namespace tolm::services {

struct PowerInfo {
    bool hasBattery = false;  // an internal battery was found
    int64_t percent = 0;      // charge level, normally 0 to 100
    bool charging = false;
    bool onAC = true;  // running on mains power
};

// Reads the power supplies below root ("/" for this machine). The battery is
// the first supply, by name, of type "Battery" that is not a peripheral's
// (scope "Device": a mouse or a headset).
PowerInfo readPowerInfo(const std::string& root = "/");

// current / maximum × 100 to the nearest whole number (halves away from zero)
// when maximum is at least 1; current itself otherwise.
int64_t batteryPercent(int64_t current, int64_t maximum);

}  // namespace tolm::services
