#pragma once

#include <thread>

namespace vardolin {

// Reads the system's font configuration (fontconfig's files and caches) on a
// thread of its own, begun before the toolkit needs it: the toolkit reads it
// when it first measures or draws text, and at a start nothing else is done
// meanwhile. Where the toolkit does not use fontconfig nothing happens.
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    // Waits for the reading's end.
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits for the reading's end; before the first text is measured, so
    // that the toolkit does not read it a second time meanwhile.
    void wait();

private:
    std::thread thread_;
};

} // namespace vardolin
