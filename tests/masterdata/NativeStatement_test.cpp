// The forecast's statements that bypass Qt's driver report their failures in
// the same Danish words as every other statement: a connection lost under
// them, inside the rebuild's transaction or outside one.

#include "ForecastFixture.h"
#include "masterdata/ForecastLines.h"
#include "shell/Database.h"

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class NativeStatementTest : public ForecastTest {
protected:
    // Ends `connection` from another connection, as a server restart would.
    void kill(Database& connection)
    {
        const qint64 id = connection.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        db().exec(QStringLiteral("KILL CONNECTION %1").arg(id));
    }

    static QString messageOf(const std::function<void()>& statement)
    {
        try {
            statement();
        } catch (const DbError& error) {
            return error.userMessage();
        }
        return {};
    }

    const QString load =
        QStringLiteral("LOAD DATA LOCAL INFILE 'forcast' REPLACE INTO TABLE forcast (ID, vnr)");
};

TEST_F(NativeStatementTest, ALostConnectionIsReportedInDanishWithTheServersText)
{
    auto other = testDb_.connect();
    kill(*other);

    const QString message = messageOf([&] {
        forecastdetail::loadDataFromMemory(*other, load, QByteArray("1\t10-100\n"));
    });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt")))
        << message.toStdString();
    // The server's (or client library's) own text follows, never an empty one.
    EXPECT_GT(message.section(QLatin1Char('\n'), 1).trimmed().size(), 0) << message.toStdString();
}

TEST_F(NativeStatementTest, ALostConnectionInsideTheRebuildsTransactionSaysItWasRolledBack)
{
    auto other = testDb_.connect();
    Transaction transaction(*other);
    other->exec(QStringLiteral("DELETE FROM forcast"));
    kill(*other);

    const QString message = messageOf([&] {
        forecastdetail::loadDataFromMemory(*other, load, QByteArray("1\t10-100\n"));
    });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt, og "
                                                  "handlingen er rullet tilbage.")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Databasefejl: \n"))) << message.toStdString();
}

} // namespace
