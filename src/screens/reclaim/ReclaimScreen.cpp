#include "screens/reclaim/ReclaimScreen.h"

namespace tolm::screens {

QWidget* makeReclaimScreen(model::AppModel&) { return nullptr; }

}  // namespace tolm::screens
