#pragma once
// Background jobs of the System screen that outlive the visit that started
// them. A snapshot listing, or a thin or delete command that is waiting for
// the administrator prompt, runs to its end when the user leaves the screen;
// its result reaches the screen only while that visit's state still exists
// (callers hand back through a QPointer). Leaving the screen therefore never
// waits for snapper or for the prompt.
//
// Main thread only. The jobs are joined when the application object goes.

#include "model/BackgroundJobs.h"

namespace tolm::screens {

model::BackgroundJobs& systemTasks();

}  // namespace tolm::screens
