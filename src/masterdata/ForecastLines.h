#pragma once

// Internal to the forecast module: reading the saved order lines that reserve
// days, shared by the rebuild and the row of a new item; the ways the rebuild
// writes its rows.

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vardolin {

class Database;
struct DbConfig;

namespace forecastdetail {

struct ReservingLine {
    qint64 itemId = 0; // vare.ID of the item the line names (without `itemNumber` only)
    double quantity = 0;
    ForecastPeriod period;
};

// The lines of saved orders and quotes (not credit notes) whose reserved
// period lies in the window of `base`, without sale lines, driving lines,
// group headings, package heads and text lines. With `itemNumber`, only that
// item number's lines (matched as the server compares item numbers); without
// it, every line whose item number has an item row, once per such row.
std::vector<ReservingLine> readReservingLines(Database& db, const QDateTime& base,
                                              const std::optional<QString>& itemNumber = {});

// Connections that read the saved order lines side by side in a rebuild.
inline constexpr int rebuildLineReadingConnections = 4;

// Every item's lines as above, read at once over `connections` connections of
// their own (as `config` logs in), each taking a share of the window's
// delivery dates: the server reads the shares side by side. Each connection
// reads what is committed when its reading starts, so the caller must make
// sure that no change to the orders that counts can commit meanwhile (the
// rebuild holds the settings row's lock, which every such change needs).
std::vector<ReservingLine> readReservingLinesAtOnce(const DbConfig& config, const QDateTime& base,
                                                    int connections);

// How the rebuild writes its rows.
enum class RowWriting {
    // Streamed with LOAD DATA LOCAL INFILE where the client library and the
    // server allow it, else multi-row INSERTs.
    Fastest,
    // Multi-row INSERTs, as on a server that refuses local files.
    Inserts,
};

// Whether RowWriting::Fastest streams the rows on this connection.
bool rowsCanStream(Database& db);

// Runs `sql`, a LOAD DATA LOCAL INFILE statement, with `file` as its file,
// through the connection's client library; returns the rows written. The
// write alone, as the benchmarks measure it.
quint64 loadDataFromMemory(Database& db, const QString& sql, const QByteArray& file);

// rebuildForecastTable, writing its rows as told.
ForecastBuildSummary rebuildForecastTable(Database& db, const QDateTime& base,
                                          const ForecastProgress& progress, RowWriting writing,
                                          const ForecastWaiting& waiting = {});

} // namespace forecastdetail
} // namespace vardolin
