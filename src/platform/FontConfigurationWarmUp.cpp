#include "platform/FontConfigurationWarmUp.h"

#include <dlfcn.h>

namespace vardolin {

FontConfigurationWarmUp::FontConfigurationWarmUp()
{
    // The library is the toolkit's, loaded with it: taken from the program's
    // own symbols, so that a toolkit built without it simply has none.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        thread_ = std::thread([init] { init(); });
}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    wait();
}

void FontConfigurationWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace vardolin
