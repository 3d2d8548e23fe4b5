/*
 * Loads the shipped sample SQL into a fresh test database and finds every column named ean or Oean
 * through information_schema. Each non-blank value stored in those columns is then checked with
 * ean13Problem, which must report no problem. The column count and the count of checked values
 * keep the test from passing over renamed columns or an empty sample.
 */
#include "masterdata/Ean13.h"

#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

namespace vardolin::test {
namespace {

class SampleEan : public DatabaseTest {
protected:
    // The sample is loaded in the fixture's constructor, so it is in place before each test body
    // runs.
    SampleEan() { testDb_.loadSqlFile(sourceDir() + QStringLiteral("/sql/sample.sql")); }
};

TEST_F(SampleEan, EveryEanNumberOfTheSamplePassesTheProgramsCheck)
{
    // Every EAN column: the customer's and the order's, the archive's included.
    QStringList columns;
    // DATABASE() limits the search to the test's own schema, and ORDER BY keeps the listed names
    // stable in a failure message.
    QSqlQuery found = db().exec(QStringLiteral(
        "SELECT table_name, column_name FROM information_schema.columns "
        "WHERE table_schema = DATABASE() AND column_name IN ('ean', 'Oean') ORDER BY table_name"));
    while (found.next())
        columns.append(found.value(0).toString() + QLatin1Char('.') + found.value(1).toString());
    // EXPECT rather than ASSERT, so the columns that were found are still checked; the message
    // lists them.
    EXPECT_EQ(columns.size(), 3) << columns.join(QLatin1Char(' ')).toStdString();

    int checked = 0;
    for (const QString& column : columns) {
        const QString table = column.section(QLatin1Char('.'), 0, 0);
        const QString name = column.section(QLatin1Char('.'), 1, 1);
        // Backticks quote the names taken from the schema; TRIM(IFNULL(...)) skips NULL and
        // blank-only values.
        QSqlQuery values = db().exec(QStringLiteral("SELECT `%1` FROM `%2` WHERE TRIM(IFNULL(`%1`, '')) <> ''")
                                         .arg(name, table));
        while (values.next()) {
            const QString ean = values.value(0).toString();
            // A std::nullopt result means the check found nothing wrong; the message names the
            // column and the value.
            EXPECT_EQ(ean13Problem(ean), std::nullopt) << column.toStdString() << " " << ean.toStdString();
            ++checked;
        }
    }
    // The sample has EAN numbers to show, so the check checked something.
    EXPECT_GE(checked, 1);
}

} // namespace
} // namespace vardolin::test
