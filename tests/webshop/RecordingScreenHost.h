/*
 * Stands in for the program's screens by recording only: showScreen and hideAllPanels set or clear
 * the one screen that visibleScreen reports, setScreenWidget stores widgets in a map that
 * screenWidget looks up, giving nullptr for a screen never given one, and hide-all steps are
 * dropped without being run.
 */
#pragma once

#include "shell/Screens.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>

namespace vardolin::test {

// Screens that only record which one is shown.
class RecordingScreenHost : public ScreenHost {
public:
    std::optional<Screen> shown;
    std::map<Screen, QWidget*> widgets;

    void hideAllPanels() override { shown.reset(); }
    void showScreen(Screen screen) override { shown = screen; }
    std::optional<Screen> visibleScreen() const override { return shown; }
    QWidget* screenWidget(Screen screen) const override
    {
        const auto it = widgets.find(screen);
        return it == widgets.end() ? nullptr : it->second;
    }
    void setScreenWidget(Screen screen, QWidget* widget) override { widgets[screen] = widget; }
    void addHideAllPanelsStep(std::function<void()>) override {}
};

} // namespace vardolin::test
