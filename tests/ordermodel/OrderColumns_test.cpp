/*
 * Checks the helpers that turn fixed sets of column names into SQL text, and checks those sets
 * against the live schema. Column lists, table-prefixed lists and placeholder strings are joined
 * with commas in set order. ColumnValues collects column names with values to build INSERT and
 * UPDATE statements whose placeholders follow the order the values were added. A database fixture
 * reads each table's column names from information_schema, so every named set can be checked
 * against the tables it is used with.
 */
#include "ordermodel/OrderColumns.h"

#include "support/TestDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Deduced as std::array<const char*, 3>; the same set feeds every helper below.
constexpr std::array someColumns{"vnr", "antal", "Price1"};

TEST(OrderColumns, JoinedIntoSql)
{
    EXPECT_EQ(columnList(someColumns), QStringLiteral("vnr, antal, Price1"));
    EXPECT_EQ(columnList(someColumns, QStringLiteral("gemvare")),
              QStringLiteral("gemvare.vnr, gemvare.antal, gemvare.Price1"));
    EXPECT_EQ(placeholders(someColumns), QStringLiteral("?, ?, ?"));
    // The count overload gives a lone placeholder for one value.
    EXPECT_EQ(placeholders(1), QStringLiteral("?"));
    EXPECT_EQ(columnNames(someColumns), (QStringList{"vnr", "antal", "Price1"}));

    // Joining is constexpr and appends the second set after the first, keeping order.
    constexpr auto joined = joinColumnSets(someColumns, std::array{"rt"});
    EXPECT_EQ(columnList(joined), QStringLiteral("vnr, antal, Price1, rt"));
}

TEST(OrderColumns, RowOfColumnsAndValues)
{
    // Values are kept in the order added, and the SQL below lists columns and placeholders in that
    // same order.
    ColumnValues row;
    row.text("navn", QString());
    row.set("total", 12.5);
    row.set(QStringLiteral("unr"), 7);
    EXPECT_EQ(row.insertInto(QStringLiteral("mainordre")),
              QStringLiteral("INSERT INTO mainordre (navn, total, unr) VALUES (?, ?, ?)"));
    // The ID placeholder comes last, so its value is bound after all the column values.
    EXPECT_EQ(row.updateById(QStringLiteral("mainordre"), QStringLiteral("ID")),
              QStringLiteral("UPDATE mainordre SET navn = ?, total = ?, unr = ? WHERE ID = ?"));
    EXPECT_EQ(row.assignments(), (QStringList{"navn = ?", "total = ?", "unr = ?"}));
    // A text column is written an empty text, never NULL.
    ASSERT_EQ(row.values.size(), 3);
    EXPECT_FALSE(row.values[0].isNull());
    EXPECT_EQ(row.values[0].toString(), QString());
    EXPECT_EQ(row.values[1].toDouble(), 12.5);
}

class OrderColumnsInSchema : public DatabaseTest {
protected:
    // Names are lowercased so the checks ignore case; ORDER BY ORDINAL_POSITION keeps the table's
    // own column order.
    QStringList columnsOf(const char* table)
    {
        QStringList names;
        QSqlQuery query = db().exec(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                                   "ORDER BY ORDINAL_POSITION"),
                                    {QLatin1String(table)});
        while (query.next())
            names << query.value(0).toString().toLower();
        return names;
    }
};

TEST_F(OrderColumnsInSchema, EverySetNamesColumnsItsTablesHave)
{
    struct Case {
        const char* set;
        ColumnSet columns;
        std::vector<const char*> tables;
    };
    const Case cases[] = {
        {"lineContentColumns", lineContentColumns, {"ordre", "gemvare"}},
        {"lineDateColumns", lineDateColumns, {"ordre"}},
        {"lineHeadDateColumns", lineHeadDateColumns, {"ordre", "mainordre"}},
        {"lineOwnColumns", lineOwnColumns, {"ordre"}},
        {"creditCopyLineColumns", creditCopyLineColumns, {"ordre"}},
        {"holdingLineColumns", holdingLineColumns, {"ordre", "gemvare"}},
        {"workLineColumns", workLineColumns, {"gemvare"}},
        {"previewLineColumns", previewLineColumns, {"ordre"}},
        {"archivedLineColumns", archivedLineColumns, {"ordre", "akivordre"}},
        {"openedHeadColumns", openedHeadColumns, {"mainordre"}},
        {"documentHeadColumns", documentHeadColumns, {"mainordre"}},
        {"documentLineColumns", documentLineColumns, {"ordre"}},
        {"issuedHeadColumns", issuedHeadColumns, {"mainordre"}},
        {"issuedLineColumns", issuedLineColumns, {"ordre"}},
        {"creditCopyHeadColumns", creditCopyHeadColumns, {"mainordre"}},
        {"archivedHeadColumns", archivedHeadColumns, {"mainordre", "akivmain"}},
    };
    for (const Case& c : cases) {
        for (const char* table : c.tables) {
            SCOPED_TRACE(std::string(c.set) + " in " + table);
            const QStringList columns = columnsOf(table);
            // An empty result means the table is not in the current database; the assertion stops
            // the test there rather than reporting every column as missing.
            ASSERT_FALSE(columns.isEmpty());
            for (const QString& name : columnNames(c.columns))
                EXPECT_TRUE(columns.contains(name.toLower())) << name.toStdString();
            // removeDuplicates returns how many entries it dropped, so zero means no column is
            // named twice in the set.
            EXPECT_EQ(QStringList(columnNames(c.columns)).removeDuplicates(), 0);
        }
    }
}

TEST_F(OrderColumnsInSchema, CreditCopyTakesEveryLineColumnButItsKeyNumberAndMarks)
{
    // Expected is every ordre column except four; both lists are lowercased and sorted, so the
    // comparison ignores order and case but catches a missing, extra or doubled column.
    QStringList expected = columnsOf("ordre");
    for (const char* left : {"id", "ordrenr", "slettet", "export"})
        expected.removeAll(QLatin1String(left));
    QStringList copied;
    for (const QString& name : columnNames(creditCopyLineColumns))
        copied << name.toLower();
    expected.sort();
    copied.sort();
    EXPECT_EQ(copied, expected);
}

} // namespace
