#include "app/ScreenViews.h"

#include "app/ScreenRegistry.h"
#include "app/ScreenText.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/EmptyState.h"

namespace tolm::app {

QWidget* makePlaceholderView(const ScreenEntry& entry) {
    auto* placeholder = new ui::EmptyState(screenTitle(entry.screen), std::string(model::symbol(entry.screen)),
                                           QString::fromUtf8(entry.placeholder));
    placeholder->setSymbolColor(ui::tint(entry.screen));
    return placeholder;
}

QWidget* makeScreenView(model::Screen screen, model::AppModel& app) {
    const ScreenEntry& entry = screenEntry(screen);
    if (entry.makeView != nullptr) {
        if (QWidget* view = entry.makeView(app)) return view;
    }
    return makePlaceholderView(entry);
}

}  // namespace tolm::app
