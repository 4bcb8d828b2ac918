#include "model/MeasuredCleanup.h"

#include <algorithm>
#include <unordered_map>

namespace tolm::model {

using engine::Cleaner::Status;

std::vector<engine::Cleaner::Result> runMeasured(const ReclaimCleanup& cleanup,
                                                 const std::vector<engine::Reclaimable>& items,
                                                 const SizeOfItem& sizeOfItem) {
    std::unordered_map<std::string, std::int64_t> sizeBefore;
    for (const engine::Reclaimable& item : items) {
        if (item.method.isCommand()) sizeBefore.emplace(item.id, sizeOfItem(item.path));
    }
    std::vector<engine::Cleaner::Result> results = cleanup(items);
    for (engine::Cleaner::Result& result : results) {
        if (result.status.kind != Status::Kind::ranCommand) continue;
        const auto before = sizeBefore.find(result.id);
        const std::int64_t was = before == sizeBefore.end() ? 0 : before->second;
        result.freedBytes = std::max<std::int64_t>(was - sizeOfItem(result.item.path), 0);
    }
    return results;
}

}  // namespace tolm::model
