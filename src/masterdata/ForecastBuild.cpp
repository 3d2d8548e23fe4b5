#include "masterdata/ForecastBuild.h"

#include "masterdata/Forecast.h"
#include "masterdata/ForecastLines.h"
#include "masterdata/NativeStatement.h"
#include "shell/Database.h"
#include "shell/Prompter.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace vardolin {

namespace {

using forecastdetail::NativeStatement;
using forecastdetail::nativeConnection;

// Rows per INSERT statement: 367 values a row stays well below the server's
// limit of 65,535 placeholders in one statement.
constexpr int RowsPerInsert = 150;

// How long a starting workstation waits for another one that is building.
constexpr int FirstBuildLockSeconds = 300;

// The name of the first build's named lock, one per database on the server.
const QString firstBuildLockExpression =
    QStringLiteral("CONCAT('vardolin-forcast-', MD5(DATABASE()))");

struct ItemRow {
    QVariant number;
    double stock = 0;
};

QString insertStatement(int rows)
{
    QStringList columns{QStringLiteral("ID"), QStringLiteral("vnr")};
    for (int day = 1; day <= ForecastDays; ++day)
        columns << forecastDayColumn(day);
    const QString row = QStringLiteral("(") + QStringList(ForecastDays + 2, QStringLiteral("?"))
                                                  .join(QStringLiteral(", "))
                        + QStringLiteral(")");
    return QStringLiteral("INSERT INTO forcast (%1) VALUES %2")
        .arg(columns.join(QStringLiteral(", ")),
             QStringList(rows, row).join(QStringLiteral(", ")));
}

// Writes the rows with multi-row INSERTs; IDs 1, 2, 3 ... in item order.
void writeRows(Database& db, const std::vector<ItemRow>& items, const std::vector<double>& days,
               const ForecastProgress& progress)
{
    constexpr int valuesPerRow = ForecastDays + 2;
    const int total = static_cast<int>(items.size());
    MYSQL* connection = nativeConnection(db);

    std::vector<int> ids(items.size());
    std::vector<QByteArray> numbers(items.size());
    std::vector<unsigned long> numberLengths(items.size());
    for (int i = 0; i < total; ++i) {
        ids[i] = i + 1;
        numbers[i] = items[i].number.toString().toUtf8();
        numberLengths[i] = static_cast<unsigned long>(numbers[i].size());
    }
    static my_bool isNull = 1;

    std::unique_ptr<NativeStatement> fullBatch;
    std::vector<MYSQL_BIND> binds;
    QVariantList values;
    for (int start = 0; start < total; start += RowsPerInsert) {
        const int count = std::min(RowsPerInsert, total - start);
        if (connection) {
            binds.assign(static_cast<size_t>(count) * valuesPerRow, MYSQL_BIND{});
            for (int i = start; i < start + count; ++i) {
                MYSQL_BIND* row = binds.data() + static_cast<size_t>(i - start) * valuesPerRow;
                row[0].buffer_type = MYSQL_TYPE_LONG;
                row[0].buffer = &ids[i];
                row[1].buffer_type = MYSQL_TYPE_STRING;
                if (items[i].number.isNull()) {
                    row[1].is_null = &isNull;
                } else {
                    row[1].buffer = numbers[i].data();
                    row[1].buffer_length = numberLengths[i];
                    row[1].length = &numberLengths[i];
                }
                double* rowDays = const_cast<double*>(days.data()) + static_cast<size_t>(i) * ForecastDays;
                for (int day = 0; day < ForecastDays; ++day) {
                    row[2 + day].buffer_type = MYSQL_TYPE_DOUBLE;
                    row[2 + day].buffer = rowDays + day;
                }
            }
            if (count == RowsPerInsert) {
                if (!fullBatch)
                    fullBatch = std::make_unique<NativeStatement>(connection, insertStatement(count));
                fullBatch->execute(binds.data());
            } else {
                NativeStatement(connection, insertStatement(count)).execute(binds.data());
            }
        } else {
            values.clear();
            values.reserve(count * valuesPerRow);
            for (int i = start; i < start + count; ++i) {
                values << ids[i] << items[i].number;
                const double* row = days.data() + static_cast<size_t>(i) * ForecastDays;
                for (int day = 0; day < ForecastDays; ++day)
                    values << row[day];
            }
            db.exec(insertStatement(count), values);
        }
        if (progress)
            progress(start + count, total);
    }
}

// Holds the first build's named lock for its scope. The lock only saves
// duplicate work: whoever holds it checks the table again, and the build's
// own transaction keeps the table whole either way.
class FirstBuildLock {
public:
    explicit FirstBuildLock(Database& db)
        : db_(db)
    {
        db_.scalar(QStringLiteral("SELECT GET_LOCK(%1, ?)").arg(firstBuildLockExpression),
                   {FirstBuildLockSeconds});
    }
    ~FirstBuildLock()
    {
        try {
            db_.scalar(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(firstBuildLockExpression));
        } catch (const DbError&) {
            // The connection is gone, and the lock with it.
        }
    }
    FirstBuildLock(const FirstBuildLock&) = delete;
    FirstBuildLock& operator=(const FirstBuildLock&) = delete;

private:
    Database& db_;
};

} // namespace

