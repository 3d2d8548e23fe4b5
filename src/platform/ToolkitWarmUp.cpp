#include "platform/ToolkitWarmUp.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <dlfcn.h>

namespace vardolin {

namespace {

// A picture read without naming its format: the toolkit asks every format
// plugin whether it can read it, which loads them all.
void loadPictureFormats()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&out, "PNG");
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader(&in).read();
}

} // namespace

ToolkitWarmUp::ToolkitWarmUp()
    : fonts_(fontsRead_.get_future())
{
    // fontconfig is the toolkit's, loaded with it: taken from the program's
    // own symbols, so that a toolkit built without it simply has none.
    using Init = int (*)();
    auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    thread_ = std::thread([this, init, toolkit = toolkit_.get_future()]() mutable {
        if (init)
            init();
        const bool started = toolkit.get();
        if (started)
            QFontDatabase::families();
        fontsRead_.set_value();
        if (started)
            loadPictureFormats();
    });
}

ToolkitWarmUp::~ToolkitWarmUp()
{
    finish();
}

void ToolkitWarmUp::finish()
{
    waitForFonts();
    if (thread_.joinable())
        thread_.join();
}

void ToolkitWarmUp::toolkitStarted()
{
    if (toolkitTold_)
        return;
    toolkitTold_ = true;
    toolkit_.set_value(true);
}

void ToolkitWarmUp::waitForFonts()
{
    if (!toolkitTold_) {
        // Never told: the rest is left to the toolkit.
        toolkitTold_ = true;
        toolkit_.set_value(false);
    }
    fonts_.wait();
}

} // namespace vardolin
