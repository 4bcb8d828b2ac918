#pragma once
// The application's one stored preference: whether the welcome pages have
// been completed. Kept in QSettings (organisation "Tolm", application "Tolm")
// under "tolm.didOnboard"; written once, to true, and never reset.
// Main thread only. Failure: an unreadable store reads as false.

namespace tolm::app {

bool didOnboard();
void storeDidOnboard();

}  // namespace tolm::app
