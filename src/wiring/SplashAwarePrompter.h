#pragma once

#include "shell/Prompter.h"
#include "shell/SplashWindow.h"

#include <QPointer>

namespace vardolin {

// While the splash window is up it stays on top of everything: a message of
// the start-up would be hidden behind it. It steps aside while one is shown.
class SplashAwarePrompter final : public Prompter {
public:
    explicit SplashAwarePrompter(Prompter& inner) : inner_(inner) {}
    void setSplash(SplashWindow* splash) { splash_ = splash; }

    bool askYesNo(const QString& caption, const QString& text) override;
    bool askYesNoStop(const QString& caption, const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    void warning(const QString& caption, const QString& text) override;
    void error(const QString& caption, const QString& text) override;
    bool confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                 bool defaultOk) override;

private:
    template <typename Show>
    bool aside(Show show);

    Prompter& inner_;
    QPointer<SplashWindow> splash_;
};

} // namespace vardolin
