#include "services/AdminCommands.h"

#include <sys/stat.h>

#include "services/AdminRunner.h"
#include "services/SystemFiles.h"

namespace tolm::services {

std::string resolvedSocketPath(const std::string& root) {
    return underRoot(root, "/run/systemd/resolve/io.systemd.Resolve");
}

bool dnsCacheRunning(const std::string& root) {
    struct stat info {};
    return ::stat(resolvedSocketPath(root).c_str(), &info) == 0;
}

std::string flushDNSCache(const AdminRun& run, const std::string& root) {
    // Most systems keep no DNS cache of their own; a prompt there would flush
    // nothing and still report "done".
    if (!dnsCacheRunning(root)) return kNoDNSCacheText;
    return run(kFlushDNSLine);
}

std::string purgeMemory(const AdminRun& run) { return run(kFreeMemoryLine); }

}  // namespace tolm::services
