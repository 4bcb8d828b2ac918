/*
 * Holds a single help opener for the whole program: setHelpOpener replaces it, and openHelp passes
 * the topic to it or does nothing while none is set.
 */
#include "ui/HelpLink.h"

#include <utility>

namespace tolm::ui {
namespace {

std::function<void(model::Screen)>& opener() {
    static std::function<void(model::Screen)> current;
    return current;
}

}  // namespace

void setHelpOpener(std::function<void(model::Screen topic)> value) { opener() = std::move(value); }

void openHelp(model::Screen topic) {
    if (opener()) opener()(topic);
}

}  // namespace tolm::ui
