#pragma once
#include <string>

namespace tolm::test {

// Points HOME and the XDG folders at a fresh temporary folder for the whole
// test process, so no test can touch the real home, Trash or settings.
// Called once by the test mains before anything else runs.
void enterTempHome();

// The temporary home set up by enterTempHome().
const std::string& tempHome();

}  // namespace tolm::test