QString forecastQuestionCaption()
{
    return QStringLiteral("Opret forcast");
}

QString forecastQuestionText()
{
    return QStringLiteral("Vil du oprette forcast nu?\nDette kan tage op til 30 min !!!");
}

ForecastBuildSummary rebuildForecastTable(Database& db, const QDateTime& base,
                                          const ForecastProgress& progress)
{
    // Reading every order line and writing every row takes longer than an
    // interactive statement may.
    Database::LongJob longJob(db);
    Transaction transaction(db);

    // The settings row first: a save that read the base under a shared lock
    // commits before the base moves, and later saves read the new base.
    const QVariant setupId =
        db.scalar(QStringLiteral("SELECT ID FROM setup ORDER BY ID LIMIT 1 FOR UPDATE"));
    if (!setupId.isValid())
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Tabellen setup har ingen række, så forcast kan ikke oprettes"),
                      {}, 0);

    // Every old row is locked before anything is read: a save that already
    // changed rows has committed and is among the orders read below; one that
    // comes later waits for this commit and changes the new rows.
    db.exec(QStringLiteral("DELETE FROM forcast"));

    std::vector<ItemRow> items;
    QHash<qint64, qsizetype> indexById;
    {
        QSqlQuery query = db.exec(QStringLiteral("SELECT ID, vnr, antal FROM vare ORDER BY ID"));
        while (query.next()) {
            indexById.insert(query.value(0).toLongLong(), static_cast<qsizetype>(items.size()));
            items.push_back({query.value(1), static_cast<double>(query.value(2).toLongLong())});
        }
    }

    std::vector<double> days(items.size() * ForecastDays);
    for (size_t i = 0; i < items.size(); ++i)
        std::fill_n(days.begin() + static_cast<std::ptrdiff_t>(i * ForecastDays), ForecastDays,
                    items[i].stock);

    ForecastBuildSummary summary;
    summary.base = base;
    for (const auto& line : forecastdetail::readReservingLines(db, base)) {
        const qsizetype index = indexById.value(line.itemId, -1);
        if (index < 0)
            continue;
        double* row = days.data() + static_cast<size_t>(index) * ForecastDays;
        for (int day = line.period.first; day <= line.period.last; ++day)
            row[day - 1] -= line.quantity;
        ++summary.reservingLines;
    }

    const int total = static_cast<int>(items.size());
    if (progress)
        progress(0, total);
    writeRows(db, items, days, progress);
    summary.rows = total;

    db.exec(QStringLiteral("UPDATE setup SET forcast = ? WHERE ID = ?"),
            {QDateTime(base.date(), base.time()), setupId});
    transaction.commit();
    return summary;
}

bool buildForecast(Database& db, Prompter& prompter, const ForecastProgress& progress,
                   const QDate& today)
{
    if (!prompter.askYesNo(forecastQuestionCaption(), forecastQuestionText()))
        return false;
    return runAction(prompter, [&] {
        rebuildForecastTable(db, forecastBaseBefore(today, 14), progress);
    });
}

bool forecastTableEmpty(Database& db)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM forcast LIMIT 1")).isValid();
}

FirstForecastBuild firstForecastBuild(Database& db, Prompter& prompter,
                                      const ForecastProgress& progress, const QDate& today)
{
    FirstForecastBuild result = FirstForecastBuild::Failed;
    const bool ok = runAction(prompter, [&] {
        if (!forecastTableEmpty(db)) {
            result = FirstForecastBuild::NotNeeded;
            return;
        }
        if (!prompter.askYesNo(forecastQuestionCaption(), forecastQuestionText())) {
            result = FirstForecastBuild::Declined;
            return;
        }
        // Waiting for another workstation's build takes longer than an
        // interactive statement may.
        Database::LongJob longJob(db);
        FirstBuildLock lock(db);
        if (!forecastTableEmpty(db)) {
            result = FirstForecastBuild::BuiltElsewhere;
            return;
        }
        rebuildForecastTable(db, forecastBaseBefore(today, 10), progress);
        result = FirstForecastBuild::Built;
    });
    return ok ? result : FirstForecastBuild::Failed;
}

} // namespace vardolin
