#pragma once

#include <future>
#include <thread>

namespace vardolin {

// Reads what the toolkit shares between its windows on a thread of its own
// while the program starts: fontconfig's configuration and caches, begun
// before the toolkit exists; once it exists, the toolkit's list of fonts;
// then the picture-format plugins. The toolkit would otherwise do each on
// the window's thread when it first measures text or reads a picture, and
// at a start nothing else would be done meanwhile. Where the toolkit does
// not use fontconfig, its own list is read all the same.
class ToolkitWarmUp {
public:
    ToolkitWarmUp();
    // Waits for the thread's end.
    ~ToolkitWarmUp();
    ToolkitWarmUp(const ToolkitWarmUp&) = delete;
    ToolkitWarmUp& operator=(const ToolkitWarmUp&) = delete;

    // The application object exists: the rest may be read.
    void toolkitStarted();
    // Waits until the fonts are read. Measuring text meanwhile is safe (the
    // toolkit's font list is locked while it is built) but waits as well.
    void waitForFonts();
    // Waits for the thread's end; before the application object goes.
    void finish();

private:
    std::promise<bool> toolkit_;
    bool toolkitTold_ = false;
    std::promise<void> fontsRead_;
    std::future<void> fonts_;
    std::thread thread_;
};

} // namespace vardolin
