#include <gtest/gtest.h>

#include "ui/TolmStyle.h"

namespace {

// The application's style for every test of the widget test binaries that link
// this, as the application installs it at start: screenshots show the slim
// scroll bars and styled menus.
class StyleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tolm::ui::installStyle(); }
};

[[maybe_unused]] const auto* const kStyle = ::testing::AddGlobalTestEnvironment(new StyleEnvironment);

}  // namespace
