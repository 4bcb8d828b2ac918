#include "app/LaunchCheck.h"

#include "app/LaunchFlow.h"
#include "app/RootView.h"
#include "model/AppModel.h"

namespace tolm::app {

void launchCheck(RootView& root) {
    // One flow per root view, made the first time the view is shown, so a
    // sheet already up is kept rather than opened twice.
    auto* flow = root.findChild<LaunchFlow*>(QString(), Qt::FindDirectChildrenOnly);
    if (flow == nullptr) {
        model::AppModel& app = root.app();
        flow = new LaunchFlow(root.window(), LaunchFlow::Hooks{{}, [&app] { app.startScan(); }, {}}, &root);
    }
    flow->launchCheck();
}

}  // namespace tolm::app
