// Forecast rebuilds on two nodes at once: the cluster aborts one where they
// meet, and that one, undone whole, runs again until it is made.

#include "TestCluster.h"

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "shell/Database.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <thread>

namespace vardolin::test {
namespace {

QStringList forecastRows(Database& db)
{
    QStringList rows;
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM forcast ORDER BY vnr"));
    while (query.next()) {
        QStringList values;
        for (int i = 1; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char(' '));
    }
    return rows;
}

TEST(ClusterForecastRebuild, TwoRebuildsOnTwoNodesAtOnceBothFinish)
{
    TestCluster cluster;
    QString items;
    for (int i = 0; i < 50; ++i)
        items += QStringLiteral("%1('V%2', %3)").arg(items.isEmpty() ? "" : ",").arg(i).arg(10 + i % 7);
    cluster.runSql(QStringLiteral("INSERT INTO vare (vnr, antal) VALUES %1;").arg(items));
    const QDateTime base(QDate(2026, 1, 5), QTime(0, 0));
    auto node1 = cluster.connect(1);
    rebuildForecastTable(*node1, base, {});
    const QStringList alone = forecastRows(*node1);
    ASSERT_EQ(alone.size(), 50);

    // The cluster aborts one where they meet; it runs again and finishes.
    for (int round = 0; round < 2; ++round) {
        QString failure;
        std::thread other([&] {
            try {
                auto node2 = cluster.connect(2);
                rebuildForecastTable(*node2, base, {});
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
        });
        EXPECT_NO_THROW(rebuildForecastTable(*node1, base, {})) << round;
        other.join();
        EXPECT_TRUE(failure.isEmpty()) << round << ": " << failure.toStdString();
    }
    node1->exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    EXPECT_EQ(forecastRows(*node1), alone);
}

} // namespace
} // namespace vardolin::test
