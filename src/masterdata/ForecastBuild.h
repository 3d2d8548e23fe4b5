#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>

namespace vardolin {

class Database;
class Prompter;

// Progress of a build: `done` of `total` item rows written (0 of total once
// the stock and the orders are read). Called on the calling thread; a screen
// shows it in a progress bar. An exception thrown from it aborts the build
// and rolls it back.
using ForecastProgress = std::function<void(int done, int total)>;

// A build on a busy cluster can meet other workstations' saves on its way to
// its locks (see rebuildForecastTable); it then waits a moment and tries
// again, for as long as it takes. Before each wait it is told here, with the
// number of tries so far that met such saves, on the calling thread; a screen
// says in its progress window why the build waits. An exception thrown from
// it (ForecastBuildCancelled on the user's cancel) ends the build with
// nothing changed. A build that has no one to tell gives up after a minute of
// such tries, with the server's error.
using ForecastWaiting = std::function<void(int triesMet)>;

// Thrown from a ForecastProgress or ForecastWaiting when the user cancels the
// build: it ends with everything as it was, and no message.
struct ForecastBuildCancelled : std::exception {
    const char* what() const noexcept override { return "forcast afbrudt"; }
};

// The question both builds ask, with its caption.
QString forecastQuestionCaption();
QString forecastQuestionText();

struct ForecastBuildSummary {
    QDateTime base;       // the base date-time written to setup
    int rows = 0;         // item rows written
    int reservingLines = 0; // order lines that reserved days
};

// Computes the whole table against `base` and writes it together with the
// base date, in one transaction: the item rows of `vare` (in their ID order,
// IDs 1, 2, 3 ...), each day holding the item's stock less the quantities of
// the saved order and quote lines whose reserved period covers that day (sale
// lines reserve nothing: the stock they lowered counts them). A failure rolls
// everything back: the old table and base date stay whole, and
// other workstations never see a half-built table. Orders saved while the
// build runs are counted exactly once, since every forecast change holds the
// settings row's lock (see ForecastBaseLock); holding it, the build reads the
// saved order lines on connections of its own (as `db` logs in), several
// side by side. On a Galera cluster the build first locks the settings row
// and the old rows on every node, so that it finishes while workstations on
// other nodes save (they wait for it, as on one server). A build the server
// aborts is run again whole. Throws DbError.
ForecastBuildSummary rebuildForecastTable(Database& db, const QDateTime& base,
                                          const ForecastProgress& progress = {},
                                          const ForecastWaiting& waiting = {});

// The rebuild the user starts from the setup ribbon: asks the question and,
// on Yes, rebuilds with the base 14 days before `today`, at 00:00. A database
// error is shown in Danish and leaves everything as it was. Returns true when
// the table was rebuilt. Gives no message of its own at the end; a build the
// user cancels (ForecastBuildCancelled) gives none either and returns false.
bool buildForecast(Database& db, Prompter& prompter, const ForecastProgress& progress = {},
                   const QDate& today = QDate::currentDate(), const ForecastWaiting& waiting = {});

// True when `forcast` has no row (it reads one row at most).
bool forecastTableEmpty(Database& db);

enum class FirstForecastBuild {
    NotNeeded,      // the table has rows: no question asked
    Declined,       // the user answered No: nothing changed, asked again next start
    Built,          // built here
    BuiltElsewhere, // another workstation built it while we asked or waited
    Failed,         // a database error, shown to the user; nothing changed
};

// The start-up's check: when the table is empty, asks the question and, on
// Yes, builds it like the rebuild (stock less the saved orders) with the base
// 10 days before `today`, at 00:00. A lease (see Lease) keeps two workstations that
// start on an empty table at once from building it twice; under it the table
// is checked again and left alone when another workstation has filled it.
// On a busy cluster the build waits for other workstations' saves (see
// ForecastWaiting) and, after `askAfter` of that and again each time as
// long, asks whether to go on waiting, saying why; No ends it with nothing
// changed, as a No to the first question does (asked again next start).
FirstForecastBuild firstForecastBuild(Database& db, Prompter& prompter,
                                      const ForecastProgress& progress = {},
                                      const QDate& today = QDate::currentDate(),
                                      std::chrono::milliseconds askAfter = std::chrono::minutes(1));

} // namespace vardolin
