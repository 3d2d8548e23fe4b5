#pragma once

#include "masterdata/ForecastBuild.h"
#include "shell/StartUp.h"

#include <QDateTime>

#include <functional>

namespace vardolin {

struct AppState;

// The forecast module's side of the start-up: the first build when the table
// is empty, and today's day index from the stored base date.
class ForecastStartUp final : public StartUpForecast {
public:
    using Clock = std::function<QDateTime()>;

    // Time comes from `now` (tests set a fixed clock).
    explicit ForecastStartUp(Clock now = [] { return QDateTime::currentDateTime(); });

    Outcome firstBuild(Database& db, Prompter& prompter,
                       const std::function<void()>& progress) override;
    int currentDay(Database& db) override;

private:
    Clock now_;
};

// Today's day index in the forecast whose base is stored now; 0 when none
// has been built.
int forecastCurrentDay(Database& db, const QDateTime& now);

// The ribbon command "Forcast": the rebuild, and on success today's day
// index again from the base it moved.
bool rebuildForecastAndRefresh(Database& db, Prompter& prompter, AppState& state,
                               const ForecastProgress& progress = {},
                               const QDateTime& now = QDateTime::currentDateTime(),
                               const ForecastWaiting& waiting = {});

} // namespace vardolin
