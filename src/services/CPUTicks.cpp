#include "services/CPUTicks.h"

#include <algorithm>
#include <string_view>

#include "services/SystemFiles.h"

namespace tolm::services {

std::optional<CPUTicks> readCPUTicks(const std::string& root) {
    auto line = readFirstLine(underRoot(root, "/proc/stat"));
    if (!line) return std::nullopt;
    std::string_view text = *line;
    if (text.substr(0, 4) != "cpu ") return std::nullopt;
    text.remove_prefix(4);

    // user nice system idle iowait irq softirq steal guest guest_nice; the
    // kernel already counts guest time inside user and nice.
    long long field[8] = {};
    int count = 0;
    while (count < 8) {
        text = trimmed(text);
        if (text.empty()) break;
        size_t end = text.find(' ');
        auto value = parseInteger(text.substr(0, end));
        if (!value || *value < 0) return std::nullopt;
        field[count++] = *value;
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    }
    if (count < 4) return std::nullopt;

    CPUTicks ticks;
    ticks.user = static_cast<double>(field[0]);
    ticks.nice = static_cast<double>(field[1]);
    // Interrupt and stolen time are not available to our processes: busy.
    ticks.system = static_cast<double>(field[2] + field[5] + field[6] + field[7]);
    // Waiting for a disk leaves the processor free for other work: idle.
    ticks.idle = static_cast<double>(field[3] + field[4]);
    return ticks;
}

double cpuLoad(const CPUTicks& before, const CPUTicks& now) {
    double busy = (now.user + now.system + now.nice) - (before.user + before.system + before.nice);
    double total =
        (now.user + now.system + now.idle + now.nice) - (before.user + before.system + before.idle + before.nice);
    if (total <= 0) return 0;
    return std::clamp(busy / total, 0.0, 1.0);
}

CPUSample sampleCPUUsage(const std::optional<CPUTicks>& previous, const std::string& root) {
    CPUSample sample;
    sample.ticks = readCPUTicks(root);
    if (sample.ticks && previous) sample.load = cpuLoad(*previous, *sample.ticks);
    return sample;
}

}  // namespace tolm::services
