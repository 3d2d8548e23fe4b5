/*
 * Wraps another prompter so that start-up messages are not hidden behind the splash. Every message
 * passes through aside, which hides a visible splash, shows the box and then shows the splash
 * again.
 */
#include "wiring/SplashAwarePrompter.h"

namespace vardolin {

template <typename Show>
bool SplashAwarePrompter::aside(Show show)
{
    // QPointer becomes null if the splash is deleted. A missing or hidden splash is left alone and
    // is never brought back.
    const bool hide = splash_ && splash_->isVisible();
    if (hide)
        splash_->hide();
    const bool result = show();
    if (hide)
        splash_->showAndPaint();
    return result;
}

bool SplashAwarePrompter::askYesNo(const QString& caption, const QString& text)
{
    return aside([&] { return inner_.askYesNo(caption, text); });
}

bool SplashAwarePrompter::askYesNoStop(const QString& caption, const QString& text)
{
    return aside([&] { return inner_.askYesNoStop(caption, text); });
}

void SplashAwarePrompter::information(const QString& caption, const QString& text)
{
    // The void boxes return true only to fit aside's bool result.
    aside([&] { inner_.information(caption, text); return true; });
}

void SplashAwarePrompter::warning(const QString& caption, const QString& text)
{
    aside([&] { inner_.warning(caption, text); return true; });
}

void SplashAwarePrompter::error(const QString& caption, const QString& text)
{
    aside([&] { inner_.error(caption, text); return true; });
}

bool SplashAwarePrompter::confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                                  bool defaultOk)
{
    return aside([&] { return inner_.confirm(caption, firstLine, secondLine, defaultOk); });
}

} // namespace vardolin
