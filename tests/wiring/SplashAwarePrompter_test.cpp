// The start-up's messages step the splash window aside while they are shown.

#include "wiring/SplashAwarePrompter.h"

#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vardolin;
using test::ScriptedPrompter;

namespace {

// Records, for every message, whether the splash was on screen as it showed.
class SplashWatcher final : public Prompter {
public:
    SplashWatcher(ScriptedPrompter& inner, const SplashWindow& splash) : inner_(inner), splash_(splash) {}

    // One entry per message in call order, true when the splash was visible at that moment.
    QList<bool> splashShown;

    bool askYesNo(const QString& caption, const QString& text) override
    {
        // Recorded before forwarding, so it reflects the splash while the message is up.
        splashShown << splash_.isVisible();
        return inner_.askYesNo(caption, text);
    }
    bool askYesNoStop(const QString& caption, const QString& text) override
    {
        splashShown << splash_.isVisible();
        return inner_.askYesNoStop(caption, text);
    }
    void information(const QString& caption, const QString& text) override
    {
        splashShown << splash_.isVisible();
        inner_.information(caption, text);
    }
    void warning(const QString& caption, const QString& text) override
    {
        splashShown << splash_.isVisible();
        inner_.warning(caption, text);
    }
    void error(const QString& caption, const QString& text) override
    {
        splashShown << splash_.isVisible();
        inner_.error(caption, text);
    }
    bool confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                 bool defaultOk) override
    {
        splashShown << splash_.isVisible();
        return inner_.confirm(caption, firstLine, secondLine, defaultOk);
    }

private:
    // Both are held by reference, so the inner prompter and the splash must outlive the watcher.
    ScriptedPrompter& inner_;
    const SplashWindow& splash_;
};

TEST(SplashAwarePrompter, EveryMessageShowsWithTheSplashAsideAndTheSplashComesBack)
{
    SplashWindow splash;
    ScriptedPrompter scripted;
    SplashWatcher watcher(scripted, splash);
    // The watcher sits inside SplashAwarePrompter, so it sees each message only after the splash
    // has been handled.
    SplashAwarePrompter prompter(watcher);
    prompter.setSplash(&splash);
    // The splash must be on screen for the tests to show it stepping aside and returning.
    splash.showAndPaint();

    using Kind = ScriptedPrompter::Kind;
    struct Case {
        const char* what;
        Kind kind;
        std::function<void()> show;
        bool stopIcon = false;
    };
    // Consumed in order by the three questions: askYesNo gets true, askYesNoStop true and confirm
    // false.
    scripted.answer({true, true, false});
    const Case cases[] = {
        {"question", Kind::Question, [&] { EXPECT_TRUE(prompter.askYesNo("Forcast", "Opret forcast?")); }},
        // A warning the user may still override keeps its stop icon.
        {"question with the stop icon", Kind::Question,
         [&] { EXPECT_TRUE(prompter.askYesNoStop("Advarsel", "Varen er ikke ledig. Fortsæt?")); }, true},
        {"information", Kind::Information, [&] { prompter.information("Info", "Opdateret"); }},
        {"warning", Kind::Warning, [&] { prompter.warning("Advarsel", "Ingen forbindelse"); }},
        {"error", Kind::Error, [&] { prompter.error("Fejl", "Tabt forbindelse til server, genstart programmet"); }},
        {"confirmation", Kind::Confirmation, [&] { EXPECT_FALSE(prompter.confirm("Ret", "En", "To", true)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the scripted list and the watcher's list grow by one per case, so one count serves
        // both checks.
        const qsizetype before = scripted.shown().size();
        c.show();
        ASSERT_EQ(scripted.shown().size(), before + 1);
        EXPECT_EQ(scripted.shown().back().kind, c.kind);
        EXPECT_EQ(scripted.shown().back().stopIcon, c.stopIcon);
        ASSERT_EQ(watcher.splashShown.size(), before + 1);
        // Hidden while the message showed, and visible again once it returned.
        EXPECT_FALSE(watcher.splashShown.back());
        EXPECT_TRUE(splash.isVisible());
    }
}

TEST(SplashAwarePrompter, AHiddenOrDeletedSplashStaysAway)
{
    ScriptedPrompter scripted;
    SplashAwarePrompter prompter(scripted);
    auto splash = std::make_unique<SplashWindow>();
    prompter.setSplash(splash.get());

    // A splash that was never shown is not brought up by a message.
    prompter.information("Info", "Før splash");
    EXPECT_FALSE(splash->isVisible());

    // The end of the start-up deletes the splash: messages show without it.
    splash.reset();
    prompter.warning("Advarsel", "Efter start");
    // The message after deletion still reaches the scripted prompter as the second one shown.
    ASSERT_EQ(scripted.shown().size(), 2);
    EXPECT_EQ(scripted.shown().back().text, "Efter start");
}

} // namespace
