#include "screens/manage/DuplicatesScreen.h"

namespace tolm::screens {

QWidget* makeDuplicatesScreen(model::AppModel&) { return nullptr; }

}  // namespace tolm::screens
