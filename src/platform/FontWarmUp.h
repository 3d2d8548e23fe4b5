#pragma once

#include <future>
#include <thread>

namespace vardolin {

// Reads the system's fonts on a thread of its own while the program starts:
// first fontconfig's configuration and caches, begun before the toolkit
// exists, then, once it exists, the toolkit's list of fonts. The toolkit
// would otherwise do both on the window's thread when it first measures
// text, and at a start nothing else would be done meanwhile. Where the
// toolkit does not use fontconfig only its list is read.
class FontWarmUp {
public:
    FontWarmUp();
    // Waits for the reading's end.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // The application object exists: the toolkit's list may be read.
    void toolkitStarted();
    // Waits for the reading's end. Measuring text meanwhile is safe (the
    // toolkit's font list is locked while it is built) but waits as well.
    void wait();

private:
    std::promise<bool> toolkit_;
    bool toolkitTold_ = false;
    std::thread thread_;
};

} // namespace vardolin
