#pragma once
// The launch flow: runs on the main thread each time a main window's root
// view comes on screen (at launch, and again whenever the main window is shown
// after being closed). It decides between the welcome pages, the access sheet
// and nothing; sheets are window-modal dialogs on root.window() opened with
// open(). It must not block. Per-window state lives in a child object of root.

namespace tolm::app {

class RootView;

void launchCheck(RootView& root);

}  // namespace tolm::app
