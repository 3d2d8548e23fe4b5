/*
 * Connects the start-up's forecast interface to the forecast build. firstBuild runs the first
 * build for the clock's date and folds its five results into the start-up's four outcomes.
 * currentDay turns the stored base into today's day index. The ribbon rebuild recomputes that
 * index in the application state, but only after a successful build.
 */
#include "masterdata/ForecastStartUp.h"

#include "masterdata/Forecast.h"
#include "shell/AppState.h"

#include <utility>

namespace vardolin {

ForecastStartUp::ForecastStartUp(Clock now)
    : now_(std::move(now))
{
}

StartUpForecast::Outcome ForecastStartUp::firstBuild(Database& db, Prompter& prompter,
                                                     const std::function<void()>& progress)
{
    ForecastProgress buildProgress;
    // The start-up's progress takes no counts, so done and total are dropped; the lambda holds
    // `progress` by reference and is valid only while firstBuild runs.
    if (progress)
        buildProgress = [&progress](int, int) { progress(); };
    switch (firstForecastBuild(db, prompter, buildProgress, now_().date())) {
    case FirstForecastBuild::NotNeeded:
        return Outcome::NotNeeded;
    case FirstForecastBuild::Declined:
        return Outcome::Declined;
    case FirstForecastBuild::Built:
    // Either way the table now has rows, so the start-up treats a build by another workstation as
    // its own.
    case FirstForecastBuild::BuiltElsewhere:
        return Outcome::Built;
    case FirstForecastBuild::Failed:
        break;
    }
    return Outcome::Failed;
}

int ForecastStartUp::currentDay(Database& db)
{
    return forecastCurrentDay(db, now_());
}

int forecastCurrentDay(Database& db, const QDateTime& now)
{
    const std::optional<QDateTime> base = loadForecastBase(db);
    // No stored base means no forecast has been built yet, which gives day 0.
    return base ? forecastDayIndex(*base, now) : 0;
}

bool rebuildForecastAndRefresh(Database& db, Prompter& prompter, AppState& state,
                               const ForecastProgress& progress, const QDateTime& now,
                               const ForecastWaiting& waiting)
{
    if (!buildForecast(db, prompter, progress, now.date(), waiting))
        return false;
    // The rebuild moved the base date, so the old day index is stale; on false nothing changed and
    // the index is kept.
    state.forecastCurrentDay = forecastCurrentDay(db, now);
    return true;
}

} // namespace vardolin
