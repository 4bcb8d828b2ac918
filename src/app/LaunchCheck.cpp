#include "app/LaunchCheck.h"

namespace tolm::app {

void launchCheck(RootView&) {}

}  // namespace tolm::app
