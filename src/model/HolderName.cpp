#include "model/HolderName.h"

#include "model/PrivacyTraceTable.h"

namespace tolm::model {

std::string holderName(const engine::Cleaner::Holder& holder) {
    // Not as the process happens to spell it ("code", "signal-desktop").
    std::string name(privacyAppRunningAs(holder.program));
    if (name.empty()) name = engine::Cleaner::applicationOfFolder(holder.folder);
    if (name.empty()) name = holder.folder.empty() ? holder.program : holder.folder;
    return name;
}

}  // namespace tolm::model
