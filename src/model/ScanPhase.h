#pragma once
// Where the survey stands: never run (or cleared), walking, or done with a
// result on show.

namespace tolm::model {

enum class ScanPhase { idle, scanning, finished };

}  // namespace tolm::model
