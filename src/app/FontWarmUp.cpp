/*
 * Runs FcInit on a thread from construction; join or the destructor waits for it.
 */
#include "app/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace tolm::app {

FontWarmUp::FontWarmUp() : m_thread([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { join(); }

void FontWarmUp::join() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace tolm::app
