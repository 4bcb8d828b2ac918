#pragma once
// How long the system has been awake since it last started: the monotonic
// clock, which stands still while the computer is suspended.
//
// Thread: any; one clock read, no state. Failure: 0 when the clock cannot be
// read.

namespace tolm::services {

double awakeSeconds();

}  // namespace tolm::services
