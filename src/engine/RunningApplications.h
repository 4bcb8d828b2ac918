#pragma once
// The names of the programs running right now, for the Cleaner's
// running-application check: one pass over /proc per call, reading each
// process's comm and the file name its exe link points to.
//
// Thread: any; blocking (reads /proc). Processes that vanish or cannot be
// read are passed over.

#include <string>
#include <vector>

namespace tolm::engine {

// Distinct non-empty names in /proc's order (per process: comm, then the
// exe's file name when it differs). procRoot lets tests use a fake tree.
std::vector<std::string> runningApplicationNames(const std::string& procRoot = "/proc");

}  // namespace tolm::engine
