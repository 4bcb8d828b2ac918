/*
 * Builds a DeviceInfo from files taken below a root, where each field comes from a chain of
 * sources tried in order, ending in a fixed fallback. Small line parsers handle the kernel's CPU
 * list, the "key : value" lines of cpuinfo and meminfo, and NUL-terminated device-tree text.
 * sysctlString maps a dotted setting name onto a /proc/sys path. physicalMemory falls back to
 * sysconf when meminfo gives no size. current calls the readers one after another and keeps no
 * state.
 */
#include "services/DeviceInfo.h"

#include <unistd.h>

#include <string_view>

#include "services/SystemFiles.h"

namespace tolm::services {
namespace {

constexpr const char* kFallbackName = "This computer";

// Counts the CPUs in a kernel CPU list such as "0-7" or "0,2-3,8".
int64_t countCPUList(std::string_view list) {
    int64_t count = 0;
    list = trimmed(list);
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view part = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        size_t dash = part.find('-');
        auto first = parseInteger(part.substr(0, dash));
        // Any unreadable part or reversed range makes the whole count 0, which current treats as
        // unknown and replaces from cpuinfo.
        if (!first) return 0;
        if (dash == std::string_view::npos) {
            count += 1;
            continue;
        }
        auto last = parseInteger(part.substr(dash + 1));
        if (!last || *last < *first) return 0;
        // Example: "0,2-3,8" counts 1 + (3 - 2 + 1) + 1 = 4.
        count += *last - *first + 1;
    }
    return count;
}

// The value of the first "key : value" line of /proc/cpuinfo with this key.
std::string cpuinfoValue(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        size_t colon = line.find(':');
        // Keys are trimmed because cpuinfo pads them with tabs before the colon. Only the first
        // matching line counts, so with several processors the first one's value is returned.
        // physicalMemory also uses this to read MemTotal from meminfo.
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != key) continue;
        return std::string(trimmed(line.substr(colon + 1)));
    }
    return {};
}

int64_t countProcessors(std::string_view cpuinfo) {
    int64_t count = 0;
    while (!cpuinfo.empty()) {
        size_t end = cpuinfo.find('\n');
        std::string_view line = cpuinfo.substr(0, end);
        cpuinfo = end == std::string_view::npos ? std::string_view{} : cpuinfo.substr(end + 1);
        size_t colon = line.find(':');
        // Each "processor" line opens one logical CPU's block, so the count is the number of
        // blocks.
        if (colon != std::string_view::npos && trimmed(line.substr(0, colon)) == "processor") ++count;
    }
    return count;
}

std::string readComputerName(const std::string& root) {
    // The name the user gave the machine comes first; the network host name
    // is what most machines have.
    if (auto info = readSmallFile(underRoot(root, "/etc/machine-info"))) {
        auto pretty = envFileValue(*info, "PRETTY_HOSTNAME");
        // A PRETTY_HOSTNAME that is empty or only blanks falls through to the host name.
        if (pretty && !trimmed(*pretty).empty()) return std::string(trimmed(*pretty));
    }
    std::string host = sysctlString("kernel.hostname", root);
    if (!host.empty()) return host;
    return kFallbackName;
}

std::string readOSVersion(const std::string& root) {
    // os-release(5): /etc/os-release, else /usr/lib/os-release; a missing
    // PRETTY_NAME means "Linux".
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        auto text = readSmallFile(underRoot(root, path));
        if (!text) continue;
        auto pretty = envFileValue(*text, "PRETTY_NAME");
        // The first readable file decides even when it lacks PRETTY_NAME; the second is read only
        // when the first cannot be.
        return pretty && !pretty->empty() ? *pretty : "Linux";
    }
    return "Linux";
}

std::string readModelIdentifier(const std::string& root) {
    if (auto product = readFirstLine(underRoot(root, "/sys/class/dmi/id/product_name"))) {
        std::string_view name = trimmed(*product);
        if (!name.empty()) return std::string(name);
    }
    // Boards without DMI (most ARM machines) name themselves in the device tree,
    // NUL-terminated.
    if (auto model = readSmallFile(underRoot(root, "/proc/device-tree/model"))) {
        std::string_view name = *model;
        // Cut at the first NUL; a model that holds only blanks gives "", which is returned as it
        // is.
        name = name.substr(0, name.find('\0'));
        return std::string(trimmed(name));
    }
    return {};
}

}  // namespace

std::string sysctlString(const std::string& name, const std::string& root) {
    // A name holding "/" or ".." is refused with "", so only dotted names are turned into paths
    // below /proc/sys.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        return {};
    }
    std::string relative = "/proc/sys/" + name;
    // Dots are replaced only after the "/proc/sys/" prefix: "kernel.hostname" becomes
    // "/proc/sys/kernel/hostname".
    for (size_t i = std::string_view("/proc/sys/").size(); i < relative.size(); ++i) {
        if (relative[i] == '.') relative[i] = '/';
    }
    auto text = readSmallFile(underRoot(root, relative));
    if (!text) return {};
    std::string_view value = *text;
    value = value.substr(0, value.find('\0'));
    value = value.substr(0, value.find('\n'));
    return std::string(value);
}

int64_t physicalMemory(const std::string& root) {
    if (auto meminfo = readSmallFile(underRoot(root, "/proc/meminfo"))) {
        std::string total = cpuinfoValue(*meminfo, "MemTotal");  // "16318504 kB"
        // The number before the space is in KiB: 16318504 gives 16318504 * 1024 = 16710148096
        // bytes. A zero or unparsable figure falls through to sysconf.
        if (auto kib = parseInteger(std::string_view(total).substr(0, total.find(' ')))) {
            if (*kib > 0) return *kib * 1024;
        }
    }
    // This fallback asks the running system and does not look below root.
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int64_t>(pages) * pageSize;
}

DeviceInfo DeviceInfo::current(const std::string& root) {
    DeviceInfo info;
    info.computerName = readComputerName(root);

    // A missing cpuinfo leaves an empty text, so chip is "" and countProcessors gives 0.
    auto cpuinfo = readSmallFile(underRoot(root, "/proc/cpuinfo")).value_or(std::string{});
    info.chip = cpuinfoValue(cpuinfo, "model name");
    // Older ARM kernels name the processor on a "Processor" line instead.
    if (info.chip.empty()) info.chip = cpuinfoValue(cpuinfo, "Processor");

    // The kernel's list of online CPUs is what the C library counts; cpuinfo
    // lists the same processors when that file is missing.
    auto online = readFirstLine(underRoot(root, "/sys/devices/system/cpu/online"));
    info.cores = online ? countCPUList(*online) : 0;
    if (info.cores < 1) info.cores = countProcessors(cpuinfo);
    // Neither source counted anything, so at least one core is reported.
    if (info.cores < 1) info.cores = 1;

    info.memoryBytes = physicalMemory(root);
    info.osVersion = readOSVersion(root);
    info.modelIdentifier = readModelIdentifier(root);
    return info;
}

}  // namespace tolm::services
