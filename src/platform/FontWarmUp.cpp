#include "platform/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include <dlfcn.h>

namespace vardolin {

FontWarmUp::FontWarmUp()
{
    // fontconfig is the toolkit's, loaded with it: taken from the program's
    // own symbols, so that a toolkit built without it simply has none.
    using Init = int (*)();
    auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    thread_ = std::thread([init, toolkit = toolkit_.get_future()]() mutable {
        if (init)
            init();
        if (toolkit.get())
            QFontDatabase::families();
    });
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::toolkitStarted()
{
    if (toolkitTold_)
        return;
    toolkitTold_ = true;
    toolkit_.set_value(true);
}

void FontWarmUp::wait()
{
    if (!toolkitTold_) {
        // Never told: the toolkit's list is left to the toolkit.
        toolkitTold_ = true;
        toolkit_.set_value(false);
    }
    if (thread_.joinable())
        thread_.join();
}

} // namespace vardolin
