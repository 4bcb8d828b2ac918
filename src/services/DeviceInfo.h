#pragma once
// The description of this computer: its name, processor, core count, memory,
// system version and model.
//
// Thread: any; reads a few small files each call, keeps no state.
// Failure: never fails; a text that cannot be read is "" ("This computer" for
// the name), a count that cannot be read is the documented fallback.

#include <cstdint>
#include <string>

namespace tolm::services {

struct DeviceInfo {
    std::string computerName;     // PRETTY_HOSTNAME, else the host name, else "This computer"
    std::string chip;             // the processor's brand text from /proc/cpuinfo, may be ""
    int64_t cores = 0;            // processors online, at least 1
    int64_t memoryBytes = 0;      // installed physical memory, bytes
    std::string osVersion;        // PRETTY_NAME of os-release ("Linux" when it names none)
    std::string modelIdentifier;  // the firmware's product name or the device-tree model, may be ""

    // Reads the description below root ("/" for this machine). Texts are raw
    // bytes as the files hold them; the views decode them for display.
    static DeviceInfo current(const std::string& root = "/");
};

// The value of a kernel setting named with dots ("kernel.hostname" reads
// /proc/sys/kernel/hostname): the bytes up to the first NUL or line end, ""
// when it cannot be read or is empty.
std::string sysctlString(const std::string& name, const std::string& root = "/");

// The installed physical memory in bytes: MemTotal of /proc/meminfo below
// root, or the system's page count times the page size when that file gives
// none.
int64_t physicalMemory(const std::string& root = "/");

}  // namespace tolm::services
