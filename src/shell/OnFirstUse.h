#pragma once

#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "shell/ScreenStack.h"
#include "shell/Screens.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace vardolin {

// A part of the program built when it is first used rather than at the
// start: the first run of one of its commands or the first showing of one
// of its screens builds it. Its own constructor then puts its screens in
// place and sets its commands' handlers, and the command that asked runs.
template <typename Part>
class OnFirstUse final {
public:
    OnFirstUse(MainWindow& window, std::function<std::unique_ptr<Part>()> make,
               std::initializer_list<Command> commands, std::initializer_list<Screen> screens)
        : make_(std::move(make))
    {
        for (const Command command : commands)
            window.commands().set(command, [this, &window, command] {
                // Built already, and the part did not take this command: nothing to run.
                if (part_)
                    return;
                get();
                window.commands().run(command);
            });
        for (const Screen screen : screens)
            window.screens()->setScreenMaker(screen, [this] { get(); });
    }
    OnFirstUse(const OnFirstUse&) = delete;
    OnFirstUse& operator=(const OnFirstUse&) = delete;

    Part& get()
    {
        if (!part_)
            part_ = make_();
        return *part_;
    }
    // The part if it has been built.
    Part* made() const { return part_.get(); }

private:
    std::function<std::unique_ptr<Part>()> make_;
    std::unique_ptr<Part> part_;
};

template <typename Part>
std::unique_ptr<OnFirstUse<Part>> onFirstUse(MainWindow& window, std::function<std::unique_ptr<Part>()> make,
                                             std::initializer_list<Command> commands,
                                             std::initializer_list<Screen> screens)
{
    return std::make_unique<OnFirstUse<Part>>(window, std::move(make), commands, screens);
}

} // namespace vardolin
