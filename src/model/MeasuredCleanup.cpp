/*
 * Measures the listed folder of each command item, runs the clean-up, then measures again for
 * records whose tool ran. Such a record's freedBytes becomes the size before minus the size after,
 * never below 0.
 */
#include "model/MeasuredCleanup.h"

#include <algorithm>
#include <unordered_map>

namespace tolm::model {

std::vector<engine::Cleaner::Record> runMeasured(const ReclaimCleanup& cleanup,
                                                 const std::vector<engine::Reclaimable>& items,
                                                 const SizeOfItem& sizeOfItem, const engine::CancelFlag* stop) {
    std::unordered_map<std::string, std::int64_t> sizeBefore;
    for (const engine::Reclaimable& item : items) {
        // Only command items are measured, keyed by id. When an id repeats, emplace keeps the
        // first size.
        if (item.method.isCommand()) sizeBefore.emplace(item.id, sizeOfItem(item.path, stop));
    }
    std::vector<engine::Cleaner::Record> records = cleanup(items);
    for (engine::Cleaner::Record& record : records) {
        if (!record.ranTool()) continue;
        const auto before = sizeBefore.find(record.item.id);
        // A record with no size from before counts from 0, so it ends at 0 freed bytes.
        const std::int64_t was = before == sizeBefore.end() ? 0 : before->second;
        // For example, 500 before and 120 after gives 380; a folder that grew from 500 to 600
        // gives 0.
        record.outcome.freedBytes = std::max<std::int64_t>(was - sizeOfItem(record.item.path, stop), 0);
    }
    return records;
}

}  // namespace tolm::model
